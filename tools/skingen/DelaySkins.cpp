// Delay editor: header with unit headings, channel strip, fine-step keys, sliders and switches.

#include "SkinCatalog.h"
#include "SkinParts.h"

using namespace SkinKit;
using namespace SkinParts;

namespace {

// Column centres of the three unit groups inside a strip (edits at x 31, 151, 271, 98 wide).
constexpr qreal unitCentres[] = {80, 200, 320};

void drawHeader(QPainter &p, const QSize &s)
{
    fillEditorBackdrop(p, s);
    // Only the top 61 rows show: the header band over both columns of strips.
    drawPanel(p, QRectF(0, 0, 911, 57), 6);
    drawText(p, QRectF(14, 3, 200, 26), QStringLiteral("DELAY"), 19, Weight::Bold, QColor(236, 238, 240),
             Qt::AlignLeft | Qt::AlignVCenter, true, 3);
    p.fillRect(QRectF(14, 28, 64, 2), Colors::amber);
    // Left column of strips starts at x 32 of the header, the right one at x 492.
    const QStringList units{QStringLiteral("Milliseconds"), QStringLiteral("Meters"), QStringLiteral("Feet")};
    for (const qreal column : {32.0, 492.0}) {
        drawText(p, QRectF(column, 4, 397, 20), column < 100 ? QStringLiteral("INPUTS") : QStringLiteral("OUTPUTS"),
                 11, Weight::Bold, Colors::labelDim, Qt::AlignCenter, true, 2);
        for (int u = 0; u < 3; ++u) {
            const QRectF cell(column + unitCentres[u] - 56, 32, 112, 20);
            drawWell(p, cell, 4, QColor(14, 16, 18));
            drawText(p, cell, units[u], 12, Weight::Bold, Colors::label);
        }
    }
}

void drawStrip(QPainter &p, const QSize &)
{
    // The strip shows 61 rows; its switch covers the columns beyond 372.
    drawPanel(p, QRectF(0, 0, 375, 61), 5);
    for (const qreal c : unitCentres)
        drawWell(p, QRectF(c - 54, 5, 108, 52), 5, QColor(18, 20, 23));
}

void drawTrack(QPainter &p, const QSize &s)
{
    // Uniform across: sliders wider than the picture repeat it without a seam.
    p.fillRect(QRectF(0, 6, s.width(), 1), QColor(0, 0, 0, 200));
    p.fillRect(QRectF(0, 7, s.width(), 4), QColor(6, 7, 8));
    p.fillRect(QRectF(0, 8, s.width(), 1), QColor(22, 24, 27));
    p.fillRect(QRectF(0, 11, s.width(), 1), QColor(255, 255, 255, 30));
}

void drawThumb(QPainter &p, const QSize &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(1.5, 1.5, s.width() - 3, s.height() - 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(r.translated(0.5, 1), 2, 2);
    drawFace(p, r.adjusted(-0.5, -0.5, 0.5, 0.5), {QColor(104, 110, 118), QColor(58, 62, 68), QColor(6, 7, 8), QColor(150, 157, 165)}, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const int x : {5, 14}) {
        p.fillRect(QRect(x, 5, 1, 7), QColor(24, 26, 29));
        p.fillRect(QRect(x + 1, 5, 1, 7), QColor(140, 147, 155));
    }
    p.fillRect(QRect(9, 3, 2, 11), QColor(238, 240, 242));
    p.restore();
}

// A switch body in columns 2 to 21 and rows 1 to 55, so that a 26 x 58 key repeating the
// 24 x 57 picture only repeats transparent margin.
void drawSwitch(QPainter &p, const QSize &, bool on)
{
    const QRectF body(2, 1, 20, 55);
    const QColor lamp = on ? Colors::ledGreen : Colors::ledRed;
    drawGlow(p, body, lamp, 4);
    drawFace(p, body, on ? greenFace() : redFace(), 4);
    drawLed(p, QPointF(12, 9), 2.6, lamp, true);
    p.save();
    p.translate(12, 33);
    p.rotate(-90);
    drawText(p, QRectF(-20, -9, 40, 18), on ? QStringLiteral("ON") : QStringLiteral("OFF"), 12, Weight::Bold,
             QColor(255, 255, 255), Qt::AlignCenter, true, 1);
    p.restore();
}

} // namespace

void addDelaySkins(SkinCatalog &c)
{
    const QString d = QStringLiteral(":/delay/skin/");
    c.add(d + "Delay-change.png", drawHeader);
    c.add(d + "delay.png", drawStrip);
    c.add(d + "delayedit.png", lcdPicture());
    c.add(d + "delayslider.png", drawTrack);
    c.add(d + "delaysliderbtn.png", drawThumb);
    c.add(d + "delayup.png", arrowKeyPicture(Arrow::Right, false));
    c.add(d + "delayupok.png", arrowKeyPicture(Arrow::Right, true));
    c.add(d + "delaydown.png", arrowKeyPicture(Arrow::Left, false));
    c.add(d + "delaydownok.png", arrowKeyPicture(Arrow::Left, true));
    c.add(d + "ON.png", [](QPainter &p, const QSize &s) { drawSwitch(p, s, true); });
    c.add(d + "Off.png", [](QPainter &p, const QSize &s) { drawSwitch(p, s, false); });
}
