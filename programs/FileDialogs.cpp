#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace FileDialogs {

namespace {

Handler &handler()
{
    static Handler instance;
    return instance;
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

// A name chosen without an extension gets the one the load dialogs look for, as Qt's dialog adds
// its default suffix: only to a file name with no dot at all.
QString withExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty() || extension.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    if (handler())
        return handler()(Kind::Open, caption, QString(), filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), qtFilter(filter));
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                     const QString &extension)
{
    QString path;
    if (handler()) {
        path = handler()(Kind::Save, caption, startName, filter);
    } else {
        QFileDialog dialog(parent, caption, startName, qtFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds it before it asks about replacing a file, so it asks about the right one.
        dialog.setDefaultSuffix(extension);
        if (dialog.exec() == QDialog::Accepted)
            path = dialog.selectedFiles().value(0);
    }
    return withExtension(path, extension);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace FileDialogs
