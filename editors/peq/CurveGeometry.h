#pragma once

// Pixel geometry shared by the PEQ and GEQ graphs.
//
// Both curves are drawn in an 810 x 225 plot area. Along x, 800 pixels span 10 Hz .. 21.9 kHz on
// a log scale; along y, 5 pixels make one dB with 0 dB on row 75. The graph frames place the plot
// area at (30, 13) of their 860 x 260 surface.

namespace CurveGeometry {

constexpr int plotLeft = 30;     // frame column of plot x = 0
constexpr int plotTop = 13;      // frame row of plot y = 0
constexpr int plotWidth = 810;
constexpr int plotHeight = 225;
constexpr int zeroDbRow = 75;
constexpr int pixelsPerDb = 5;
constexpr int logSpanPixels = 800;  // pixels from 10 Hz to 21.9 kHz

// ln(21900 / 10), held in single precision as the processor's tools do; the columns depend on
// this rounding.
float logSpan();

// Plot column of a frequency in Hz: trunc(800 * ln(hz / 10) / logSpan()), computed in double
// precision and truncated toward zero. 10 Hz -> 0, 1 kHz -> 478, 21.9 kHz -> 800.
int freqToPixel(double hz);

}  // namespace CurveGeometry
