/*
 * Maps frequencies to plot columns on a log scale, using a single-precision span computed once.
 */
#include "CurveGeometry.h"

#include <cmath>

namespace CurveGeometry {

float logSpan()
{
    static const float span = static_cast<float>(std::log(2190.0));
    return span;
}

int freqToPixel(double hz)
{
    return static_cast<int>(logSpanPixels * std::log(hz / 10.0) / logSpan());
}

}  // namespace CurveGeometry
