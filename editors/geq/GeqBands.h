#pragma once

#include <QString>
#include <QtGlobal>

// The numbers behind the graphic EQ controls: the band word the processor keeps per band, the
// GEQ half of a channel's bypass byte, and the texts the band controls show. No widgets here.
namespace GeqBands {

constexpr int bandCount = 31;
constexpr unsigned bypassBit = 0x8000;  // band word: bit 15 set while the band is bypassed
constexpr unsigned stepMask = 0x7FFF;   // band word: bits 0..14 the gain step
constexpr quint8 channelBypassBit = 0x10;

// Gain step of a band word, clamped to 0..450 so a stray value from a device or a file can
// reach neither a slider nor the curve out of range.
int stepOf(unsigned word);
inline bool isBypassed(unsigned word) { return word & bypassBit; }

// The gain in dB that a step means, (step - 300) / 10, in double precision.
double stepToDb(int step);

// The channel's bypass byte with its high half (the graphic EQ's) set to bypassed or active;
// the low half, the parametric EQ's, is kept.
inline quint8 withGeqBypass(quint8 byte, bool bypassed)
{
    return quint8((byte & 0x0F) | (bypassed ? channelBypassBit : 0));
}
inline bool isGeqBypassed(quint8 byte) { return byte & channelBypassBit; }

// The band's value box and slider tool tip, e.g. "Gain:-6.0dB\nFreq:1016Hz".
QString toolTip(int band, int step);
// The band's centre under its slider, e.g. "1K28".
QString freqLabel(int band);

} // namespace GeqBands
