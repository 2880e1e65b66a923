#include "FileDialogs.h"

#include "MessageBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>

namespace FileDialogs {

namespace {

Handler &handler()
{
    static Handler instance;
    return instance;
}

QMap<Folder, QString> &lastFolders()
{
    static QMap<Folder, QString> folders;
    return folders;
}

QString startFolder(Folder folder)
{
    return lastFolders().value(folder, QDir::homePath());
}

// A file chosen, whether to read or to write, moves the next dialog for its kind to its folder.
QString remembered(const QString &path, Folder folder)
{
    if (!path.isEmpty())
        lastFolders()[folder] = QFileInfo(path).absolutePath();
    return path;
}

// Qt's own dialog separates the patterns of a filter by blanks; the application's filters may
// separate them by semicolons as well.
QString qtFilter(const QString &filter)
{
    const int open = filter.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return filter;
    QString converted = filter;
    for (int i = open; i < converted.size(); ++i) {
        if (converted[i] == QLatin1Char(';'))
            converted[i] = QLatin1Char(' ');
    }
    return converted;
}

// The load dialogs list only files with the model's extension, so a name that does not already
// end with it gets it, whatever dots the name holds ("Show v1.2" is a name, not an extension).
QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || extension.isEmpty()
        || path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + extension;
}

QString chooseSaveName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                       const QString &extension)
{
    if (handler())
        return withExtension(handler()(Kind::Save, caption, startName, filter), extension);
    QFileDialog dialog(parent, caption, QDir(startFolder(Folder::ProgramFiles)).filePath(startName), qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own default suffix is added only to names without a dot, and its question
    // about replacing a file would be about the name as typed: the extension is added here and
    // the question asked about the file that will be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString path = withExtension(dialog.selectedFiles().value(0), extension);
        if (path.isEmpty() || !QFileInfo::exists(path)
            || MessageBoxes::confirm(parent, caption,
                                     QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                         .arg(QFileInfo(path).fileName())))
            return path;
    }
    return QString();
}

} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &filter, Folder folder)
{
    if (handler())
        return remembered(handler()(Kind::Open, caption, QString(), filter), folder);
    return remembered(QFileDialog::getOpenFileName(parent, caption, startFolder(folder), qtFilter(filter)), folder);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                     const QString &extension)
{
    return remembered(chooseSaveName(parent, caption, startName, filter, extension), Folder::ProgramFiles);
}

void forgetFolders()
{
    lastFolders().clear();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace FileDialogs
