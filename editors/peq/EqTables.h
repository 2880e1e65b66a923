#pragma once

#include <QString>

// The constant tables that give PEQ, crossover and GEQ parameter indices their meaning, the
// gain-step scale, and the texts in which the band controls show the values.
//
// The processor interprets the indices, so the tables are fixed lists (not formulas) and must
// hold exactly these values.

constexpr int peqFreqCount = 399;    // frequency indices 0..398
constexpr int peqWidthCount = 41;    // width indices 0..40
constexpr int geqBandCount = 31;

constexpr int crossoverFreqMin = 35; // lowest crossover frequency index, 19.7 Hz
constexpr int phaseStepMax = 178;    // phase steps of a phase-shifter band, 0..178

constexpr int gainStepMin = 0;       // -30.0 dB
constexpr int gainStepZero = 300;    //   0.0 dB
constexpr int gainStepMax = 450;     // +15.0 dB

// Frequency in Hz of each frequency index, 10 Hz .. 21.9 kHz, about 1/36 octave apart.
extern const double peqfreqtable[peqFreqCount];
// Bandwidth in octaves and matching Q, both read from the end: width index w is at 40 - w.
extern const double peqocttable[peqWidthCount];
extern const double peqqtable[peqWidthCount];
// Centre frequencies of the 31 graphic EQ bands, 20 Hz .. 20480 Hz.
extern const double geqfreqtable[geqBandCount];

// Filter types of a PEQ band, bits 0..3 of its type byte; bit 7 is the band bypass.
enum PeqFilterType {
    PeqBell = 0,
    LowShelf6 = 1,
    LowShelf12 = 2,
    HighShelf6 = 3,
    HighShelf12 = 4,
    PhaseShifter = 5,
};
constexpr quint8 peqTypeMask = 0x0F;
constexpr quint8 peqBypassBit = 0x80;

// Values read from the processor or a file may be anything; every table lookup goes through
// one of these first.
int clampFreqIndex(int index);
int clampWidthIndex(int width);
int clampGainStep(int step);
int clampCrossoverFreqIndex(int index);
int clampPhaseStep(int step);

// Position in peqocttable / peqqtable of a width index.
inline int widthTablePos(int width) { return peqWidthCount - 1 - clampWidthIndex(width); }

// (step - 300) / 10 dB, in single precision.
float gainStepToDb(int step);

// The Q with which the curve draws a band, by its type byte: the width's Q for a bell, fixed
// values for the shelves, and 2.9 for anything else.
float peqTypeQ(quint8 typeByte, int width);

// The frequency index that plot column x selects: the first index whose column lies right of
// x; 0 left of the plot, 399 (one past the table) from column 800 on.
int pixelToFreqIndex(int x);

// The first frequency index whose frequency is not below hz, widened to double; 399 when there is
// none. An entry's own frequency in single precision may lie above the entry (19.7f is above
// 19.7), and then gives the next index.
int freqTableIndex(float hz);

// The width index whose bandwidth is nearest to the given octaves (ties go to the narrower).
int nearestWidthIndex(double octaves);

// Texts of the band controls and of the curve's hover boxes: fixed notation of the value taken
// in single precision.
QString freqText(int freqIndex);    // one decimal, "1000.0"
QString gainText(int gainStep);     // one decimal, "-30.0"
QString widthText(int width);       // three decimals, "0.500"
