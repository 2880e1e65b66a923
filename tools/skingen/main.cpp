// Draws every skin picture of the resource list at its size and writes it beside the list,
// under skin/<group>/<name>. Optionally lays all pictures out on contact sheets for review.

#include "ContactSheet.h"
#include "SkinCatalog.h"
#include "SkinTable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <cstdio>

static int fail(const QString &message)
{
    std::fprintf(stderr, "orvanta-skingen: %s\n", qPrintable(message));
    return 1;
}

// Opaque pictures are stored without an alpha channel: the application keeps such a picture as it
// is decoded, where one with alpha is converted and copied first, which doubles the memory a load
// touches (the large backgrounds are a good part of start-up).
static QImage storedForm(const QImage &drawn)
{
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return drawn.convertToFormat(QImage::Format_ARGB32);
    }
    return drawn.convertToFormat(QImage::Format_RGB32);
}

int main(int argc, char *argv[])
{
    // Drawing needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the Orvanta skin pictures."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("list"), QStringLiteral("the resource list, resources/skin/images.tsv"));
    const QCommandLineOption contactOption(QStringLiteral("contact"),
                                           QStringLiteral("Also write contact sheets into <dir>."), QStringLiteral("dir"));
    parser.addOption(contactOption);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    const QString listFile = parser.positionalArguments().first();
    QString error;
    const SkinTable table = SkinTable::read(listFile, &error);
    if (!error.isEmpty())
        return fail(error);

    const SkinCatalog catalog;
    const QDir skinDir = QFileInfo(listFile).absoluteDir();
    QSet<QString> listed;
    QList<ContactSheet::Item> small;
    QList<ContactSheet::Item> large;
    for (const SkinEntry &entry : table.entries()) {
        const SkinDrawer *drawer = catalog.find(entry.path);
        if (!drawer)
            return fail(QStringLiteral("no drawing for %1").arg(entry.path));
        listed.insert(entry.path);

        QImage image(entry.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        (*drawer)(painter, entry.size);
        painter.end();

        const QString fileName = skinDir.filePath(entry.group() + '/' + entry.fileName());
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return fail(QStringLiteral("cannot create the folder of %1").arg(fileName));
        if (!storedForm(image).save(fileName, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(fileName));
        (entry.size.width() <= 120 && entry.size.height() <= 120 ? small : large).append({entry, image});
    }
    for (const QString &path : catalog.paths()) {
        if (!listed.contains(path))
            return fail(QStringLiteral("%1 is drawn but not in %2").arg(path, listFile));
    }

    if (parser.isSet(contactOption)) {
        const QDir out(parser.value(contactOption));
        if (!ContactSheet::render(small, 8, QSize(150, 120), 3).save(out.filePath("contact-small.png"))
            || !ContactSheet::render(large, 3, QSize(520, 330), 1).save(out.filePath("contact-large.png")))
            return fail(QStringLiteral("cannot write the contact sheets into %1").arg(out.path()));
    }
    std::printf("%lld pictures written under %s\n", static_cast<long long>(table.entries().size()), qPrintable(skinDir.path()));
    return 0;
}
