#pragma once

#include <QHash>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// Paints one skin picture into a transparent image of the given size.
using SkinDrawer = std::function<void(QPainter &, const QSize &)>;

// Which drawing makes which picture, keyed by resource path.
class SkinCatalog
{
public:
    SkinCatalog();

    const SkinDrawer *find(const QString &path) const;
    QStringList paths() const { return m_drawers.keys(); }

    void add(const QString &path, SkinDrawer drawer);

private:
    QHash<QString, SkinDrawer> m_drawers;
};

// Each group of the skin registers its pictures; one file per group.
void addBackSkins(SkinCatalog &catalog);
void addButtonSkins(SkinCatalog &catalog);
void addGainSkins(SkinCatalog &catalog);
void addDelaySkins(SkinCatalog &catalog);
void addEqSkins(SkinCatalog &catalog);
void addGeqSkins(SkinCatalog &catalog);
void addLimitSkins(SkinCatalog &catalog);
void addSetviewSkins(SkinCatalog &catalog);
void addGraphSkins(SkinCatalog &catalog);
