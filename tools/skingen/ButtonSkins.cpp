// Keys of the main window (view buttons, tool bar, device list, link indicator) and of the overview.

#include "SkinCatalog.h"
#include "SkinParts.h"

#include <QPainterPath>
#include <QtMath>

using namespace SkinKit;
using namespace SkinParts;

namespace {

// ---- Tool bar icons, drawn into a 22 x 22 box --------------------------------------------------

void iconOverview(QPainter &p, const QRectF &b, const QColor &c)
{
    // Three channel strips with their faders at different heights.
    const qreal knobs[] = {0.62, 0.3, 0.48};
    // Strips stand 7.5 apart from left + 3. knobs gives each knob's height as a fraction of the
    // box, so 0.62 of 22 puts the first knob's top near top + 11.6.
    for (int i = 0; i < 3; ++i) {
        const qreal x = b.left() + 3 + i * 7.5;
        p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 1.5, b.top() + 1), QPointF(x + 1.5, b.bottom() - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The 6-wide knob spans x − 1.5 to x + 4.5, centred on the groove at x + 1.5.
        p.drawRoundedRect(QRectF(x - 1.5, b.top() + b.height() * knobs[i] - 2, 6, 5), 1, 1);
    }
}

void iconGear(QPainter &p, const QRectF &b, const QColor &c)
{
    const QPointF m = b.center();
    QPainterPath gear;
    const int teeth = 8;
    // Makes 32 outline points, four per tooth: i % 4 of 0 or 1 lies on the 10.5 rim and 2 or 3 on
    // the 7.8 root, so each of the 8 teeth takes two points out and two in. The steps are 360/32 =
    // 11.25 degrees, shifted back half a step by i − 0.5.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const qreal r = (i % 4 < 2) ? 10.5 : 7.8;
        const QPointF pt(m.x() + r * std::cos(a), m.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    // With the odd-even rule, the 3.6 circle inside the outline becomes a hole.
    gear.addEllipse(m, 3.6, 3.6);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(gear);
}

void iconChain(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(QPen(c, 2.4));
    p.setBrush(Qt::NoBrush);
    const QPointF m = b.center();
    // Two rounded links, each shifted 4.2 diagonally from the centre and turned −45 degrees,
    // overlap in the middle like a chain.
    for (const int side : {-1, 1}) {
        p.save();
        p.translate(m + QPointF(side * 4.2, -side * 4.2));
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7.5, -3.6, 15, 7.2), 3.6, 3.6);
        p.restore();
    }
}

void iconCopy(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    // The back sheet is only outlined. The front one, 6 right and 5 down, is filled and hides the
    // back sheet where they overlap.
    p.drawRoundedRect(QRectF(b.left() + 2, b.top() + 1, 12, 15), 1.5, 1.5);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(b.left() + 8, b.top() + 6, 12, 15), 1.5, 1.5);
    p.setPen(QPen(QColor(30, 33, 37), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(b.left() + 10.5, b.top() + 10.5 + i * 3), QPointF(b.left() + 17.5, b.top() + 10.5 + i * 3));
}

void iconSerialPort(QPainter &p, const QRectF &b, const QColor &c)
{
    // A nine-pin connector face.
    QPolygonF shell;
    // The outline narrows by 3.5 on each side toward the bottom, the trapezoid of a D-shaped
    // shell.
    shell << QPointF(b.left(), b.top() + 5) << QPointF(b.right(), b.top() + 5)
          << QPointF(b.right() - 3.5, b.bottom() - 5) << QPointF(b.left() + 3.5, b.bottom() - 5);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Five pins 3.5 apart, then four more shifted by 1.75, so each lower pin sits between two
    // upper ones.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(b.left() + 4 + i * 3.5, b.top() + 9), 1.2, 1.2);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(b.left() + 5.75 + i * 3.5, b.top() + 13.5), 1.2, 1.2);
}

// Plug and socket; joined says whether they are plugged together.
void iconPlug(QPainter &p, const QRectF &b, const QColor &c, bool joined)
{
    // When apart, each half moves 4 from the centre: the prongs end at m.x − 2 and the socket
    // starts at m.x + 6, an 8-pixel gap; when joined both meet at m.x + 2.
    const qreal gap = joined ? 0 : 4;
    const QPointF m = b.center();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Plug body with two prongs, from the left.
    p.drawRoundedRect(QRectF(m.x() - 10 - gap, m.y() - 5, 8, 10), 2, 2);
    p.drawRect(QRectF(m.x() - 2 - gap, m.y() - 3.5, 4, 2));
    p.drawRect(QRectF(m.x() - 2 - gap, m.y() + 1.5, 4, 2));
    p.drawRect(QRectF(b.left() - 1, m.y() - 1, m.x() - 10 - gap - b.left() + 1, 2));
    // Socket from the right.
    p.drawRoundedRect(QRectF(m.x() + 2 + gap, m.y() - 5, 8, 10), 2, 2);
    p.drawRect(QRectF(m.x() + 10 + gap, m.y() - 1, b.right() - m.x() - 9 - gap, 2));
}

enum class ToolState { Normal, Hover, Pressed };

// Hover adds an amber glow under the key. The icon colour tells the three states apart, and a
// pressed key shifts its icon down 1 pixel.
void drawToolKey(QPainter &p, const QSize &s, ToolState state, const std::function<void(QPainter &, const QRectF &, const QColor &)> &icon)
{
    const QRectF r(1, 1, s.width() - 2, s.height() - 2);
    if (state == ToolState::Hover)
        drawGlow(p, r, Colors::amber, 5);
    drawKey(p, r, state == ToolState::Normal ? KeyState::Normal
                  : state == ToolState::Hover ? KeyState::Hover
                                              : KeyState::Pressed, 5);
    const QColor colour = state == ToolState::Normal ? QColor(206, 211, 217)
                          : state == ToolState::Hover  ? QColor(255, 255, 255)
                                                       : Colors::amber;
    // The 22-pixel icon box is centred: for a 40 × 40 key it runs from 9 to 31.
    const QRectF box(s.width() / 2.0 - 11, s.height() / 2.0 - 11 + (state == ToolState::Pressed ? 1 : 0), 22, 22);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Icon shadow first, then the icon.
    icon(p, box.translated(0, 1), QColor(0, 0, 0, 150));
    icon(p, box, colour);
    p.restore();
}

// Each stem gives three pictures: stem, stem1 and stem2 for normal, hover and pressed.
void addToolKeys(SkinCatalog &c, const QString &stem, std::function<void(QPainter &, const QRectF &, const QColor &)> icon)
{
    c.add(":/buttons/skin/" + stem + ".png", [icon](QPainter &p, const QSize &s) { drawToolKey(p, s, ToolState::Normal, icon); });
    c.add(":/buttons/skin/" + stem + "1.png", [icon](QPainter &p, const QSize &s) { drawToolKey(p, s, ToolState::Hover, icon); });
    c.add(":/buttons/skin/" + stem + "2.png", [icon](QPainter &p, const QSize &s) { drawToolKey(p, s, ToolState::Pressed, icon); });
}

// The connect key shows the link state with a lamp in its corner.
void drawConnectKey(QPainter &p, const QSize &s, ToolState state, bool joined, const QColor &lamp)
{
    // An invalid colour means no lamp. Otherwise the lamp is drawn over the key near its top right
    // corner.
    drawToolKey(p, s, state, [joined](QPainter &ip, const QRectF &b, const QColor &col) { iconPlug(ip, b, col, joined); });
    if (lamp.isValid())
        drawLed(p, QPointF(s.width() - 8, 7.5), 2.6, lamp, true);
}

// ---- View buttons, overview keys --------------------------------------------------------------

void drawViewButton(QPainter &p, const QSize &s, KeyState state)
{
    const QRectF r(0, 0, s.width(), s.height());
    // drawKey never receives Selected: a selected view is drawn as a pressed key and told apart by
    // the amber bar and its glow.
    drawKey(p, r, state == KeyState::Selected ? KeyState::Pressed : state, 4);
    if (state == KeyState::Selected) {
        // Selected view: sunken key with an amber bar under the legend.
        p.fillRect(QRectF(8, s.height() - 5, s.width() - 16, 2), Colors::amber);
        drawGlow(p, QRectF(8, s.height() - 5, s.width() - 16, 2), Colors::amber, 1);
    }
}

void drawKeycap(QPainter &p, const QSize &s, bool lit)
{
    const QRectF r(0, 0, s.width(), s.height());
    if (lit)
        drawGlow(p, r.adjusted(2, 2, -2, -2), Colors::amber, 3);
    // Lit and unlit caps differ in their face and in the amber glow behind the lit one.
    drawFace(p, r, lit ? keycapLitFace() : keycapFace(), 4);
}

void drawEqKey(QPainter &p, const QSize &s, bool pressed, bool graphic)
{
    const QRectF r(0, 0, s.width(), s.height());
    drawKey(p, r, pressed ? KeyState::Pressed : KeyState::Normal, 5);
    const QColor c = pressed ? Colors::amber : QColor(214, 218, 223);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal dy = pressed ? 1 : 0;
    if (graphic) {
        // Fader bars of a graphic equaliser.
        const qreal heights[] = {6, 10, 13, 9, 12, 7};
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(6 + i * 4, 19 + dy - heights[i], 2.5, heights[i]));
    } else {
        // A bell curve of a parametric band.
        QPainterPath bell;
        for (int i = 0; i <= 22; ++i) {
            const qreal x = 6 + i;
            // The Gaussian peaks at i = 11, which is x 17: there y = 18 − 11 = 7, where the dot is
            // drawn. At the ends the term is near 0 and y is about 18.
            const qreal y = 18 - 11 * std::exp(-std::pow((i - 11) / 4.2, 2));
            if (i == 0)
                bell.moveTo(x, y + dy);
            else
                bell.lineTo(x, y + dy);
        }
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(bell);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17, 7 + dy), 2, 2);
    }
    p.restore();
    // The legend goes under the icon and, like it, moves down 1 pixel when pressed.
    drawText(p, QRectF(0, 21 + dy, s.width(), 11), graphic ? QStringLiteral("GEQ") : QStringLiteral("PEQ"), 9,
             Weight::Bold, c, Qt::AlignCenter, true, 0.5);
}

// The overview mute key: a 16-pixel body centred in 20 columns so that wider or shorter buttons
// that repeat or clip the picture only meet its transparent margin.
void drawOverviewMute(QPainter &p, const QSize &, bool muted)
{
    // The body spans columns 2 to 18, so the LED and the legend share its centre line near x 10.
    const QRectF body(2, 1, 16, 45);
    if (muted)
        drawGlow(p, body, Colors::ledRed, 3);
    drawFace(p, body, muted ? redFace() : raisedFace(), 3);
    drawLed(p, QPointF(10, 8), 2.4, Colors::ledRed, muted);
    p.save();
    // Turned −90 degrees, the legend reads from bottom to top; its 28 × 14 box is centred on the
    // pivot.
    p.translate(10.5, 29);
    p.rotate(-90);
    drawText(p, QRectF(-14, -7, 28, 14), QStringLiteral("MUTE"), 8, Weight::Bold,
             muted ? QColor(255, 255, 255) : QColor(176, 182, 189), Qt::AlignCenter, true, 0.8);
    p.restore();
}

void drawRouteKey(QPainter &p, const QSize &s, const QColor &input)
{
    const QRectF r(0, 0, s.width(), s.height());
    // All four colours of the face are derived from the input colour alone.
    const Face f{input.lighter(115), input.darker(150), input.darker(420), input.lighter(160)};
    drawFace(p, r, f, 2);
}

// ---- Device list, link indicator --------------------------------------------------------------

void drawDeviceSlot(QPainter &p, const QSize &, bool selected)
{
    // Dark keys: the labels are green, cyan or light blue by the slot's state, and each needs at
    // least 3 : 1 against the key around it. The chosen key is pressed in, lit by its amber ring.
    const QRectF r(0, 0, 79, 34);
    const Face rest{QColor(50, 55, 61), QColor(34, 37, 42), QColor(8, 9, 11), QColor(92, 100, 110)};
    if (selected)
        drawGlow(p, r, Colors::amber, 4);
    drawFace(p, r, selected ? sunkenFace() : rest, 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Faint horizontal lines on every other row from 3 to 29, with antialiasing off so each stays
    // one pixel high.
    for (int y = 3; y < 31; y += 2)
        p.fillRect(QRect(3, y, 73, 1), QColor(255, 255, 255, 6));
    p.restore();
    if (selected) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Colors::amber, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        p.restore();
        // An amber bar on the key's left edge marks the chosen slot in addition to the ring.
        p.fillRect(QRectF(4, 8, 3, 18), Colors::amber);
    }
}

void drawLinkIndicator(QPainter &p, const QSize &s, bool online)
{
    drawWell(p, QRectF(0, 0, s.width(), s.height()), 4, QColor(10, 12, 14));
    // The LED is green and lit when online, red and unlit when offline.
    drawLed(p, QPointF(11, 10), 3.5, online ? Colors::ledGreen : Colors::ledRed, online);
    drawText(p, QRectF(20, 0, s.width() - 24, s.height()), online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"),
             11, Weight::Bold, online ? QColor(150, 245, 165) : QColor(150, 110, 110), Qt::AlignCenter, false, 1);
}

} // namespace

void addButtonSkins(SkinCatalog &c)
{
    const QString b = QStringLiteral(":/buttons/skin/");
    // The plain set and the "1" set are drawn alike.
    for (const QString &suffix : {QString(), QStringLiteral("1")}) {
        c.add(b + "abtn" + suffix + ".png", [](QPainter &p, const QSize &s) { drawViewButton(p, s, KeyState::Normal); });
        c.add(b + "abtnover" + suffix + ".png", [](QPainter &p, const QSize &s) { drawViewButton(p, s, KeyState::Hover); });
        c.add(b + "abtndown" + suffix + ".png", [](QPainter &p, const QSize &s) { drawViewButton(p, s, KeyState::Selected); });
    }
    c.add(b + "aonline.png", [](QPainter &p, const QSize &s) { drawLinkIndicator(p, s, true); });
    c.add(b + "aoutline.png", [](QPainter &p, const QSize &s) { drawLinkIndicator(p, s, false); });
    c.add(b + "leftbutton.png", [](QPainter &p, const QSize &s) { drawDeviceSlot(p, s, false); });
    c.add(b + "leftbutton1.png", [](QPainter &p, const QSize &s) { drawDeviceSlot(p, s, true); });

    // Each picture stem keeps its name; the icon passed decides what is drawn on it.
    addToolKeys(c, "fileopen", iconOverview);
    addToolKeys(c, "setting", iconGear);
    addToolKeys(c, "download", iconChain);
    addToolKeys(c, "savefile", iconCopy);
    addToolKeys(c, "help", iconSerialPort);
    addToolKeys(c, "lock", [](QPainter &p, const QRectF &box, const QColor &col) {
        drawPadlock(p, QRectF(box.left() + 4, box.top() + 1, 14, 19), col);
    });
    // Adds four connect-key pictures: unplugged with no lamp, unplugged with a red lamp, plugged
    // with a green lamp, and a hovered plugged key with no lamp.
    c.add(b + "excel.png", [](QPainter &p, const QSize &s) { drawConnectKey(p, s, ToolState::Normal, false, QColor()); });
    c.add(b + "excel1.png", [](QPainter &p, const QSize &s) { drawConnectKey(p, s, ToolState::Normal, false, Colors::ledRed); });
    c.add(b + "excel2.png", [](QPainter &p, const QSize &s) { drawConnectKey(p, s, ToolState::Normal, true, Colors::ledGreen); });
    c.add(b + "excel3.png", [](QPainter &p, const QSize &s) { drawConnectKey(p, s, ToolState::Hover, true, QColor()); });

    // Adds off and on caps for each stem; all three stems share the same two pictures.
    for (const char *stem : {"ingain", "indelay", "outlimit"}) {
        c.add(b + stem + "off.png", [](QPainter &p, const QSize &s) { drawKeycap(p, s, false); });
        c.add(b + stem + "on.png", [](QPainter &p, const QSize &s) { drawKeycap(p, s, true); });
    }
    // The graphic EQ keys use the "eq" pictures and the parametric EQ keys the "geq" ones.
    c.add(b + "ineqon.png", [](QPainter &p, const QSize &s) { drawEqKey(p, s, false, true); });
    c.add(b + "ineqon1.png", [](QPainter &p, const QSize &s) { drawEqKey(p, s, true, true); });
    c.add(b + "ingeqon.png", [](QPainter &p, const QSize &s) { drawEqKey(p, s, false, false); });
    c.add(b + "ingeqon1.png", [](QPainter &p, const QSize &s) { drawEqKey(p, s, true, false); });
    c.add(b + "inmenudef.png", [](QPainter &p, const QSize &s) { drawOverviewMute(p, s, false); });
    c.add(b + "inmuteon.png", [](QPainter &p, const QSize &s) { drawOverviewMute(p, s, true); });

    // Routing keys take the colour of their input's route line, deepened for the white letter.
    c.add(b + "outa.png", [](QPainter &p, const QSize &s) { drawRouteKey(p, s, QColor(196, 148, 24)); });
    c.add(b + "outb.png", [](QPainter &p, const QSize &s) { drawRouteKey(p, s, QColor(24, 150, 36)); });
    c.add(b + "outc.png", [](QPainter &p, const QSize &s) { drawRouteKey(p, s, QColor(188, 30, 30)); });
    c.add(b + "outd.png", [](QPainter &p, const QSize &s) { drawRouteKey(p, s, QColor(62, 84, 196)); });
}
