#pragma once

#include "EqTables.h"

#include <array>

struct BiquadSection;
struct DeviceRecord;

// The PEQ curve as numbers: at each of the 399 sample frequencies, the plot column and the row
// of the summed response of one channel's nine bands and, on an output, of its high-pass and
// low-pass crossover filters. Each band's and each filter's contribution is truncated to whole
// pixels on its own before the sum, as the processor's tools draw it. Rows are not clamped:
// stacked gains and deep slopes fall outside the plot and are clipped by painting.
struct PeqCurveRows
{
    std::array<int, peqFreqCount> x;
    std::array<int, peqFreqCount> y;
};

// Bit 0 of the channel's bypass flags: the PEQ of the channel is bypassed.
bool peqBypassed(const DeviceRecord &record, int channel);

// bandsFlat leaves the bands out (a bypassed output still shows its crossover filters).
// Every value read from the record is bounded before use.
void computePeqCurve(const DeviceRecord &record, int channel, bool bandsFlat,
                     BiquadSection &coeffs, PeqCurveRows &rows);
