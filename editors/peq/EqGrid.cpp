/*
 * Paints the EQ graph grid in frame coordinates. drawGraphFrame fills a black box, draws the 5 dB
 * rows and minor frequency lines with one pen, then draws the major lines over them with a
 * brighter one.
 */
#include "EqGrid.h"

#include "CurveGeometry.h"

#include <QPainter>

using namespace CurveGeometry;

namespace {

constexpr int gridTop = plotTop;                            // +15 dB
constexpr int gridBottom = plotTop + plotHeight;            // -30 dB
constexpr int gridRight = plotLeft + plotWidth;             // right border
constexpr int zeroDbFrameRow = plotTop + zeroDbRow;         // 0 dB
// 25 rows per 5 dB: from row 13 the rows fall on 13, 38, ... 238, and the 0 dB row 88 is among
// them.
constexpr int rowsPer5Db = 5 * pixelsPerDb;

void drawFreqLine(QPainter &painter, double hz)
{
    // Offsets the plot column into the frame: 1 kHz, plot column 478, lands on frame column 508.
    const int x = plotLeft + freqToPixel(hz);
    painter.drawLine(x, gridTop, x, gridBottom);
}

}  // namespace

void drawGraphFrame(QPainter &painter)
{
    const auto pen = [](const QColor &color) {
        return QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen(Qt::black));
    painter.setBrush(Qt::black);
    // An outlined rectangle covers one pixel more than its size: this one ends on 849 x 254.
    painter.drawRect(10, 5, 839, 249);
    painter.setPen(pen(QColor(38, 68, 79)));
    drawGridRows(painter);
    drawMinorFreqLines(painter);
    // Major lines come last, so they overwrite the minor 100 Hz, 1 kHz and 10 kHz lines and the
    // grid rows they cover.
    painter.setPen(pen(majorGridColor()));
    drawMajorGridLines(painter);
}

QColor majorGridColor()
{
    return QColor(QStringLiteral("#90C7E5"));
}

void drawGridRows(QPainter &painter)
{
    for (int y = gridTop; y <= gridBottom; y += rowsPer5Db)
        painter.drawLine(plotLeft, y, gridRight, y);
}

void drawMinorFreqLines(QPainter &painter)
{
    drawFreqLine(painter, 10.0);
    // decade takes 10, 100 and 1000, giving lines at 20..100, 200..1000 and 2000..10000 Hz.
    for (double decade = 10.0; decade <= 1000.0; decade *= 10.0) {
        for (int step = 2; step <= 10; ++step)
            drawFreqLine(painter, decade * step);
    }
    drawFreqLine(painter, 20000.0);
    drawFreqLine(painter, 21900.0);
}

void drawMajorGridLines(QPainter &painter)
{
    painter.drawLine(plotLeft, gridTop, gridRight, gridTop);
    painter.drawLine(plotLeft, zeroDbFrameRow, gridRight, zeroDbFrameRow);
    painter.drawLine(plotLeft, gridBottom, gridRight, gridBottom);
    painter.drawLine(plotLeft, gridTop, plotLeft, gridBottom);
    drawFreqLine(painter, 100.0);
    drawFreqLine(painter, 1000.0);
    drawFreqLine(painter, 10000.0);
    painter.drawLine(gridRight, gridTop, gridRight, gridBottom);
}
