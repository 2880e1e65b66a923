/*
 * Parses the tab-separated resource list into SkinEntry records and splits each entry's path into
 * its group and file name. read stops at the first bad line, sets *error with file and line, and
 * returns an empty table.
 */
#include "SkinTable.h"

#include <QFile>
#include <QRegularExpression>

QString SkinEntry::group() const
{
    return path.section('/', 1, 1);
}

QString SkinEntry::fileName() const
{
    return path.section('/', -1);
}

SkinTable SkinTable::read(const QString &fileName, QString *error)
{
    SkinTable table;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1: %2").arg(fileName, file.errorString());
        return {};
    }
    static const QRegularExpression pathPattern(QStringLiteral("^:/[a-z]+/skin/[A-Za-z0-9_.-]+\\.png$"));
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = line.split('\t');
        bool okWidth = false;
        bool okHeight = false;
        const int width = fields.value(1).toInt(&okWidth);
        const int height = fields.value(2).toInt(&okHeight);
        // A line needs exactly four tab-separated fields, a path matching the pattern and positive
        // integer width and height; a tab inside the description makes five fields and fails.
        if (fields.size() != 4 || !pathPattern.match(fields[0]).hasMatch() || !okWidth || !okHeight
            || width <= 0 || height <= 0) {
            *error = QStringLiteral("%1:%2: expected path, width, height, description").arg(fileName).arg(lineNumber);
            return {};
        }
        table.m_entries.append({fields[0], QSize(width, height), fields[3]});
    }
    return table;
}
