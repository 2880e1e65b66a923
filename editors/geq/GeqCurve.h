#pragma once

#include "GeqBands.h"

#include <QList>
#include <QPoint>

// The summed response of a channel's 31 bands as the curve widget draws it, in the curve's
// own pixels (810 x 225, 0 dB on row 75, 5 pixels a dB). No widgets here.
namespace GeqCurve {

constexpr double bandQ = 4.3;

// Column of a band's centre: 20 Hz at 72, 20480 Hz at 793.
int bandColumn(int band);

// One point per frequency step (399, 10 Hz at column 0 to 21.9 kHz at column 800). Each band is
// a 96 kHz peaking section at its centre with Q 4.3; a band's share at a point is truncated to
// whole pixels on its own before the shares are summed, so a band under 0.2 dB adds nothing.
// Rows are not clamped: the painter clips what leaves the widget.
QList<QPoint> responsePoints(const double (&gainDb)[GeqBands::bandCount]);

// Where the marker of a band at a gain stands: 3 right of the band's column, 80 at 0 dB and
// 5 pixels a dB up from there.
QPoint markerPoint(int band, double gainDb);

} // namespace GeqCurve
