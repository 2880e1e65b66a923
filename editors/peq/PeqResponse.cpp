#include "PeqResponse.h"

#include "CurveGeometry.h"
#include "DeviceRecord.h"
#include "FilterResponse.h"

namespace {

// How the curve draws each crossover slope type (the crossover combo index). The scales, in
// pixels per dB, differ between the sides and the Butterworth windows are asymmetric: both are
// how the processor's tools draw the slopes, so the curve matches what users know.
enum class SlopeFamily { Flat, Bessel, Butterworth, ButterworthStages, Linkwitz };

struct SlopeDrawing
{
    SlopeFamily family;
    quint8 order;              // Butterworth stages: order of the whole filter
    double highPassScale;
    double lowPassScale;
    bool highPassIndexWindow;  // stages: also only within 15 samples above the high-pass corner
    bool lowPassIndexWindow;   // stages: also only within 15 samples below the low-pass corner
};

constexpr SlopeDrawing slopeDrawings[] = {
    {SlopeFamily::Flat, 0, 0, 0, false, false},                 // FLAT THRU
    {SlopeFamily::Bessel, 0, 1.7, 5, false, false},             // Bessel 12
    {SlopeFamily::Butterworth, 0, 3, 3, false, false},          // Butterworth 12
    {SlopeFamily::Linkwitz, 0, 5, 5, false, false},             // Linkwitz-Riley 12
    {SlopeFamily::Bessel, 0, 3, 10, false, false},              // Bessel 24
    {SlopeFamily::ButterworthStages, 4, 4, 4, false, false},    // Butterworth 24
    {SlopeFamily::Linkwitz, 0, 8, 10, false, false},            // Linkwitz-Riley 24
    {SlopeFamily::Bessel, 0, 4.7, 15, false, false},            // Bessel 36
    {SlopeFamily::ButterworthStages, 6, 5, 5, true, true},      // Butterworth 36
    {SlopeFamily::Linkwitz, 0, 11, 15, false, false},           // Linkwitz-Riley 36
    {SlopeFamily::Bessel, 0, 6, 20, false, false},              // Bessel 48
    {SlopeFamily::ButterworthStages, 8, 6, 6, false, true},     // Butterworth 48
    {SlopeFamily::Linkwitz, 0, 14, 20, false, false},           // Linkwitz-Riley 48
};
constexpr int slopeTypeCount = int(sizeof slopeDrawings / sizeof slopeDrawings[0]);

// Stages of an order-n Butterworth filter are summed in this order (the first n / 2).
constexpr quint8 stageOrder[] = {1, 0, 2, 3};
constexpr int crossoverIndexWindow = 15;

struct CrossoverSide
{
    bool highPass;
    quint8 type;
    float fc;
    int fcIndex;  // first sample at or above fc
};

CrossoverSide crossoverSide(const CrossoverFilter &filter, bool highPass)
{
    const float fc = static_cast<float>(peqfreqtable[clampCrossoverFreqIndex(filter.frequency)]);
    return {highPass, filter.type, fc, freqTableIndex(fc)};
}

bool inStageWindow(const SlopeDrawing &d, const CrossoverSide &side, float f, int i)
{
    // The stage sum is drawn only near the corner, within an octave on the stop side.
    if (side.highPass)
        return f <= 2 * side.fc && (!d.highPassIndexWindow || i < side.fcIndex + crossoverIndexWindow);
    return f >= side.fc / 2 && (!d.lowPassIndexWindow || i > side.fcIndex - crossoverIndexWindow);
}

double singleSectionResponse(BiquadSection &s, SlopeFamily family, const CrossoverSide &side, float f)
{
    switch (family) {
    case SlopeFamily::Bessel:
        return side.highPass ? s.besselHighPassResponse48k(side.fc, f) : s.besselLowPassResponse48k(side.fc, f);
    case SlopeFamily::Butterworth:
        return side.highPass ? s.butterworthHighPassResponse48k(side.fc, f)
                             : s.butterworthLowPassResponse48k(side.fc, f);
    case SlopeFamily::Linkwitz:
        return side.highPass ? s.linkwitzHighPassResponse96k(side.fc, f)
                             : s.linkwitzLowPassResponse96k(side.fc, f);
    default:
        return 0;
    }
}

// Moves every sample down by the filter's response, in whole pixels. One filter (or one stage)
// is read at every sample in a row, so its section is designed once.
void addCrossoverRows(BiquadSection &s, const CrossoverSide &side, PeqCurveRows &rows)
{
    if (side.type == 0 || side.type >= slopeTypeCount)
        return;
    const SlopeDrawing &d = slopeDrawings[side.type];
    const double scale = side.highPass ? d.highPassScale : d.lowPassScale;

    if (d.family != SlopeFamily::ButterworthStages) {
        for (int i = 0; i < peqFreqCount; ++i) {
            const double response = singleSectionResponse(s, d.family, side, float(peqfreqtable[i]));
            rows.y[i] += static_cast<int>(-scale * response);
        }
        return;
    }

    // The stages are summed in their fixed order, and the sum is scaled once.
    std::array<double, peqFreqCount> sum{};
    for (int stage = 0; stage < d.order / 2; ++stage) {
        const quint8 k = stageOrder[stage];
        for (int i = 0; i < peqFreqCount; ++i) {
            const float f = float(peqfreqtable[i]);
            if (!inStageWindow(d, side, f, i))
                continue;
            sum[i] += side.highPass ? s.butterworthHighPassStageResponse48k(side.fc, f, d.order, k)
                                    : s.butterworthLowPassStageResponse48k(side.fc, f, d.order, k);
        }
    }
    for (int i = 0; i < peqFreqCount; ++i) {
        if (inStageWindow(d, side, float(peqfreqtable[i]), i))
            rows.y[i] += static_cast<int>(-scale * sum[i]);
    }
}

}  // namespace

bool peqBypassed(const DeviceRecord &record, int channel)
{
    return record.bypassFlags[channel] & 0x01;
}

void computePeqCurve(const DeviceRecord &record, int channel, bool bandsFlat,
                     BiquadSection &coeffs, PeqCurveRows &rows)
{
    for (int i = 0; i < peqFreqCount; ++i) {
        rows.x[i] = CurveGeometry::freqToPixel(peqfreqtable[i]);
        rows.y[i] = CurveGeometry::zeroDbRow;
    }

    // Each band's and each filter's term is a whole number of pixels, so the terms can be added
    // one filter at a time: each section is then designed once, not at every sample.
    for (const PeqBand &band : record.peqBands[channel]) {
        const bool bypassed = band.type & peqBypassBit;
        const float gain = bandsFlat || bypassed ? 0.0f : gainStepToDb(clampGainStep(band.gain));
        // A band at 0 dB adds exactly nothing: its section's numerator equals its denominator.
        if (gain == 0.0f)
            continue;
        const int type = band.type & peqTypeMask;
        const bool lowShelf = type == LowShelf6 || type == LowShelf12;
        const bool highShelf = type == HighShelf6 || type == HighShelf12;
        const float fc = static_cast<float>(peqfreqtable[clampFreqIndex(band.frequency)]);
        const float q = peqTypeQ(band.type, band.width);
        const int fcIndex = freqTableIndex(fc);
        // A shelf is flat on its shelf side, at the bell's gain at its own centre.
        const double shelfGain = coeffs.peakResponse96k(fc, gain, 3.0f, fc);
        for (int i = 0; i < peqFreqCount; ++i) {
            const bool flatSide = (lowShelf && i <= fcIndex) || (highShelf && i >= fcIndex);
            const double response = flatSide ? shelfGain
                                             : coeffs.peakResponse96k(fc, gain, q, float(peqfreqtable[i]));
            rows.y[i] -= static_cast<int>(CurveGeometry::pixelsPerDb * response);
        }
    }

    if (channel >= 4) {
        addCrossoverRows(coeffs, crossoverSide(record.highPass[channel - 4], true), rows);
        addCrossoverRows(coeffs, crossoverSide(record.lowPass[channel - 4], false), rows);
    }
}
