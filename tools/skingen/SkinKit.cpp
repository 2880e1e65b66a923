/*
 * Implements the shared painting primitives. The Face presets feed drawFace, which drawPanel and
 * the SkinParts keys build on, while wells, read-out fields, grain, lamps, glows and text paint
 * themselves. Each primitive that changes pen, brush, font or hints wraps that in save() and
 * restore(), so the caller's painter state comes back unchanged. No state is kept between calls;
 * the grain depends only on its size and seed.
 */
#include "SkinKit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace SkinKit {

// Each preset gives the fill gradient's top and bottom, then the outline, then the shine, in Face
// field order; brace initialisation relies on that order.
Face raisedFace() { return {QColor(66, 72, 80), QColor(42, 46, 52), QColor(8, 9, 11), QColor(96, 104, 113)}; }
Face hoverFace() { return {QColor(82, 89, 98), QColor(52, 57, 64), QColor(8, 9, 11), QColor(122, 130, 140)}; }
Face sunkenFace() { return {QColor(24, 27, 30), QColor(38, 42, 47), QColor(6, 7, 8), QColor(30, 33, 37)}; }
Face amberFace() { return {QColor(232, 146, 52), QColor(170, 90, 18), QColor(58, 30, 4), QColor(255, 200, 130)}; }
Face redFace() { return {QColor(236, 64, 58), QColor(160, 22, 22), QColor(52, 6, 6), QColor(255, 150, 140)}; }
Face blueFace() { return {QColor(84, 128, 255), QColor(36, 66, 184), QColor(8, 16, 52), QColor(170, 198, 255)}; }
Face greenFace() { return {QColor(70, 200, 88), QColor(26, 120, 42), QColor(6, 36, 10), QColor(160, 240, 170)}; }
Face keycapFace() { return {QColor(214, 218, 223), QColor(160, 166, 173), QColor(14, 15, 17), QColor(244, 246, 248)}; }
Face keycapLitFace() { return {QColor(255, 200, 112), QColor(236, 146, 40), QColor(60, 32, 4), QColor(255, 230, 180)}; }

void drawFace(QPainter &p, const QRectF &r, const Face &face, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Insetting by half a pixel puts the one-pixel outline on pixel centres, so it stays inside r
    // and stays sharp.
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    p.setPen(QPen(face.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(outer, radius, radius);

    // A one-pixel shine inside the top edge, fading towards the sides.
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    QLinearGradient shine(inner.topLeft(), inner.topRight());
    QColor clear = face.shine;
    clear.setAlpha(0);
    shine.setColorAt(0, clear);
    shine.setColorAt(0.2, face.shine);
    shine.setColorAt(0.8, face.shine);
    shine.setColorAt(1, clear);
    QPainterPath top;
    // The shine follows the corners one pixel in, so its corner radius is one less, clamped at
    // zero; with radius 0 or 1 the path is a straight line.
    const qreal ir = qMax<qreal>(0, radius - 1);
    top.moveTo(inner.left(), inner.top() + ir);
    top.quadTo(inner.topLeft(), QPointF(inner.left() + ir, inner.top()));
    top.lineTo(inner.right() - ir, inner.top());
    top.quadTo(inner.topRight(), QPointF(inner.right(), inner.top() + ir));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(shine), 1));
    p.drawPath(top);
    p.restore();
}

void drawWell(QPainter &p, const QRectF &r, qreal radius, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    // The light lip along the bottom makes the well read as cut into the panel.
    p.setPen(Qt::NoPen);
    // The lip is the well's shape shifted one pixel down and drawn first; the well then covers all
    // of it but the bottom row.
    p.setBrush(QColor(255, 255, 255, 26));
    p.drawRoundedRect(outer.translated(0, 1), radius, radius);
    // Darkest at the top edge, the fill reaches its own colour a quarter of the way down and
    // brightens slightly towards the bottom, reading as the upper rim's shadow.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.darker(135));
    g.setColorAt(0.25, fill);
    g.setColorAt(1, fill.lighter(112));
    p.setPen(QPen(QColor(0, 0, 0, 190), 1));
    p.setBrush(g);
    p.drawRoundedRect(outer, radius, radius);
    p.restore();
}

void drawPanel(QPainter &p, const QRectF &r, qreal radius)
{
    drawFace(p, r, {Colors::panelTop, Colors::panelBottom, Colors::edge, QColor(78, 85, 93)}, radius);
}

void drawLcd(QPainter &p, const QRect &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Colors::lcdTop);
    g.setColorAt(1, Colors::lcdBottom);
    p.fillRect(r, g);
    // Inner shadow under the top edge: the glass sits below the bezel.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(120, 130, 126));
    p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), QColor(176, 186, 181));
    p.restore();
}

// Mixes the bits of x through alternating xor-shifts and multiplications; the result depends only
// on x, so equal inputs always give equal noise.
static quint32 hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

void fillGrain(QPainter &p, const QRect &r, const QColor &c, int amount, quint32 seed)
{
    // Every pixel gets its own offset, so the grain has no seam wherever the picture repeats.
    QImage grain(r.size(), QImage::Format_ARGB32_Premultiplied);
    // Each pixel's noise comes from its coordinates and the seed alone, so the same size and seed
    // always give the same picture.
    for (int y = 0; y < r.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grain.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const quint32 h = hash(seed ^ hash(quint32(x) * 73856093U ^ quint32(y) * 19349663U));
            // h modulo 2·amount+1 gives 0 to 2·amount, shifted to -amount to amount; with amount 2
            // each channel moves by -2 to +2. One d serves all three channels, so the grain is
            // grey.
            const int d = int(h % quint32(2 * amount + 1)) - amount;
            // qRgb is opaque, so the grain replaces whatever lay under r, and c's alpha is not
            // used; qBound keeps channels within 0 to 255.
            line[x] = qRgb(qBound(0, c.red() + d, 255), qBound(0, c.green() + d, 255),
                           qBound(0, c.blue() + d, 255));
        }
    }
    p.drawImage(r.topLeft(), grain);
}

void drawLed(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (lit) {
        QRadialGradient halo(centre, radius * 2.4);
        QColor h = colour;
        h.setAlpha(110);
        halo.setColorAt(0, h);
        h.setAlpha(0);
        halo.setColorAt(1, h);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, radius * 2.4, radius * 2.4);
    }
    // Offsetting the gradient's centre up and left of the lamp puts the highlight there, as if lit
    // from above left.
    QRadialGradient body(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    if (lit) {
        body.setColorAt(0, mix(colour, Qt::white, 0.65));
        body.setColorAt(0.5, colour);
        body.setColorAt(1, colour.darker(140));
    } else {
        body.setColorAt(0, mix(colour, QColor(40, 40, 40), 0.55));
        body.setColorAt(1, mix(colour, QColor(8, 8, 8), 0.82));
    }
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void drawGlow(QPainter &p, const QRectF &r, const QColor &colour, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // Three translucent rectangles grown by 3, 2 and 1 pixels overlap: the outer ring gets one
    // layer of alpha 28 and the ring next to r three, so the glow thickens towards the key.
    for (int i = 3; i >= 1; --i) {
        QColor c = colour;
        c.setAlpha(28);
        p.setBrush(c);
        p.drawRoundedRect(r.adjusted(-i, -i, i, i), radius + i, radius + i);
    }
    p.restore();
}

void drawText(QPainter &p, const QRectF &r, const QString &text, int pixelSize, Weight weight,
              const QColor &colour, int flags, bool shadow, qreal letterSpacing)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font("Arial");
    font.setPixelSize(pixelSize);
    font.setBold(weight == Weight::Bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    p.setFont(font);
    if (shadow) {
        // Dark text gets a light lip, light text a dark one: both read as engraved.
        const bool darkText = colour.lightness() < 110;
        p.setPen(darkText ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 170));
        p.drawText(r.translated(0, 1), flags, text);
    }
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // Every channel, alpha included, is interpolated linearly in floating point; black and white
    // at t 0.5 give 0.5 in each channel.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace SkinKit
