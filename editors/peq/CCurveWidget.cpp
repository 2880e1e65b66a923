/*
 * Draws the PEQ response of the current channel and moves its markers, reading every value from
 * the current record on each paint or placement. The constructor sets up the markers and the
 * column limits. paintEvent draws the curve, then the markers from back to front. A press picks
 * the frontmost visible marker under the pointer, and each move turns the pointer into a frequency
 * index and a row sent through the signals; a release ends the drag. drawOrder is shared by
 * painting, hit testing and bringToFront, so its front entry is both drawn last and hit first.
 */
#include "CCurveWidget.h"
#include "ui_CCurveWidget.h"

#include "CurveGeometry.h"
#include "DeviceRecord.h"
#include "EqTables.h"
#include "PeqChannel.h"
#include "PeqResponse.h"
#include "VectorState.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace CurveGeometry;

namespace {

// Both images are decoded once by CHoverPoint's loader and shared by all eleven markers set up
// below.
const QString activeMarkerImage = QStringLiteral(":/graph/skin/HoverPoint_active.png");
const QString normalMarkerImage = QStringLiteral(":/graph/skin/HoverPoint_inactive.png");

// Drag limits as frequency indices: the whole table from 19.7 Hz for bells and crossovers,
// shelves kept to their own side, phase shifters to 35.1 Hz .. 16 kHz.
constexpr int minIndex = crossoverFreqMin;  // 19.7 Hz
// Index of the last table entry, 21.9 kHz; its column is the right limit for bells, high shelves
// and "L".
constexpr int maxIndex = peqFreqCount - 1;  // 21.9 kHz
constexpr int lowShelfMaxIndex = 274;       // 2 kHz
constexpr int highShelfMinIndex = 308;      // 3.85 kHz
constexpr int phaseMinIndex = 65;           // 35.1 Hz
constexpr int phaseMaxIndex = 382;          // 16 kHz

// The numbers that updatePoint and marker() take for "L" and "H", right after the band numbers
// 0..8.
constexpr int lowPassMarker = 9;
constexpr int highPassMarker = 10;

// Column of a table entry, truncated as freqToPixel does: index 238, 1000 Hz, gives 478.
int indexColumn(int index)
{
    return freqToPixel(peqfreqtable[index]);
}

}  // namespace

CCurveWidget::CCurveWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CCurveWidget)
{
    ui->setupUi(this);
    // Hidden until drawResponse finds the shown channel bypassed.
    ui->labelbypass->hide();

    // Band markers start spread at x = 50, 140, ... 770 on row 100 until updateAllPoints places
    // them; only the first nine of the 30 slots get images and a place in drawOrder.
    for (int k = 0; k < bandMarkerCount; ++k)
        setUpMarker(points[k], QString::number(k + 1), 50 + 90 * k);
    setUpMarker(hpPoint, QStringLiteral("H"), 700);
    setUpMarker(lpPoint, QStringLiteral("L"), 200);
    // "H" and "L" start hidden; updateAllPoints shows them only when an output is current.
    hpPoint.visible = false;
    lpPoint.visible = false;
    // A press emits hoverActived and a freely followed drag step emits hoverMoved; these
    // connections route both to this widget's own slots.
    connect(this, &CCurveWidget::hoverMoved, this, &CCurveWidget::hoverPointMoved);
    connect(this, &CCurveWidget::hoverActived, this, &CCurveWidget::hoverPointActived);

    // Drag limits are turned into columns once here; dragBand and dragCrossover compare pointer
    // columns against them.
    xMin = indexColumn(minIndex);
    xMax = indexColumn(maxIndex);
    xLowShelfMax = indexColumn(lowShelfMaxIndex);
    xHighShelfMin = indexColumn(highShelfMinIndex);
    xPhaseMin = indexColumn(phaseMinIndex);
    xPhaseMax = indexColumn(phaseMaxIndex);
    dragY = zeroDbRow;
}

CCurveWidget::~CCurveWidget()
{
    delete ui;
}

void CCurveWidget::setUpMarker(CHoverPoint &marker, const QString &label, int x)
{
    marker.hovered = false;
    marker.setActiveImage(activeMarkerImage);
    marker.setNormalImage(normalMarkerImage);
    marker.label = label;
    marker.labelColor = Qt::white;
    marker.x = x;
    marker.y = 100;
    // Appending keeps setup order: band 1 is at the front, then bands 2..9, "H" and "L".
    drawOrder.append(&marker);
}

// ---- painting ----

void CCurveWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Red, two pixels wide, used both for the flat bypass line and for the response's outline.
    painter.setPen(QPen(QBrush(QColor(255, 0, 0, 255)), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    drawResponse(&painter);
    // Reverse order paints the front entry of drawOrder last, so it sits on top of the others.
    for (auto it = drawOrder.crbegin(); it != drawOrder.crend(); ++it)
        (*it)->draw(painter);
}

void CCurveWidget::drawResponse(QPainter *painter)
{
    const DeviceRecord &record = currentPeqRecord();
    const int channel = currentPeqChannel();
    const bool bypassed = peqBypassed(record, channel);
    ui->labelbypass->setVisible(bypassed);
    // Channels below 4 are inputs and draw a flat 0 dB line when bypassed; a bypassed output still
    // goes through computePeqCurve, with the flag passed on.
    if (bypassed && channel < 4) {
        // An input has nothing but its bands: bypassed, it is flat.
        painter->drawLine(2, zeroDbRow, plotWidth - 1, zeroDbRow);
        return;
    }

    PeqCurveRows rows;
    clearUpperVectorState();
    // Fills one column and row per table entry; coeffs is a member reused on each paint.
    computePeqCurve(record, channel, bypassed, coeffs, rows);
    QPainterPath path;
    path.moveTo(rows.x[0], rows.y[0]);
    for (int i = 0; i < peqFreqCount; ++i)
        path.lineTo(rows.x[i], rows.y[i]);
    painter->drawPath(path);

    // After stroking, the same path is closed down to the plot's bottom and back along column 2,
    // so the fill covers everything below the curve.
    path.lineTo(rows.x.back(), plotHeight);
    path.lineTo(2, plotHeight);
    path.lineTo(2, rows.y[0]);
    // A uniform translucent red over the lower half of the line.
    QColor fill(Qt::red);
    fill.setAlphaF(0.35);
    painter->fillPath(path, fill);
}

// ---- markers ----

int CCurveWidget::bandOf(const CHoverPoint *marker) const
{
    // Compares addresses, so only the nine band slots match; "H", "L" and any other pointer give
    // -1.
    for (int b = 0; b < bandMarkerCount; ++b) {
        if (marker == &points[b])
            return b;
    }
    return -1;
}

const CHoverPoint *CCurveWidget::marker(int which) const
{
    if (which >= 0 && which < bandMarkerCount)
        return &points[which];
    if (which == lowPassMarker)
        return &lpPoint;
    if (which == highPassMarker)
        return &hpPoint;
    return nullptr;
}

const CHoverPoint *CCurveWidget::frontMarker() const
{
    return drawOrder.isEmpty() ? nullptr : drawOrder.front();
}

void CCurveWidget::placeBandMarker(int band)
{
    const PeqBand &data = currentPeqBand(band);
    CHoverPoint &marker = points[band];
    // The stored index is clamped to the table first, so a value past the last entry still places
    // the marker at 21.9 kHz.
    marker.x = freqToPixel(static_cast<float>(peqfreqtable[clampFreqIndex(data.frequency)]));
    // Single precision throughout, so +0.2 dB lands on row 74, not 73.
    marker.y = static_cast<int>(float(zeroDbRow) - float(pixelsPerDb) * peqBandGain(band));
}

void CCurveWidget::placeCrossoverMarker(CHoverPoint &marker, bool highPass)
{
    const DeviceRecord &record = currentPeqRecord();
    // Outputs are channels 4 and up, so output 0 is channel 4; callers reach this only while an
    // output is current.
    const int output = currentPeqChannel() - 4;
    const CrossoverFilter &filter = highPass ? record.highPass[output] : record.lowPass[output];
    marker.x = freqToPixel(static_cast<float>(peqfreqtable[clampCrossoverFreqIndex(filter.frequency)]));
    marker.y = zeroDbRow;
}

QString CCurveWidget::hoverTextOf(const CHoverPoint *marker) const
{
    const int band = bandOf(marker);
    if (band < 0) {
        const DeviceRecord &record = currentPeqRecord();
        const int output = currentPeqChannel() - 4;
        const CrossoverFilter &filter =
            marker == &hpPoint ? record.highPass[output] : record.lowPass[output];
        // Crossover text clamps to 19.7 Hz .. 21.9 kHz and shows the frequency alone.
        return QStringLiteral("Freq:%1Hz\n").arg(freqText(clampCrossoverFreqIndex(filter.frequency)));
    }

    const PeqBand &data = currentPeqBand(band);
    QString text = QStringLiteral("Freq:%1Hz\n").arg(freqText(data.frequency));
    // Bells show gain and width, phase shifters their clamped phase step, and every other type,
    // shelves included, frequency and gain.
    switch (data.type & peqTypeMask) {
    case PeqBell:
        text += QStringLiteral("Gain:%1dB\n").arg(gainText(data.gain));
        text += QStringLiteral("Width:%1").arg(widthText(data.width));
        break;
    case PhaseShifter: {
        const int phase = currentPeqRecord().phaseShift[currentPeqChannel()][band];
        text += QStringLiteral("Phase: ") + QString::number(clampPhaseStep(phase));
        break;
    }
    default:
        text += QStringLiteral("Gain:%1dB\n").arg(gainText(data.gain));
        break;
    }
    return text;
}

void CCurveWidget::updateAllPoints()
{
    // Every band marker is re-placed and its hover text hidden; drawOrder keeps its order.
    for (int b = 0; b < bandMarkerCount; ++b) {
        placeBandMarker(b);
        points[b].hoverText.clear();
        points[b].hovered = false;
    }
    // On inputs the crossover markers are hidden, which also takes them out of hit testing in
    // markerAt.
    if (currentPeqChannel() < 4) {
        hpPoint.visible = false;
        lpPoint.visible = false;
    } else {
        for (CHoverPoint *marker : {&lpPoint, &hpPoint}) {
            placeCrossoverMarker(*marker, marker == &hpPoint);
            marker->hoverText.clear();
            marker->hovered = false;
            marker->visible = true;
        }
    }
    update();
}

void CCurveWidget::updatePoint(int which)
{
    CHoverPoint *marker = nullptr;
    if (which >= 0 && which < bandMarkerCount) {
        marker = &points[which];
        placeBandMarker(which);
    } else if ((which == lowPassMarker || which == highPassMarker) && currentPeqChannel() >= 4) {
        // Inputs have no crossover filters to read.
        marker = which == highPassMarker ? &hpPoint : &lpPoint;
        placeCrossoverMarker(*marker, which == highPassMarker);
    } else {
        // Any other number, or "L"/"H" while an input is shown, changes nothing and skips the
        // repaint.
        return;
    }
    // The hover text is rebuilt from the record, so it shows the value actually stored, not the
    // pointer's.
    marker->hoverText = hoverTextOf(marker);
    marker->hovered = true;
    bringToFront(marker);
    update();
}

void CCurveWidget::bringToFront(CHoverPoint *marker)
{
    // Nothing to do when the list is empty or the marker already leads.
    if (drawOrder.isEmpty() || drawOrder.front() == marker)
        return;
    // The old front marker loses its hover state, so after this only the new front marker shows
    // its text.
    drawOrder.front()->hovered = false;
    // removeOne then prepend moves the marker rather than adding a second entry.
    drawOrder.removeOne(marker);
    marker->hovered = true;
    drawOrder.prepend(marker);
}

void CCurveWidget::hoverPointActived(CHoverPoint *marker)
{
    const int band = bandOf(marker);
    const bool crossover = marker == &hpPoint || marker == &lpPoint;
    // Inputs have no crossover filters to read.
    if (band < 0 && (!crossover || currentPeqChannel() < 4))
        return;
    marker->hoverText = hoverTextOf(marker);
    bringToFront(marker);
    update();
    // btnschanged fires only when a different band is picked; picking a crossover marker leaves
    // lastPickedBand alone, so going back to the same band emits nothing.
    if (band >= 0 && band != lastPickedBand) {
        lastPickedBand = band;
        emit btnschanged(band);
    }
}

void CCurveWidget::hoverPointMoved(CHoverPoint *)
{
    update();
}

// ---- dragging ----

CHoverPoint *CCurveWidget::markerAt(const QPoint &pos) const
{
    // Walks from the front, so where markers overlap, the one painted on top is hit.
    for (CHoverPoint *marker : drawOrder) {
        if (!marker->visible)
            continue;
        // The hit box is centred on the point: with width 20, a marker at (100, 75) is hit from
        // column 90 to 109 and row 65 to 84.
        const int half = marker->height / 2;
        if (QRect(marker->x - half, marker->y - half, marker->width, marker->height).contains(pos))
            return marker;
    }
    return nullptr;
}

void CCurveWidget::mousePressEvent(QMouseEvent *event)
{
    CHoverPoint *marker = markerAt(event->position().toPoint());
    // A press off every marker leaves dragPoint null, so the following moves do nothing.
    if (!marker)
        return;
    dragPoint = marker;
    marker->hovered = true;
    // The same-thread connection runs hoverPointActived at once, bringing the marker to front and
    // possibly emitting btnschanged.
    emit hoverActived(marker);
}

void CCurveWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragPoint)
        return;
    const QPoint pos = event->position().toPoint();
    // The row is kept to 0..225 before it is stored and sent with btnschangevalue.
    dragY = qBound(0, pos.y(), plotHeight);
    const int band = bandOf(dragPoint);
    const bool followed = band >= 0 ? dragBand(band, pos.x())
                                    : dragCrossover(dragPoint == &hpPoint, pos.x());
    // A repaint through hoverMoved follows only when the marker moved freely, not when it stopped
    // at a limit.
    if (followed)
        emit hoverMoved(dragPoint);
}

void CCurveWidget::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing anywhere ends the drag.
    dragPoint = nullptr;
}

bool CCurveWidget::dragBand(int band, int px)
{
    struct Range
    {
        int left, leftIndex, right, rightIndex;
        bool fixedRow;
    };
    Range range{};
    // Picks the type's limits: bells cover 19.7 Hz .. 21.9 kHz, low shelves stop at 2 kHz, high
    // shelves start at 3.85 kHz, phase shifters keep to 35.1 Hz .. 16 kHz.
    switch (currentPeqBand(band).type & peqTypeMask) {
    case PeqBell:
        range = {xMin, minIndex, xMax, maxIndex, false};
        break;
    case LowShelf6:
    case LowShelf12:
        range = {xMin, minIndex, xLowShelfMax, lowShelfMaxIndex, false};
        break;
    case HighShelf6:
    case HighShelf12:
        range = {xHighShelfMin, highShelfMinIndex, xMax, maxIndex, false};
        break;
    case PhaseShifter:
        range = {xPhaseMin, phaseMinIndex, xPhaseMax, phaseMaxIndex, true};
        break;
    default:
        return true;  // an unknown type does not move
    }

    // A phase shifter has no gain: it stays on the 0 dB row.
    const int y = range.fixedRow ? zeroDbRow : dragY;
    CHoverPoint &marker = points[band];
    marker.y = y;
    // At or past a limit the marker is pinned there and the limit's own index is sent instead of
    // one from pixelToFreqIndex: a bell dragged to column 0 reports index 35.
    if (px <= range.left) {
        marker.x = range.left;
        emit btnschangevalue(band, range.leftIndex, y);
        return false;
    }
    if (px >= range.right) {
        marker.x = range.right;
        emit btnschangevalue(band, range.rightIndex, y);
        return false;
    }
    marker.x = px;
    // Between limits the index is the first entry whose column lies right of px; the y sent is the
    // pointer row, not a gain.
    emit btnschangevalue(band, pixelToFreqIndex(px), y);
    return true;
}

bool CCurveWidget::dragCrossover(bool highPass, int px)
{
    // "L" has no left limit and "H" no right one: the page keeps the two in order.
    CHoverPoint &marker = highPass ? hpPoint : lpPoint;
    marker.y = zeroDbRow;
    // Only "H" stops at the left limit, reporting index 35 with side 1.
    if (highPass && px <= xMin) {
        marker.x = xMin;
        emit btnscutchangevalue(1, minIndex);
        return false;
    }
    // Only "L" stops at the right limit, reporting the last index with side 0.
    if (!highPass && px >= xMax) {
        marker.x = xMax;
        emit btnscutchangevalue(0, maxIndex);
        return false;
    }
    marker.x = px;
    emit btnscutchangevalue(highPass ? 1 : 0, pixelToFreqIndex(px));
    return true;
}
