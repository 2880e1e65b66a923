#include "FileDialogs.h"

#include <QFileDialog>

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

} // namespace

QString openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    if (handler())
        return handler()(Kind::Open, caption, QString(), filter);
    return QFileDialog::getOpenFileName(parent, caption, QString(), qtFilter(filter));
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter)
{
    if (handler())
        return handler()(Kind::Save, caption, startName, filter);
    return QFileDialog::getSaveFileName(parent, caption, startName, qtFilter(filter));
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace FileDialogs
