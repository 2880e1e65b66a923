/*
 * Builds the controls several skin groups share from the SkinKit primitives: keys pick a Face
 * preset by state, arrow keys add a centred triangle, and fader parts, padlock and lock veil are
 * painted from fixed offsets and proportions of their box. keyPicture, lcdPicture and
 * arrowKeyPicture wrap a drawing in a SkinDrawer capturing its arguments by value, so a catalog
 * entry can paint it later at the size the resource list gives.
 */
#include "SkinParts.h"

#include <QLinearGradient>
#include <QPainterPath>

using namespace SkinKit;

namespace SkinParts {

void drawKey(QPainter &p, const QRectF &r, KeyState state, qreal radius)
{
    // The state only picks the Face preset: Normal raised, Hover lighter, Pressed sunken, Selected
    // amber; size and shape come from r and radius.
    switch (state) {
    case KeyState::Normal:
        drawFace(p, r, raisedFace(), radius);
        break;
    case KeyState::Hover:
        drawFace(p, r, hoverFace(), radius);
        break;
    case KeyState::Pressed:
        drawFace(p, r, sunkenFace(), radius);
        break;
    case KeyState::Selected:
        drawFace(p, r, amberFace(), radius);
        break;
    }
}

void drawTriangle(QPainter &p, const QRectF &box, Arrow arrow, const QColor &colour)
{
    // Each case lists the tip and the two base corners of a triangle filling box.
    QPolygonF t;
    switch (arrow) {
    case Arrow::Up:
        t << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
        break;
    case Arrow::Down:
        t << box.topLeft() << box.topRight() << QPointF(box.center().x(), box.bottom());
        break;
    case Arrow::Left:
        t << QPointF(box.left(), box.center().y()) << box.topRight() << box.bottomRight();
        break;
    case Arrow::Right:
        t << box.topLeft() << QPointF(box.right(), box.center().y()) << box.bottomLeft();
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    // A copy shifted one pixel down in translucent black goes first, so the triangle looks
    // engraved.
    p.drawPolygon(t.translated(0, 1));
    p.setBrush(colour);
    p.drawPolygon(t);
    p.restore();
}

void drawArrowKey(QPainter &p, const QSize &size, Arrow arrow, bool pressed)
{
    const QRectF r(0, 0, size.width(), size.height());
    drawKey(p, r, pressed ? KeyState::Pressed : KeyState::Normal, 3);
    const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    const qreal w = vertical ? 8 : 5;
    const qreal h = vertical ? 5 : 8;
    // The box is 8 by 5 for up and down and 5 by 8 for left and right, centred in the key and sunk
    // half a pixel when pressed; a 16 by 12 Up key puts it at (4, 3.5).
    const QRectF box(r.center().x() - w / 2, r.center().y() - h / 2 + (pressed ? 0.5 : 0), w, h);
    drawTriangle(p, box, arrow, pressed ? Colors::amber : Colors::label);
}

void drawFaderCap(QPainter &p, const QSize &size, bool held)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    // Drop shadow on the track below the cap.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow starts one pixel right and two down of r, and the body stops one pixel short at
    // the right and two at the bottom, so the shadow shows along those sides.
    p.drawRoundedRect(r.adjusted(1, 2, 0, 0), 3, 3);

    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, QColor(96, 102, 110));
    body.setColorAt(0.45, QColor(58, 62, 68));
    body.setColorAt(0.55, QColor(44, 47, 52));
    body.setColorAt(1, QColor(78, 83, 90));
    p.setPen(QPen(QColor(6, 7, 8), 1));
    p.setBrush(body);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -2), 3, 3);

    // Grip ridges above and below the centre line.
    const qreal left = r.left() + 3;
    const qreal right = r.right() - 4;
    const qreal mid = (r.top() + r.bottom() - 2) / 2;
    // Ridges step outward 3 pixels at a time from 5 pixels off mid, the body's centre, and stop 4
    // short of the top; a 20 by 40 cap has mid 19 and ridges at 14 and 24, 11 and 27, 8 and 30, 5
    // and 33.
    for (qreal dy = 5; dy <= mid - r.top() - 4; dy += 3) {
        for (const qreal y : {mid - dy, mid + dy}) {
            p.setPen(QPen(QColor(20, 22, 25), 1));
            p.drawLine(QPointF(left, y), QPointF(right, y));
            p.setPen(QPen(QColor(120, 127, 136, 150), 1));
            p.drawLine(QPointF(left, y + 1), QPointF(right, y + 1));
        }
    }
    const QColor line = held ? Colors::amber : QColor(238, 240, 242);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 160));
    // The 3-pixel black band under the 2-pixel centre line outlines it by half a pixel above and
    // below.
    p.drawRect(QRectF(r.left() + 1.5, mid - 1, r.width() - 4, 3));
    p.setBrush(line);
    p.drawRect(QRectF(r.left() + 1.5, mid - 0.5, r.width() - 4, 2));
    p.restore();
}

void drawFaderTrack(QPainter &p, const QSize &size, const QList<qreal> &minorTicks,
                    const QList<qreal> &majorTicks)
{
    p.save();
    const qreal cx = size.width() / 2.0;
    // Ticks on both sides of the slot.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const qreal y : minorTicks) {
        p.setPen(QColor(96, 103, 111));
        p.drawLine(QPointF(cx - 9, y), QPointF(cx - 6, y));
        p.drawLine(QPointF(cx + 5, y), QPointF(cx + 8, y));
    }
    for (const qreal y : majorTicks) {
        p.setPen(QColor(160, 167, 175));
        p.drawLine(QPointF(cx - 11, y), QPointF(cx - 6, y));
        p.drawLine(QPointF(cx + 5, y), QPointF(cx + 10, y));
    }
    // The slot runs the whole height so that any groove length shows a complete track.
    drawWell(p, QRectF(cx - 3, 0, 6, size.height()), 2, QColor(6, 7, 8));
    p.restore();
}

SkinDrawer keyPicture(KeyState state, qreal radius)
{
    // state and radius are captured by value, so the returned drawer outlives this call.
    return [state, radius](QPainter &p, const QSize &s) { drawKey(p, QRectF(QPointF(0, 0), s), state, radius); };
}

SkinDrawer lcdPicture()
{
    return [](QPainter &p, const QSize &s) { drawLcd(p, QRect(QPoint(0, 0), s)); };
}

SkinDrawer arrowKeyPicture(Arrow arrow, bool pressed)
{
    return [arrow, pressed](QPainter &p, const QSize &s) { drawArrowKey(p, s, arrow, pressed); };
}

void drawPadlock(QPainter &p, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal w = box.width();
    const qreal h = box.height();
    const QRectF body(box.left(), box.top() + h * 0.45, w, h * 0.55);
    const qreal sw = w * 0.62;
    const QRectF shackle(box.center().x() - sw / 2, box.top() + w * 0.06, sw, h * 0.75);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, qMax<qreal>(1.5, w * 0.14), Qt::SolidLine, Qt::FlatCap));
    QPainterPath arc;
    // The legs start one pixel inside the body's top, so the body, filled afterwards, covers their
    // flat ends.
    arc.moveTo(shackle.left(), body.top() + 1);
    arc.lineTo(shackle.left(), shackle.top() + sw / 2);
    arc.arcTo(QRectF(shackle.left(), shackle.top(), sw, sw), 180, -180);
    arc.lineTo(shackle.right(), body.top() + 1);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(body, w * 0.12, w * 0.12);
    // Keyhole.
    p.setBrush(QColor(0, 0, 0, 170));
    // The keyhole is a round hole 42 percent down the body with a slot hanging below it, in
    // translucent black.
    const QPointF k(body.center().x(), body.top() + body.height() * 0.42);
    p.drawEllipse(k, w * 0.09, w * 0.09);
    p.drawRect(QRectF(k.x() - w * 0.04, k.y(), w * 0.08, body.height() * 0.3));
    p.restore();
}

void fillEditorBackdrop(QPainter &p, const QSize &size)
{
    fillGrain(p, QRect(QPoint(0, 0), size), QColor(25, 28, 32), 2, 37);
}

void drawLockVeil(QPainter &p, const QSize &size, int alpha, const QPointF &centre)
{
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(8, 9, 11, alpha));
    // Fine diagonal hatching tells a locked area from a merely dark one.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(255, 255, 255, 10));
    // Lines rise at 45 degrees every 8 pixels; starting at minus the height lets lines entering
    // from the left edge cover the lower-left corner.
    for (int x = -size.height(); x < size.width(); x += 8)
        p.drawLine(x, size.height(), x + size.height(), 0);

    // The badge is 220 by 68, centred on centre, with the padlock at its left and the word to its
    // right.
    const QRectF badge(centre.x() - 110, centre.y() - 34, 220, 68);
    drawGlow(p, badge, QColor(0, 0, 0), 10);
    drawFace(p, badge, {QColor(44, 48, 54), QColor(26, 29, 33), QColor(4, 4, 5), QColor(90, 96, 104)}, 10);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Colors::amber, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(badge.adjusted(4, 4, -4, -4), 7, 7);
    drawPadlock(p, QRectF(badge.left() + 24, badge.top() + 15, 30, 38), Colors::amber);
    drawText(p, QRectF(badge.left() + 66, badge.top(), 140, badge.height()), QStringLiteral("LOCKED"), 24,
             Weight::Bold, QColor(236, 238, 240), Qt::AlignLeft | Qt::AlignVCenter, true, 2);
    p.restore();
}

} // namespace SkinParts
