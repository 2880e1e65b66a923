// Markers drawn on the EQ curves.

#include "SkinCatalog.h"
#include "SkinKit.h"

#include <QRadialGradient>

using namespace SkinKit;

namespace {

// A disc centred at (11.5, 11.5): the marker puts the picture's corner 10 pixels up and left of
// its point and centres its label one and a half pixels right and down of it.
void drawMarker(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool halo)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (halo) {
        QRadialGradient glow(centre, radius + 3);
        QColor g = colour;
        g.setAlpha(140);
        glow.setColorAt(0.6, g);
        g.setAlpha(0);
        glow.setColorAt(1, g);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, radius + 3, radius + 3);
    }
    QRadialGradient body(centre - QPointF(radius * 0.3, radius * 0.4), radius * 1.4);
    body.setColorAt(0, colour.lighter(135));
    body.setColorAt(1, colour.darker(135));
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

} // namespace

void addGraphSkins(SkinCatalog &c)
{
    c.add(":/graph/skin/HoverPoint_inactive.png", [](QPainter &p, const QSize &) {
        drawMarker(p, {11.5, 11.5}, 8, QColor(58, 102, 170), false);
    });
    c.add(":/graph/skin/HoverPoint_active.png", [](QPainter &p, const QSize &) {
        drawMarker(p, {11.5, 11.5}, 8.5, QColor(236, 140, 40), true);
    });
    c.add(":/graph/skin/GEQpoint.png", [](QPainter &p, const QSize &) {
        drawMarker(p, {6, 6}, 4.6, Colors::amber, false);
    });
}
