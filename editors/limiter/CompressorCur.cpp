/*
 * Draws a limiter transfer curve and lets the user drag its threshold and ratio handles. Setters
 * clamp and skip repainting when nothing changed. A press picks a handle, each move turns the
 * pointer into a threshold or ratio index through the LimiterScale helpers, records lastHandle and
 * emits updateholdvalues, and a release drops the handle. Painting renders into an off-screen
 * image that is then copied to the widget.
 */
#include "CompressorCur.h"

#include "LimiterScale.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace LimiterScale;

namespace {

constexpr int handleReach = 5;  // a press this close to a handle's centre grabs it
constexpr int handleSize = 8;

QPen linePen(const QColor &color, qreal width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A square test, not a circle: the pointer must lie within 5 pixels on both axes, an 11 by 11 box.
bool near(const QPoint &pointer, const QPoint &centre)
{
    return qAbs(pointer.x() - centre.x()) <= handleReach
        && qAbs(pointer.y() - centre.y()) <= handleReach;
}

} // namespace

CompressorCur::CompressorCur(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CompressorCur"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
}

void CompressorCur::setThresholdDb(float db)
{
    // Exact float comparison; an equal value schedules no repaint.
    if (db == m_thresholdDb)
        return;
    m_thresholdDb = db;
    update();
}

// Changes only where the next drag may go: the current threshold is not clamped and nothing is
// repainted.
void CompressorCur::setThresholdLimits(float minDb, float maxDb)
{
    m_minThreshold = minDb;
    m_maxThreshold = maxDb;
}

void CompressorCur::setRatioIndex(int index)
{
    // Clamped before the comparison, so e.g. -3 becomes 0 and repaints only if the index was not
    // already 0.
    index = qBound(0, index, ratioMax);
    if (index == m_ratioIndex)
        return;
    m_ratioIndex = index;
    update();
}

void CompressorCur::setKnee(int knee)
{
    knee = qBound(0, knee, kneeMax);
    if (knee == m_knee)
        return;
    m_knee = knee;
    update();
}

void CompressorCur::setRatioHandleOn(bool on)
{
    if (on == m_ratioHandleOn)
        return;
    m_ratioHandleOn = on;
    update();
}

// Read and clear: a second call returns NoHandle until another drag sets a value.
int CompressorCur::takeLastHandle()
{
    const int handle = m_lastHandle;
    m_lastHandle = NoHandle;
    return handle;
}

void CompressorCur::setDragHandle(int handle)
{
    if (handle == m_dragHandle)
        return;
    m_dragHandle = handle;
    update();  // the grabbed handle turns green
}

void CompressorCur::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pointer = event->position().toPoint();
    const CurvePoints points = curvePoints(m_thresholdDb, m_ratioIndex, m_ratioHandleOn);
    // A press near neither handle keeps the current drag handle, which is NoHandle after a
    // release.
    int handle = m_dragHandle;
    if (near(pointer, points.threshold))
        handle = ThresholdHandle;
    // The ratio handle wins where both lie under the pointer (threshold at +20 dB).
    if (m_ratioHandleOn && near(pointer, points.ratio))
        handle = RatioHandle;
    setDragHandle(handle);
}

void CompressorCur::mouseReleaseEvent(QMouseEvent *)
{
    setDragHandle(NoHandle);
}

void CompressorCur::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a grabbed handle are ignored.
    if (m_dragHandle == NoHandle)
        return;
    const QPoint point = constrainDragPoint(event->position().toPoint());
    if (m_dragHandle == ThresholdHandle) {
        setThresholdDb(thresholdForDrag(point.y(), m_minThreshold, m_maxThreshold));
        m_lastHandle = ThresholdHandle;
    } else if (m_dragHandle == RatioHandle && m_ratioHandleOn) {
        setRatioIndex(ratioIndexForDrag(m_thresholdDb, point.y()));
        m_lastHandle = RatioHandle;
    }
    // Emitted on every move of a drag, even when the value did not change.
    emit updateholdvalues();
}

void CompressorCur::paintEvent(QPaintEvent *)
{
    // Created once at curveSize square; later resizes of the widget do not change it.
    if (m_image.isNull())
        m_image = QImage(curveSize, curveSize, QImage::Format_ARGB32);
    m_image.fill(Qt::transparent);
    {
        QPainter painter(&m_image);
        drawCurve(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void CompressorCur::drawCurve(QPainter &painter)
{
    const QPen gridPen = linePen(QColor(150, 150, 150, 150), 1.0);
    painter.setPen(gridPen);
    painter.drawLine(0, curveTop, 0, curveSize);
    painter.drawLine(0, curveSize, curveRight, curveSize);
    painter.drawLine(curveRight, curveSize, curveRight, curveTop);
    painter.drawLine(curveRight, curveTop, 0, curveTop);
    for (int x = 45; x <= curveRight; x += 45)
        painter.drawLine(x, curveTop, x, curveSize);
    for (int y = curveTop; y < curveSize; y += 45)
        painter.drawLine(0, y, curveRight, y);

    painter.setRenderHint(QPainter::Antialiasing);
    const CurvePoints points = curvePoints(m_thresholdDb, m_ratioIndex, m_ratioHandleOn);
    const QPoint origin(0, curveSize);
    const QPoint &t = points.threshold;
    const QPoint &r = points.ratio;

    // Knee 0 is off; 1 is the hard knee; 2..6 soften it less and less, their control point
    // nearing the threshold point.
    painter.setPen(linePen(Qt::green, 2.0));
    if (m_knee == 1) {
        painter.drawLine(origin, t);
        painter.drawLine(t, r);
    } else if (m_knee >= 2) {
        // The control point lies kneeMax - knee pixels above the threshold point, so at kneeMax
        // both coincide; knee 0 draws no line at all.
        const QPoint control(t.x(), t.y() - (kneeMax - m_knee));
        QPainterPath path(origin);
        path.cubicTo(control, control, r);
        painter.drawPath(path);
    }

    const QPen grabbed = linePen(Qt::green, 1.0);
    const QPen idle = linePen(Qt::red, 1.0);
    painter.setBrush(Qt::NoBrush);
    // The threshold handle is always drawn; the ratio handle only while it is on.
    painter.setPen(m_dragHandle == ThresholdHandle ? grabbed : idle);
    painter.drawRect(t.x() - handleSize / 2, t.y() - handleSize / 2, handleSize, handleSize);
    if (m_ratioHandleOn) {
        painter.setPen(m_dragHandle == RatioHandle ? grabbed : idle);
        painter.drawRect(r.x() - handleSize / 2, r.y() - handleSize / 2, handleSize, handleSize);
    }

    // A faint veil under the hard-knee characteristic, whatever the knee.
    QLinearGradient veil(0, 0, 300, 300);
    QColor white(Qt::white);
    white.setAlphaF(0.15f);
    veil.setColorAt(0, white);
    painter.setPen(gridPen);
    painter.setBrush(veil);
    // Always the hard-knee outline (origin, threshold, ratio, bottom right), whatever the knee
    // setting.
    const QPoint area[] = {origin, t, r, QPoint(curveRight, curveSize)};
    painter.drawPolygon(area, 4, Qt::WindingFill);
}
