#include "GeqBands.h"

#include "EqTables.h"

namespace GeqBands {

namespace {

// The band centres as written under the sliders, with "K" as the thousands point; the tool tips
// write them in full.
const char *const labelFreqs[bandCount] = {
    "20", "25.2", "31.7", "40", "50.4", "63.5", "80", "101", "127", "160", "202",
    "254", "320", "403", "508", "640", "806", "1K", "1K28", "1K6", "2K", "2K56",
    "3K2", "4K", "5K1", "6K45", "8K1", "10K2", "12K9", "16K2", "20K48",
};

} // namespace

int stepOf(unsigned word)
{
    return clampGainStep(int(word & stepMask));
}

double stepToDb(int step)
{
    return (step - gainStepZero) / 10.0;
}

QString toolTip(int band, int step)
{
    return QStringLiteral("Gain:%1dB\nFreq:%2Hz")
        .arg(stepToDb(step), 0, 'f', 1, QLatin1Char(' '))
        .arg(QString::number(geqfreqtable[band]));
}

QString freqLabel(int band)
{
    return QLatin1String(labelFreqs[band]);
}

} // namespace GeqBands
