// Limiter page: backdrop with headings and curve screen, channel strip, switches and page keys.

#include "SkinCatalog.h"
#include "SkinParts.h"

using namespace SkinKit;
using namespace SkinParts;

namespace {

// Parameter groups of a strip: left edge and width of each group's controls.
constexpr struct { qreal left; qreal width; const char *heading; } groups[] = {
    {28, 56, "KNEE"},
    {86, 105, "ATTACK (ms)"},
    {196, 105, "RELEASE (ms)"},
    {305, 104, "RATIO"},
    {411, 105, "THRESHOLD (dBu)"},
};
constexpr qreal stripX = 390;

void drawBackdrop(QPainter &p, const QSize &s)
{
    fillEditorBackdrop(p, s);
    drawText(p, QRectF(22, 10, 330, 30), QStringLiteral("COMPRESSOR / LIMITER"), 18, Weight::Bold,
             QColor(236, 238, 240), Qt::AlignLeft | Qt::AlignVCenter, true, 2);
    p.fillRect(QRectF(22, 40, 64, 2), Colors::amber);
    for (const auto &g : groups) {
        const QRectF cell(stripX + g.left, 27, g.width, 21);
        drawWell(p, cell, 4, QColor(14, 16, 18));
        drawText(p, cell, QString::fromLatin1(g.heading), 10, Weight::Bold, Colors::label, Qt::AlignCenter, true, 0.5);
    }
    // Screen around the transfer curve (39, 127, 285 x 285) with its scales.
    drawPanel(p, QRectF(6, 104, 350, 334), 8);
    drawWell(p, QRectF(14, 112, 334, 290), 5, QColor(6, 7, 8));
    // The bottom scale has black figures: they sit on a light plate.
    drawFace(p, QRectF(32, 404, 316, 26), keycapFace(), 4);
}

// The well the output page keys sit in is a picture of its own: the models without the keys
// hide it with them.
void drawPageKeyWell(QPainter &p, const QSize &s)
{
    drawWell(p, QRectF(0, 0, s.width(), s.height() - 1), 6, QColor(14, 16, 18));
}

void drawStrip(QPainter &p, const QSize &)
{
    drawPanel(p, QRectF(0, 0, 523, 64), 5);
    for (const auto &g : groups)
        drawWell(p, QRectF(g.left, 5, g.width, g.left < 50 ? 31 : 56), 5, QColor(18, 20, 23));
}

void drawRoundSwitch(QPainter &p, const QSize &s, bool on)
{
    const QRectF r(1.5, 1.5, s.width() - 3, s.width() - 3);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (on)
        drawGlow(p, r, Colors::amber, r.width() / 2);
    const Face f = on ? amberFace() : raisedFace();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, f.top);
    g.setColorAt(1, f.bottom);
    p.setPen(QPen(f.border, 1));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(f.shine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r.adjusted(1, 1, -1, -1), 30 * 16, 120 * 16);
    // The phase sign: a circle struck through.
    const QColor c = on ? QColor(255, 255, 255) : QColor(170, 176, 183);
    p.setPen(QPen(c, 1.4));
    const QPointF m = r.center();
    p.drawEllipse(m, 3.6, 3.6);
    p.drawLine(m + QPointF(-4.6, 4.6), m + QPointF(4.6, -4.6));
    p.restore();
}

void drawPageKey(QPainter &p, const QSize &s, const QString &text, KeyState state)
{
    drawKey(p, QRectF(QPointF(0, 0), s), state, 5);
    drawText(p, QRectF(0, state == KeyState::Selected ? 1 : 0, s.width(), s.height()), text, 13, Weight::Bold,
             state == KeyState::Normal ? QColor(200, 205, 210) : QColor(255, 255, 255), Qt::AlignCenter, true, 1);
}

} // namespace

void addLimitSkins(SkinCatalog &c)
{
    const QString l = QStringLiteral(":/limit/skin/");
    c.add(l + "limitback_EN.png", drawBackdrop);
    c.add(l + "limit.png", drawStrip);
    c.add(l + "limitoff.png", [](QPainter &p, const QSize &s) { drawRoundSwitch(p, s, false); });
    c.add(l + "limiton.png", [](QPainter &p, const QSize &s) { drawRoundSwitch(p, s, true); });
    c.add(l + "limitpages.png", drawPageKeyWell);
    // "ok" is the hover picture and "over" the selected one.
    for (const auto &[stem, text] : {std::pair{"limitout14", "OUT 1-4"}, std::pair{"limitout58", "OUT 5-8"}}) {
        const QString t = QString::fromLatin1(text);
        c.add(l + stem + ".png", [t](QPainter &p, const QSize &s) { drawPageKey(p, s, t, KeyState::Normal); });
        c.add(l + stem + "ok.png", [t](QPainter &p, const QSize &s) { drawPageKey(p, s, t, KeyState::Hover); });
        c.add(l + stem + "over.png", [t](QPainter &p, const QSize &s) { drawPageKey(p, s, t, KeyState::Selected); });
    }
}
