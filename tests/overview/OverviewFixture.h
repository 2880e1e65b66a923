#pragma once

#include "ProcessorFixture.h"

// A processor selected and connected, whose request frames land in a recording link. Every
// channel starts unmuted at 0 dB with no delay, unlinked, with nothing routed and no phase
// inverted.
struct OverviewFixture : ProcessorFixture
{
    using ProcessorFixture::ProcessorFixture;

    void route(int input, int output)
    {
        record->routeMatrix[input][output] = 1;
        record->routeMask[output] |= quint8(8 >> input);
    }
};
