#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

// The drawing vocabulary every skin picture is made of: one palette and a few primitives
// (faces, wells, read-out fields, LEDs, text), so that all pictures share one look.
namespace SkinKit {

// Palette: dark charcoal panels, amber for "selected", red for "muted", blue for "bypassed".
namespace Colors {
inline const QColor panelTop(45, 50, 56);
inline const QColor panelBottom(34, 38, 43);
inline const QColor edge(10, 11, 13);
inline const QColor label(196, 201, 207);
inline const QColor labelDim(128, 134, 141);
inline const QColor amber(255, 174, 74);
inline const QColor ledGreen(60, 230, 90);
inline const QColor ledYellow(255, 210, 60);
inline const QColor ledRed(255, 60, 48);
inline const QColor lcdTop(226, 233, 229);
inline const QColor lcdBottom(196, 207, 202);
} // namespace Colors

// A bevelled surface: gradient fill, dark outline, light top edge.
struct Face {
    QColor top;
    QColor bottom;
    QColor border;
    QColor shine;
};

Face raisedFace();    // a key at rest
Face hoverFace();     // a key under the pointer
Face sunkenFace();    // a dark key held down
Face amberFace();     // a selected key, lit amber
Face redFace();       // mute engaged
Face blueFace();      // bypass engaged
Face greenFace();     // a switch that is on
Face keycapFace();    // light key with black legend
Face keycapLitFace(); // the light key held down, lit amber

// Paints a face into r (outline included) with the given corner radius.
void drawFace(QPainter &p, const QRectF &r, const Face &face, qreal radius);
// A recessed area: dark fill, shadow along the top, light line along the bottom.
void drawWell(QPainter &p, const QRectF &r, qreal radius, const QColor &fill);
// A raised panel plate, lighter than the page, with a hairline outline.
void drawPanel(QPainter &p, const QRectF &r, qreal radius);
// A light read-out field for black text; uniform across its width so any width may tile it.
void drawLcd(QPainter &p, const QRect &r);
// Fills r with c plus a faint, seamlessly tiling grain.
void fillGrain(QPainter &p, const QRect &r, const QColor &c, int amount, quint32 seed);
// A round indicator lamp.
void drawLed(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool lit);
// A soft glow of colour behind r, for lit keys.
void drawGlow(QPainter &p, const QRectF &r, const QColor &colour, qreal radius);

enum class Weight { Normal, Bold };
// Text in "Arial" at a pixel size; an engraved shadow is drawn one pixel below when shadow is set.
void drawText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, Weight weight,
              const QColor &colour, int flags = Qt::AlignCenter, bool shadow = true,
              qreal letterSpacing = 0);

// A colour between a and b (t = 0 gives a).
QColor mix(const QColor &a, const QColor &b, qreal t);

} // namespace SkinKit
