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

double stagesResponse(BiquadSection &s, bool highPass, quint8 order, float fc, float f)
{
    double sum = 0;
    for (int i = 0; i < order / 2; ++i) {
        sum += highPass ? s.butterworthHighPassStageResponse48k(fc, f, order, stageOrder[i])
                        : s.butterworthLowPassStageResponse48k(fc, f, order, stageOrder[i]);
    }
    return sum;
}

// Whole pixels the filter moves sample i (at frequency f) down.
int crossoverRows(BiquadSection &s, const CrossoverSide &side, float f, int i)
{
    if (side.type == 0 || side.type >= slopeTypeCount)
        return 0;
    const SlopeDrawing &d = slopeDrawings[side.type];
    double response = 0;
    switch (d.family) {
    case SlopeFamily::Flat:
        return 0;
    case SlopeFamily::Bessel:
        response = side.highPass ? s.besselHighPassResponse48k(side.fc, f)
                                 : s.besselLowPassResponse48k(side.fc, f);
        break;
    case SlopeFamily::Butterworth:
        response = side.highPass ? s.butterworthHighPassResponse48k(side.fc, f)
                                 : s.butterworthLowPassResponse48k(side.fc, f);
        break;
    case SlopeFamily::Linkwitz:
        response = side.highPass ? s.linkwitzHighPassResponse96k(side.fc, f)
                                 : s.linkwitzLowPassResponse96k(side.fc, f);
        break;
    case SlopeFamily::ButterworthStages:
        // The stage sum is drawn only near the corner, within an octave on the stop side.
        if (side.highPass) {
            if (f > 2 * side.fc || (d.highPassIndexWindow && i >= side.fcIndex + crossoverIndexWindow))
                return 0;
        } else {
            if (f < side.fc / 2 || (d.lowPassIndexWindow && i <= side.fcIndex - crossoverIndexWindow))
                return 0;
        }
        response = stagesResponse(s, side.highPass, d.order, side.fc, f);
        break;
    }
    const double scale = side.highPass ? d.highPassScale : d.lowPassScale;
    return static_cast<int>(-scale * response);
}

struct BandDrawing
{
    float fc;
    float q;
    float gain;
    bool lowShelf;
    bool highShelf;
    int fcIndex;
    double shelfGain;  // the bell at its own centre: a shelf's flat side
};

}  // namespace

bool peqBypassed(const DeviceRecord &record, int channel)
{
    return record.bypassFlags[channel] & 0x01;
}

void computePeqCurve(const DeviceRecord &record, int channel, bool bandsFlat,
                     BiquadSection &coeffs, PeqCurveRows &rows)
{
    // A band at 0 dB adds exactly nothing (its section's numerator equals its denominator), so
    // only the bands with a gain are evaluated.
    BandDrawing bands[DeviceRecord::peqBandCount];
    int bandCount = 0;
    for (const PeqBand &band : record.peqBands[channel]) {
        const bool bypassed = band.type & peqBypassBit;
        const float gain = bandsFlat || bypassed ? 0.0f : gainStepToDb(clampGainStep(band.gain));
        if (gain == 0.0f)
            continue;
        const int type = band.type & peqTypeMask;
        BandDrawing &d = bands[bandCount++];
        d.fc = static_cast<float>(peqfreqtable[clampFreqIndex(band.frequency)]);
        d.q = peqTypeQ(band.type, band.width);
        d.gain = gain;
        d.lowShelf = type == LowShelf6 || type == LowShelf12;
        d.highShelf = type == HighShelf6 || type == HighShelf12;
        d.fcIndex = freqTableIndex(d.fc);
        d.shelfGain = coeffs.peakResponse96k(d.fc, d.gain, 3.0f, d.fc);
    }

    const bool output = channel >= 4;
    CrossoverSide highPass{}, lowPass{};
    if (output) {
        highPass = crossoverSide(record.highPass[channel - 4], true);
        lowPass = crossoverSide(record.lowPass[channel - 4], false);
    }

    for (int i = 0; i < peqFreqCount; ++i) {
        const double f = peqfreqtable[i];
        const float fs = static_cast<float>(f);
        int y = CurveGeometry::zeroDbRow;
        for (int b = 0; b < bandCount; ++b) {
            const BandDrawing &d = bands[b];
            const bool flatSide = (d.lowShelf && i <= d.fcIndex) || (d.highShelf && i >= d.fcIndex);
            const double response = flatSide ? d.shelfGain : coeffs.peakResponse96k(d.fc, d.gain, d.q, fs);
            y -= static_cast<int>(CurveGeometry::pixelsPerDb * response);
        }
        if (output)
            y += crossoverRows(coeffs, highPass, fs, i) + crossoverRows(coeffs, lowPass, fs, i);
        rows.x[i] = CurveGeometry::freqToPixel(f);
        rows.y[i] = y;
    }
}
