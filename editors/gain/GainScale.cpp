/*
 * Converts between gain positions and decibels, both ways, on the 0.1 dB grid.
 */
#include "GainScale.h"

#include <QtGlobal>
#include <cmath>

namespace GainScale {

float decibels(int position)
{
    return float(position) / 10.0f - 40.0f;
}

int positionOf(double decibels)
{
    // A NaN input yields the 0 dB position, 400.
    if (std::isnan(decibels))
        return zeroDbPosition;
    const double clamped = qBound(minDb, decibels, maxDb);
    return qBound(minPosition, int(std::lround(clamped * 10.0)) + zeroDbPosition, maxPosition);
}

} // namespace GainScale
