// Graphic EQ page: channel row, band faders, band bypass and reset keys.

#include "SkinCatalog.h"
#include "SkinParts.h"

using namespace SkinKit;
using namespace SkinParts;

namespace {

void drawChannelRow(QPainter &p, const QSize &s)
{
    // A full-size panel with corner radius 5.
    drawPanel(p, QRectF(0, 0, s.width(), s.height()), 5);
    // Input keys from x 10 to 240, output keys from 280 to 750.
    drawWell(p, QRectF(6, 2, 238, 24), 4, QColor(16, 18, 21));
    // The two wells span x 6 to 244 and 276 to 755.
    drawWell(p, QRectF(276, 2, 479, 24), 4, QColor(16, 18, 21));
}

// The groove starts 11 rows below the slider; its row 7 is +15 dB and each dB is 5 rows.
qreal geqTickRow(int db) { return 7 + 5 * (15 - db); }

void drawGeqTrack(QPainter &p, const QSize &s)
{
    QList<qreal> major, minor;
    // Ticks run from +15 dB down to -30 dB in steps of 5 dB. Values divisible by 15 (15, 0, -15,
    // -30) become major ticks and the rest minor; +15 lands on row 7 and -30 on row 232.
    for (int db = 15; db >= -30; db -= 5)
        (db % 15 == 0 ? major : minor) << geqTickRow(db);
    drawFaderTrack(p, s, minor, major);
}

void drawBandBypass(QPainter &p, const QSize &s, KeyState state)
{
    const QRectF r(QPointF(0, 0), s);
    // Only Selected counts as engaged and gets the blue face; Normal and Hover go through the
    // ordinary key drawing.
    const bool engaged = state == KeyState::Selected;
    if (engaged)
        drawFace(p, r, blueFace(), 3);
    else
        drawKey(p, r, state, 3);
    // The LED at the centre is drawn in every state but lit only when engaged.
    drawLed(p, r.center(), 3, QColor(120, 160, 255), engaged);
}

} // namespace

void addGeqSkins(SkinCatalog &c)
{
    const QString g = QStringLiteral(":/geq/skin/");
    // Registers the graphic EQ pictures; the three reset pairs reuse the same Normal and Pressed
    // key faces.
    c.add(g + "geqtopbtn.png", drawChannelRow);
    c.add(g + "geqgainback.png", drawGeqTrack);
    c.add(g + "geqgainbtn.png", [](QPainter &p, const QSize &s) { drawFaderCap(p, s, false); });
    c.add(g + "geqgainbtnok.png", [](QPainter &p, const QSize &s) { drawFaderCap(p, s, true); });
    c.add(g + "geqbtn.png", keyPicture(KeyState::Normal, 3));
    c.add(g + "geqbtnover.png", keyPicture(KeyState::Hover, 3));
    c.add(g + "geqbtnok.png", keyPicture(KeyState::Selected, 3));
    c.add(g + "geqset0.png", keyPicture(KeyState::Normal, 3));
    c.add(g + "geqset0ok.png", keyPicture(KeyState::Pressed, 3));
    c.add(g + "geqsetall.png", keyPicture(KeyState::Normal, 3));
    c.add(g + "geqsetallok.png", keyPicture(KeyState::Pressed, 3));
    c.add(g + "geqbypass.png", [](QPainter &p, const QSize &s) { drawBandBypass(p, s, KeyState::Normal); });
    c.add(g + "geqbypassover.png", [](QPainter &p, const QSize &s) { drawBandBypass(p, s, KeyState::Hover); });
    c.add(g + "geqbypassok.png", [](QPainter &p, const QSize &s) { drawBandBypass(p, s, KeyState::Selected); });
}
