// Backgrounds, channel strips and lock veils shared by the main window and the views.

#include "SkinCatalog.h"
#include "SkinParts.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

using namespace SkinKit;
using namespace SkinParts;

namespace {

const QColor pageDark(22, 25, 28);

// A dark value display behind a label of light text.
void valueWell(QPainter &p, const QRectF &r)
{
    drawWell(p, r, 3, QColor(12, 14, 16));
}

// A hairline groove that separates groups of controls on a strip.
void separator(QPainter &p, qreal x, qreal top, qreal bottom)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(12, 13, 15));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.setPen(QColor(72, 78, 86));
    p.drawLine(QPointF(x + 1, top), QPointF(x + 1, bottom));
    p.restore();
}

// A bezel cut around a key so that it sits in the panel.
void keyBezel(QPainter &p, const QRectF &key)
{
    drawWell(p, key.adjusted(-2, -2, 2, 2), 4, QColor(10, 11, 13));
}

void drawMenuStrip(QPainter &p, const QSize &s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(58, 63, 70));
    g.setColorAt(1, QColor(34, 37, 42));
    p.fillRect(QRect(QPoint(0, 0), s), g);
    p.fillRect(0, 0, s.width(), 1, QColor(92, 99, 107));
    p.fillRect(0, s.height() - 1, s.width(), 1, QColor(6, 7, 8));
    // The four menu buttons are 78 pixels apart: a groove after each.
    for (const int x : {77, 154, 231, 309})
        separator(p, x, 4, s.height() - 5);
}

void drawMainBody(QPainter &p, const QSize &s)
{
    fillGrain(p, QRect(QPoint(0, 0), s), pageDark, 2, 11);
    // Header band between the menu strip and the document area: tool bar and link status.
    QLinearGradient band(0, 30, 0, 72);
    band.setColorAt(0, QColor(40, 44, 50));
    band.setColorAt(1, QColor(28, 31, 35));
    p.fillRect(QRect(88, 30, s.width() - 88, 42), band);
    p.fillRect(QRect(88, 71, s.width() - 88, 1), QColor(8, 9, 10));
    // Device column on the left.
    drawWell(p, QRectF(1, 31, 87, s.height() - 36), 4, QColor(16, 18, 21));
    drawText(p, QRectF(1, 642, 87, 24), QStringLiteral("DEVICES"), 10, Weight::Bold, Colors::labelDim,
             Qt::AlignCenter, true, 1.5);
    // Tool bar well: seven keys 50 pixels apart from x 110.
    drawWell(p, QRectF(105, 31, 352, 41), 5, QColor(14, 16, 18));
    // Link status display.
    drawWell(p, QRectF(763, 33, 119, 25), 4, QColor(8, 10, 12));
    // Product name.
    drawText(p, QRectF(890, 31, 118, 30), QStringLiteral("ORVANTA"), 19, Weight::Bold, QColor(232, 235, 238),
             Qt::AlignCenter, true, 2.5);
    p.fillRect(QRectF(912, 60, 74, 2), Colors::amber);
}

void drawStatusStrip(QPainter &p, const QSize &s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(44, 48, 54));
    g.setColorAt(1, QColor(24, 27, 30));
    p.fillRect(QRect(QPoint(0, 0), s), g);
    p.fillRect(0, 0, s.width(), 1, QColor(6, 7, 8));
    p.fillRect(0, 1, s.width(), 1, QColor(80, 86, 94));
}

void drawPageBackdrop(QPainter &p, const QSize &s)
{
    // Lighter at the top, uniform across: the picture may repeat sideways without a seam.
    QImage base(s, QImage::Format_ARGB32_Premultiplied);
    QPainter bp(&base);
    fillGrain(bp, base.rect(), pageDark, 2, 23);
    QLinearGradient shade(0, 0, 0, s.height());
    shade.setColorAt(0, QColor(255, 255, 255, 10));
    shade.setColorAt(0.4, QColor(255, 255, 255, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 30));
    bp.fillRect(base.rect(), shade);
    bp.end();
    p.drawImage(0, 0, base);
}

void drawInputStrip(QPainter &p, const QSize &)
{
    drawPanel(p, QRectF(0, 0, 370, 60), 5);
    keyBezel(p, QRectF(8, 6, 20, 48));
    valueWell(p, QRectF(32, 39, 56, 15));
    valueWell(p, QRectF(93, 38, 60, 15));
    valueWell(p, QRectF(156, 38, 41, 16));
    valueWell(p, QRectF(203, 38, 41, 16));
    valueWell(p, QRectF(248, 39, 50, 15));
    for (const int x : {88, 151, 245, 301})
        separator(p, x, 6, 54);
    drawWell(p, QRectF(306, 14, 58, 31), 4, QColor(14, 16, 18));
    p.fillRect(QRectF(309, 17, 2, 25), Colors::amber.darker(130));
}

void drawOutputStrip(QPainter &p, const QSize &)
{
    drawPanel(p, QRectF(0, 0, 467, 60), 5);
    drawWell(p, QRectF(12, 14, 62, 31), 4, QColor(14, 16, 18));
    p.fillRect(QRectF(15, 17, 2, 25), Colors::amber.darker(130));
    // Routing keys stand unlit until an input is routed.
    drawWell(p, QRectF(81, 3, 71, 29), 4, QColor(10, 11, 13));
    for (const int x : {83, 100, 117, 135})
        drawFace(p, QRectF(x, 5, 15, 25), {QColor(50, 55, 61), QColor(33, 36, 41), QColor(6, 7, 8), QColor(80, 86, 94)}, 2);
    valueWell(p, QRectF(94, 39, 48, 15));
    valueWell(p, QRectF(155, 38, 56, 15));
    valueWell(p, QRectF(211, 37, 41, 16));
    valueWell(p, QRectF(256, 37, 41, 16));
    valueWell(p, QRectF(303, 37, 59, 15));
    valueWell(p, QRectF(389, 39, 48, 15));
    keyBezel(p, QRectF(362, 30, 21, 22));
    keyBezel(p, QRectF(436, 6, 20, 47));
    for (const int x : {153, 298, 384, 432})
        separator(p, x, 6, 54);
}

void drawLogo(QPainter &p, const QSize &s)
{
    const QRectF r(0, 0, s.width(), s.height());
    drawFace(p, r.adjusted(2, 2, -2, -2), {QColor(50, 55, 61), QColor(22, 24, 27), QColor(4, 4, 5), QColor(110, 118, 126)}, 16);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A ring with a sound wave running through it.
    const QPointF c(50, 42);
    p.setPen(QPen(Colors::amber, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 26, 26);
    QPainterPath wave;
    wave.moveTo(c.x() - 34, c.y());
    for (int i = 0; i <= 68; ++i) {
        const qreal x = c.x() - 34 + i;
        const qreal env = 1.0 - qAbs(i - 34) / 34.0;
        wave.lineTo(x, c.y() - 14 * env * std::sin(i * 0.42));
    }
    p.setPen(QPen(QColor(236, 238, 240), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
    drawText(p, QRectF(0, 72, s.width(), 20), QStringLiteral("BELMORA"), 13, Weight::Bold,
             QColor(236, 238, 240), Qt::AlignCenter, true, 1.5);
}

void drawCrossoverFrame(QPainter &p, const QSize &s)
{
    drawWell(p, QRectF(0, 0, s.width(), s.height()), 6, QColor(15, 17, 20));
}

} // namespace

void addBackSkins(SkinCatalog &c)
{
    c.add(":/back/skin/001ccc2.png", drawMenuStrip);
    c.add(":/back/skin/background1.png", drawMainBody);
    c.add(":/back/skin/backstatus.png", drawStatusStrip);
    c.add(":/back/skin/backmain.png", drawPageBackdrop);
    c.add(":/back/skin/geqback.png", [](QPainter &p, const QSize &s) {
        fillEditorBackdrop(p, s);
    });
    c.add(":/back/skin/inback.png", drawInputStrip);
    c.add(":/back/skin/outback.png", drawOutputStrip);
    c.add(":/back/skin/backall1.png", drawCrossoverFrame);
    c.add(":/back/skin/Belmora.png", drawLogo);
    // Lock veils: each badge sits in the middle of the part of the view its overlay covers.
    c.add(":/back/skin/alockchange.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 150, {455, 235}); });
    c.add(":/back/skin/amainlock01.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 150, {427, 290}); });
    c.add(":/back/skin/amainlock02.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 205, {427, 290}); });
    c.add(":/back/skin/apeqlock01.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 150, {455, 125}); });
    c.add(":/back/skin/apeqlock02.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 150, {440, 140}); });
    c.add(":/back/skin/blacklock.png", [](QPainter &p, const QSize &s) { drawLockVeil(p, s, 255, {462, 300}); });
}
