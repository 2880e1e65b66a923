#pragma once

#include <QString>

// What a PEQ band's filter type decides: the ranges of its frequency and width sliders, which of
// its controls work, and the values a band takes when the user picks the type.
struct PeqTypeInfo
{
    QString name;        // the type combo's item
    int freqMin;         // frequency index range
    int freqMax;
    int widthMax;        // width slider 0..widthMax (the phase step for a phase shifter)
    bool gainEnabled;
    bool widthEnabled;   // the width is shown and editable (a shelf stores its slope code there)
    int defaultFreq;
    int defaultWidth;    // -1: the band's stored phase step
};

namespace PeqTypes {

constexpr int typeCount = 6;
constexpr int bandCount = 9;

// The type of a valid code 0..5; other codes read as a plain bell.
const PeqTypeInfo &info(int type);
bool isValid(int type);

// The crossover slope list: 0 "FLAT THRU", then 12..48 dB per octave in three families.
constexpr int slopeCount = 13;
QString slopeName(int slope);

// The frequency index a typed frequency selects: the nearest listed frequency at or above it,
// with 0.005 Hz of tolerance for the text's rounding; 0..398.
int typedFreqIndex(double hz);

} // namespace PeqTypes
