/*
 * Names and reads the PC program files. Extensions and dialog filters come from the model code,
 * names are cleaned for the save dialog, and images convert to and from their raw bytes.
 * readExactFile checks a file's kind and length before opening it, and checks the length again on
 * the bytes it actually read.
 */
#include "ProgramFiles.h"

#include "Models.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ProgramFiles {

namespace {

QString extensionFor(QChar kind, quint8 modelCode)
{
    if (!isKnownModel(modelCode))
        return QString();
    // Two lower-case hex digits with a leading zero, so code 0x0A gives "P0a".
    return QStringLiteral("%1%2").arg(kind).arg(int(modelCode), 2, 16, QLatin1Char('0'));
}

QString filterFor(const QString &extension)
{
    return extension.isEmpty() ? QString() : QStringLiteral("Program File (*.%1)").arg(extension);
}

} // namespace

QString programExtension(quint8 modelCode)
{
    return extensionFor(QLatin1Char('P'), modelCode);
}

QString collectionExtension(quint8 modelCode)
{
    return extensionFor(QLatin1Char('L'), modelCode);
}

QString programFilter(quint8 modelCode)
{
    return filterFor(programExtension(modelCode));
}

QString collectionFilter(quint8 modelCode)
{
    return filterFor(collectionExtension(modelCode));
}

QString plainFileName(const QString &programName)
{
    QString name;
    for (const QChar c : programName) {
        // Control characters and both slashes are dropped, not replaced.
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            continue;
        name += c;
    }
    name = name.trimmed();
    // The name is trimmed after each dot, so ". .x" becomes "x".
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    return name.isEmpty() ? QStringLiteral("program") : name;
}

QByteArray imageBytes(const ProgramImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.bytes.data()), ProgramImage::size);
}

ProgramImage imageFromBytes(const QByteArray &bytes, int index)
{
    // This is checked only in debug builds; release builds copy whatever lies at that offset.
    Q_ASSERT(index >= 0 && bytes.size() >= (index + 1) * ProgramImage::size);
    ProgramImage image;
    const auto from = bytes.cbegin() + index * ProgramImage::size;
    std::copy(from, from + ProgramImage::size, image.bytes.begin());
    return image;
}

ReadResult readExactFile(const QString &path, qint64 size, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    // A missing file goes on to the open and comes back as CannotOpen with the system's reason.
    if (info.exists() && (!info.isFile() || info.size() != size))
        return ReadResult::NotIntact;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return ReadResult::CannotOpen;
    }
    // The length is checked on what was read, not on what the directory said a moment ago.
    const QByteArray content = file.read(size + 1);
    if (content.size() != size)
        return ReadResult::NotIntact;
    *bytes = content;
    return ReadResult::Ok;
}

} // namespace ProgramFiles
