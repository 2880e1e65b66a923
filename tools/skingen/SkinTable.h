#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture of the skin as the resource list names it.
struct SkinEntry {
    QString path;        // resource path, e.g. ":/gain/skin/gainm1.png"
    QSize size;          // pixel size the views rely on
    QString description; // what the picture shows

    QString group() const; // "gain" for ":/gain/skin/gainm1.png"
    QString fileName() const; // "gainm1.png"
};

// The resource list resources/skin/images.tsv: path, width, height and description per line,
// '#' starts a comment line.
class SkinTable
{
public:
    static SkinTable read(const QString &fileName, QString *error);
    const QList<SkinEntry> &entries() const { return m_entries; }

private:
    QList<SkinEntry> m_entries;
};
