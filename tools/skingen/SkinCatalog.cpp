/*
 * Holds one drawing per resource path: the constructor has each group register its pictures
 * through add, and find returns the stored drawing or null for an unknown path.
 */
#include "SkinCatalog.h"

SkinCatalog::SkinCatalog()
{
    addBackSkins(*this);
    addButtonSkins(*this);
    addGainSkins(*this);
    addDelaySkins(*this);
    addEqSkins(*this);
    addGeqSkins(*this);
    addLimitSkins(*this);
    addSetviewSkins(*this);
    addGraphSkins(*this);
}

const SkinDrawer *SkinCatalog::find(const QString &path) const
{
    const auto it = m_drawers.constFind(path);
    return it == m_drawers.constEnd() ? nullptr : &it.value();
}

void SkinCatalog::add(const QString &path, SkinDrawer drawer)
{
    Q_ASSERT(!m_drawers.contains(path));
    m_drawers.insert(path, std::move(drawer));
}
