#pragma once

#include "SkinCatalog.h"
#include "SkinKit.h"

#include <QSize>

// Controls that several skin groups share, built from the SkinKit primitives.
namespace SkinParts {

enum class KeyState { Normal, Hover, Pressed, Selected };

// A dark key in one of its states; Selected is lit amber.
void drawKey(QPainter &p, const QRectF &r, KeyState state, qreal radius);

enum class Arrow { Up, Down, Left, Right };
// A small step key with a triangle; pressed lights the triangle amber.
void drawArrowKey(QPainter &p, const QSize &size, Arrow arrow, bool pressed);
void drawTriangle(QPainter &p, const QRectF &box, Arrow arrow, const QColor &colour);

// A fader cap seen from above: ridged body with a centre line, amber while held.
void drawFaderCap(QPainter &p, const QSize &size, bool held);

// A vertical fader slot centred in the picture with tick marks at the given rows.
void drawFaderTrack(QPainter &p, const QSize &size, const QList<qreal> &minorTicks,
                    const QList<qreal> &majorTicks);

// Pictures that are one of the above over their whole size.
SkinDrawer keyPicture(KeyState state, qreal radius);
SkinDrawer lcdPicture();
SkinDrawer arrowKeyPicture(Arrow arrow, bool pressed);

// A padlock outline filled with colour.
void drawPadlock(QPainter &p, const QRectF &box, const QColor &colour);
// A veil of the given opacity over the whole picture with a "LOCKED" badge centred at centre.
// The editor pages' backdrop: one dark grain, so every page matches.
void fillEditorBackdrop(QPainter &p, const QSize &size);

void drawLockVeil(QPainter &p, const QSize &size, int alpha, const QPointF &centre);

} // namespace SkinParts
