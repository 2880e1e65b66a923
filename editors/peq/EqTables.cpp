/*
 * Holds the PEQ lookup tables and the small conversions between stored indexes, dB values, text
 * and plot columns. Stored frequency, width, gain and phase values are clamped into their ranges
 * before lookup or display. pixelToFreqIndex and freqTableIndex search the frequency table
 * linearly and give peqFreqCount when nothing matches.
 */
#include "EqTables.h"

#include "CurveGeometry.h"

#include <QtGlobal>
#include <cmath>

// Frequencies in Hz, ascending: index 0 is 10 Hz, 238 is 1 kHz and 398 is 21.9 kHz, 399 entries in
// all.
const double peqfreqtable[peqFreqCount] = {
    10, 10.2, 10.4, 10.6, 10.8, 11, 11.3, 11.5, 11.7, 11.9,
    12.2, 12.4, 12.6, 12.9, 13.1, 13.4, 13.7, 13.9, 14.2, 14.5,
    14.7, 15, 15.3, 15.6, 15.9, 16.2, 16.6, 16.9, 17.2, 17.5,
    17.9, 18.2, 18.6, 18.9, 19.3, 19.7, 20.1, 20.5, 20.9, 21.3,
    21.7, 22.1, 22.5, 23, 23.4, 23.9, 24.3, 24.8, 25.3, 25.8,
    26.3, 26.8, 27.3, 27.8, 28.4, 28.9, 29.5, 30.1, 30.7, 31.3,
    31.9, 32.5, 33.1, 33.8, 34.4, 35.1, 35.8, 36.5, 37.2, 37.9,
    38.6, 39.4, 40.1, 40.9, 41.7, 42.5, 43.4, 44.2, 45.1, 45.9,
    46.8, 47.7, 48.7, 49.6, 50.6, 51.6, 52.6, 53.6, 54.6, 55.7,
    56.8, 57.9, 59, 60.1, 61.3, 62.5, 63.7, 65, 66.2, 67.5,
    68.8, 70.2, 71.5, 72.9, 74.3, 75.8, 77.2, 78.7, 80.3, 81.8,
    83.4, 85, 86.7, 88.4, 90.1, 94, 95, 97, 99, 101,
    103, 105, 107, 109, 111, 114, 116, 118, 120, 123,
    125, 127, 130, 132, 135, 138, 140, 143, 146, 149,
    152, 154, 157, 161, 164, 167, 170, 173, 177, 180,
    184, 187, 191, 195, 198, 202, 206, 210, 214, 218,
    223, 227, 231, 236, 241, 245, 250, 255, 260, 265,
    270, 275, 281, 286, 292, 297, 303, 309, 315, 321,
    327, 334, 340, 347, 354, 360, 367, 375, 382, 389,
    397, 405, 412, 420, 429, 437, 445, 454, 463, 472,
    481, 490, 500, 510, 520, 530, 540, 551, 561, 572,
    583, 595, 606, 618, 630, 642, 655, 667, 680, 694,
    707, 721, 735, 749, 764, 779, 794, 809, 825, 841,
    857, 874, 891, 908, 926, 944, 962, 981, 1000, 1020,
    1040, 1060, 1080, 1100, 1120, 1140, 1170, 1190, 1210, 1240,
    1260, 1280, 1310, 1330, 1360, 1390, 1410, 1440, 1470, 1500,
    1530, 1560, 1590, 1620, 1650, 1680, 1710, 1750, 1780, 1820,
    1850, 1890, 1920, 1960, 2000, 2040, 2080, 2120, 2160, 2200,
    2240, 2290, 2330, 2380, 2420, 2470, 2520, 2570, 2620, 2670,
    2720, 2770, 2830, 2880, 2940, 3000, 3050, 3110, 3170, 3240,
    3300, 3360, 3430, 3500, 3560, 3630, 3700, 3780, 3850, 3920,
    4000, 4080, 4160, 4240, 4320, 4400, 4490, 4580, 4670, 4760,
    4850, 4940, 5040, 5140, 5240, 5340, 5440, 5500, 5660, 5770,
    5880, 5990, 6110, 6230, 6350, 6470, 6600, 6730, 6860, 6990,
    7130, 7270, 7410, 7550, 7700, 7850, 8000, 8160, 8310, 8480,
    8640, 8810, 8980, 9150, 9330, 9510, 9700, 9890, 10100, 10300,
    10500, 10700, 10900, 11100, 11300, 11500, 11800, 12100, 12200, 12500,
    12700, 12900, 13200, 13500, 13700, 14000, 14300, 14500, 14800, 15100,
    15400, 15700, 16000, 16300, 16600, 17000, 17300, 17600, 18000, 18300,
    18700, 19000, 19400, 19800, 20200, 20600, 21000, 21400, 21900,
};

// Band widths in octaves, widest first, 41 entries matching peqqtable position for position.
const double peqocttable[peqWidthCount] = {
    4.75, 4.667, 4.5, 4.333, 4.25, 4, 3.75, 3.667, 3.5, 3.333,
    3.25, 3, 2.75, 2.667, 2.5, 2.333, 2.25, 2, 1.75, 1.667,
    1.5, 1.333, 1.25, 1, 0.75, 0.667, 0.5, 0.333, 0.25, 0.2,
    0.167, 0.125, 0.1, 0.083, 0.063, 0.05, 0.04, 0.033, 0.025, 0.02,
    0.017,
};

// Q = sqrt(2^N) / (2^N - 1) for N octaves, rounded by hand; these values, not the formula's,
// are the ones the curve uses.
const double peqqtable[peqWidthCount] = {
    0.2, 0.207, 0.22, 0.234, 0.242, 0.267, 0.29, 0.3, 0.33, 0.35,
    0.36, 0.4, 0.45, 0.47, 0.51, 0.56, 0.58, 0.67, 0.78, 0.82,
    0.92, 1.04, 1.12, 1.41, 1.9, 2.1, 2.9, 4.3, 5.8, 7.2,
    8.7, 11.5, 14.4, 17.3, 23.1, 28.9, 36.1, 43.3, 57.7, 72.1,
    86.6,
};

// 20 * 2^(k/3), to 0.1 Hz below 100 Hz and to 1 Hz above.
const double geqfreqtable[geqBandCount] = {
    20, 25.2, 31.7, 40, 50.4, 63.5, 80, 101, 127, 160,
    202, 254, 320, 403, 508, 640, 806, 1016, 1280, 1613,
    2032, 2560, 3225, 4064, 5120, 6451, 8127, 10240, 12902, 16255,
    20480,
};

int clampFreqIndex(int index)
{
    // Clamps a stored frequency index to 0 .. peqFreqCount - 1, so the lookups that use it stay
    // inside the table.
    return qBound(0, index, peqFreqCount - 1);
}

int clampWidthIndex(int width)
{
    return qBound(0, width, peqWidthCount - 1);
}

int clampGainStep(int step)
{
    return qBound(gainStepMin, step, gainStepMax);
}

int clampCrossoverFreqIndex(int index)
{
    // Crossovers have a higher floor: indexes below crossoverFreqMin rise to it.
    return qBound(crossoverFreqMin, index, peqFreqCount - 1);
}

int clampPhaseStep(int step)
{
    return qBound(0, step, phaseStepMax);
}

float gainStepToDb(int step)
{
    // Steps are tenths of a dB around gainStepZero: gainStepZero + 25 gives 2.5 dB, gainStepZero -
    // 30 gives -3.0 dB.
    return static_cast<float>((step - gainStepZero) / 10.0);
}

float peqTypeQ(quint8 typeByte, int width)
{
    // Only bells take their Q from the width; shelves use a fixed Q by slope, and every other
    // type, after masking, gets 2.9.
    switch (typeByte & peqTypeMask) {
    case PeqBell:
        return static_cast<float>(peqqtable[widthTablePos(width)]);
    case LowShelf6:
    case HighShelf6:
        return 0.707f;
    case LowShelf12:
    case HighShelf12:
        return 0.95f;
    default:
        return 2.9f;
    }
}

int pixelToFreqIndex(int x)
{
    // Deliberately uncached: a drag step scans at most 399 logarithms.
    for (int i = 0; i < peqFreqCount; ++i) {
        // Returns the first index whose column lies right of x: x = 478 skips index 238 (1000 Hz,
        // column 478) and returns 239 (1020 Hz, column 481).
        if (CurveGeometry::freqToPixel(peqfreqtable[i]) > x)
            return i;
    }
    return peqFreqCount;
}

int freqTableIndex(float hz)
{
    // Compared in double precision: a frequency taken from the table in single precision may lie
    // just above its entry, and then belongs to the next one.
    for (int i = 0; i < peqFreqCount; ++i) {
        // First entry at or above hz: 1000 gives 238, 1005 gives 239.
        if (peqfreqtable[i] >= double(hz))
            return i;
    }
    return peqFreqCount;
}

int nearestWidthIndex(double octaves)
{
    int best = 0;
    double bestDistance = std::fabs(peqocttable[widthTablePos(0)] - octaves);
    // The strict comparison keeps the lower index on ties, so of two equally near widths the
    // earlier one wins.
    for (int w = 1; w < peqWidthCount; ++w) {
        const double distance = std::fabs(peqocttable[widthTablePos(w)] - octaves);
        if (distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

QString fixedText(float value, int decimals)
{
    // Fixed-point with the given number of decimals and no padding: 2.5f with 1 decimal gives
    // "2.5".
    return QStringLiteral("%1").arg(static_cast<double>(value), 0, 'f', decimals);
}

}  // namespace

QString freqText(int freqIndex)
{
    // Goes through single precision, then rounds to one decimal: index 238 gives "1000.0", index 1
    // gives "10.2".
    return fixedText(static_cast<float>(peqfreqtable[clampFreqIndex(freqIndex)]), 1);
}

QString gainText(int gainStep)
{
    return fixedText(gainStepToDb(clampGainStep(gainStep)), 1);
}

QString widthText(int width)
{
    // Three decimals show each width as the table writes it: 0.333 gives "0.333", and 4.75 gives
    // "4.750".
    return fixedText(static_cast<float>(peqocttable[widthTablePos(width)]), 3);
}
