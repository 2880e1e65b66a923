// Gain editor: channel strip with fader and LED meter, channel bar, keys and read-outs.

#include "SkinCatalog.h"
#include "SkinParts.h"

#include <QPainterPath>

using namespace SkinKit;
using namespace SkinParts;

namespace {

// The meter lies at x 39 to 51, rows 295 to 429 of the strip; the cover that hides its unlit part
// starts at row 295. Segments are 3 rows lit and 1 row dark, counted up from the bottom.
constexpr int meterTop = 295;
constexpr int meterBottom = 430;
constexpr int segmentCount = 33;

int segmentTop(int k) { return meterBottom - 4 - 4 * k; }

// Rows of the strip where the scale reads +10 dB and 0 dB: above +10 is red, above 0 yellow.
QColor segmentColour(int top)
{
    if (top < 319)
        return Colors::ledRed;
    if (top < 341)
        return Colors::ledYellow;
    return Colors::ledGreen;
}

// Draws the meter segments with their top-left corner at (x, y0 + segment row - meterTop).
void drawMeterSegments(QPainter &p, qreal x, qreal y0, bool lit)
{
    for (int k = 0; k < segmentCount; ++k) {
        const int top = segmentTop(k);
        const QColor c = segmentColour(top);
        const QRectF seg(x, y0 + top - meterTop, 11, 3);
        if (lit) {
            p.fillRect(seg, c);
            p.fillRect(QRectF(seg.left(), seg.top(), seg.width(), 1), mix(c, Qt::white, 0.45));
        } else {
            p.fillRect(seg, mix(c, QColor(10, 10, 10), 0.8));
        }
    }
}

// Fader ticks on the groove for dB values; the groove's row 7 is +12 dB, 138 rows span 52 dB.
qreal gainTickRow(int db) { return 7 + (12 - db) * 138.0 / 52.0; }

void drawStrip(QPainter &p, const QSize &s)
{
    drawPanel(p, QRectF(0, 0, s.width(), s.height()), 6);
    drawWell(p, QRectF(14, 40, 50, 222), 5, QColor(18, 20, 23));
    drawWell(p, QRectF(8, 258, 62, 28), 5, QColor(10, 11, 13));
    drawWell(p, QRectF(36, 292, 18, 141), 3, QColor(6, 7, 8));
    drawMeterSegments(p, 40, meterTop, true);
    drawWell(p, QRectF(22, 437, 32, 32), 5, QColor(10, 11, 13));
}

void drawMeterCover(QPainter &p, const QSize &s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(6, 7, 8));
    drawMeterSegments(p, 1, 0, false);
}

// Speaker glyph; crossed out when muted.
void drawMuteKey(QPainter &p, const QSize &, bool muted)
{
    const QRectF body(1, 1, 24, 23);
    if (muted)
        drawGlow(p, body, Colors::ledRed, 4);
    drawFace(p, body, muted ? redFace() : raisedFace(), 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = muted ? QColor(255, 255, 255) : QColor(190, 196, 203);
    QPolygonF speaker;
    speaker << QPointF(6, 10) << QPointF(9, 10) << QPointF(13, 6.5) << QPointF(13, 18.5) << QPointF(9, 15) << QPointF(6, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(speaker);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.drawLine(QPointF(15.5, 10), QPointF(20, 15));
        p.drawLine(QPointF(20, 10), QPointF(15.5, 15));
    } else {
        p.drawArc(QRectF(10.5, 8.5, 6, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(10, 5.5, 10, 14), -50 * 16, 100 * 16);
    }
    p.restore();
}

void drawTitleBand(QPainter &p, const QSize &s)
{
    drawFace(p, QRectF(0, -6, s.width(), s.height() + 4), {QColor(50, 55, 61), QColor(32, 35, 40), QColor(8, 9, 10), QColor(86, 93, 101)}, 6);
    drawText(p, QRectF(0, 0, s.width(), s.height() - 6), QStringLiteral("GAIN"), 17, Weight::Bold,
             QColor(236, 238, 240), Qt::AlignCenter, true, 3);
    p.fillRect(QRectF(30, s.height() - 8, s.width() - 60, 2), Colors::amber);
}

void drawChannelBar(QPainter &p, const QSize &s)
{
    drawPanel(p, QRectF(0, 0, s.width(), s.height()), 6);
    // Input keys from x 10 to 277, output keys from 310 to 877.
    drawWell(p, QRectF(5, 2, 278, 36), 5, QColor(16, 18, 21));
    drawWell(p, QRectF(304, 2, 578, 36), 5, QColor(16, 18, 21));
}

} // namespace

void addGainSkins(SkinCatalog &c)
{
    const QString g = QStringLiteral(":/gain/skin/");
    c.add(g + "gainback.png", drawTitleBand);
    c.add(g + "gaintop.png", drawChannelBar);
    c.add(g + "gaingain.png", drawStrip);
    c.add(g + "gainlights.png", drawMeterCover);
    c.add(g + "gainbtnback.png", keyPicture(KeyState::Normal, 4));
    c.add(g + "gainbtnover.png", keyPicture(KeyState::Hover, 4));
    c.add(g + "gainbtnpress.png", keyPicture(KeyState::Selected, 4));
    c.add(g + "gainbtnup.png", arrowKeyPicture(Arrow::Up, false));
    c.add(g + "gainbtnupok.png", arrowKeyPicture(Arrow::Up, true));
    c.add(g + "gainbtndown.png", arrowKeyPicture(Arrow::Down, false));
    c.add(g + "gainbtndownok.png", arrowKeyPicture(Arrow::Down, true));
    c.add(g + "gainedit.png", lcdPicture());
    // Both mute pictures keep their top row clear: the 25-row one repeats it at the bottom of a 26-row key.
    c.add(g + "gainm0.png", [](QPainter &p, const QSize &s) { drawMuteKey(p, s, false); });
    c.add(g + "gainm1.png", [](QPainter &p, const QSize &s) { drawMuteKey(p, s, true); });
    c.add(g + "gainslider.png", [](QPainter &p, const QSize &s) {
        QList<qreal> major, minor;
        for (const int db : {12, 0, -10, -20, -30, -40})
            major << gainTickRow(db);
        for (const int db : {6, -5, -15, -25, -35})
            minor << gainTickRow(db);
        drawFaderTrack(p, s, minor, major);
    });
    c.add(g + "gainsliderbtn.png", [](QPainter &p, const QSize &s) { drawFaderCap(p, s, false); });
    c.add(g + "gainsliderbtnon.png", [](QPainter &p, const QSize &s) { drawFaderCap(p, s, true); });
}
