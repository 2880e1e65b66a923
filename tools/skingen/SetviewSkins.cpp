// Settings view: buttons and fields.

#include "SkinCatalog.h"
#include "SkinParts.h"

using namespace SkinParts;

void addSetviewSkins(SkinCatalog &c)
{
    const QString v = QStringLiteral(":/setview/skin/");
    // The three numbered key pictures are the Normal, Hover and Pressed states, all with corner
    // radius 4.
    c.add(v + "asetbtn.png", keyPicture(KeyState::Normal, 4));
    c.add(v + "asetbtn1.png", keyPicture(KeyState::Hover, 4));
    c.add(v + "asetbtn2.png", keyPicture(KeyState::Pressed, 4));
    // The three edit-field pictures share one LCD drawing.
    for (const char *name : {"asetedit", "asetedit1", "asetedit2"})
        c.add(v + name + ".png", lcdPicture());
}
