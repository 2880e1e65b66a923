/*
 * Holds each band type's slider ranges, working controls and defaults, reads an unknown type code
 * as the bell, names crossover slopes and maps typed frequencies to table indexes.
 */
#include "PeqTypes.h"

#include "EqTables.h"

#include <QtGlobal>

namespace PeqTypes {

namespace {

const PeqTypeInfo types[typeCount] = {
    {QStringLiteral("PEQ"), 35, 398, 40, true, true, 238, 14},
    {QStringLiteral("L_shelf 6dB"), 35, 274, 40, true, false, 118, 1},
    {QStringLiteral("L_shelf 12dB"), 35, 274, 40, true, false, 118, 2},
    {QStringLiteral("H_shelf 6dB"), 308, 398, 40, true, false, 358, 3},
    {QStringLiteral("H_shelf 12dB"), 308, 398, 40, true, false, 358, 4},
    {QStringLiteral("Phase Shifter"), 65, 382, phaseStepMax, false, true, 238, -1},
};

} // namespace

bool isValid(int type)
{
    return type >= 0 && type < typeCount;
}

const PeqTypeInfo &info(int type)
{
    return types[isValid(type) ? type : 0];
}

QString slopeName(int slope)
{
    if (slope <= 0 || slope >= slopeCount)
        return QStringLiteral("FLAT THRU");
    static const char *const families[3] = {"Bessel  ", "Butwrth ", "Lnk/Ril "};
    // Codes 1..12 run three families per order: code 5 gives family (5 - 1) % 3 = 1 and order 1,
    // so "Butwrth 24".
    const int order = (slope - 1) / 3;
    return QString::fromLatin1(families[(slope - 1) % 3]) + QString::number(12 * (order + 1));
}

int typedFreqIndex(double hz)
{
    // The 0.005 Hz tolerance keeps text that was rounded up from skipping its listed frequency;
    // anything above the table takes the last index.
    return qMin(freqTableIndex(float(hz) - 0.005f), peqFreqCount - 1);
}

} // namespace PeqTypes
