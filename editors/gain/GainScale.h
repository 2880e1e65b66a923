#pragma once

// A channel's gain is one position 0..520 in steps of 0.1 dB: position p is p / 10 - 40 dB.
namespace GainScale {

constexpr int minPosition = 0;
constexpr int maxPosition = 520;
constexpr int zeroDbPosition = 400;
constexpr double minDb = -40.0;
constexpr double maxDb = 12.0;

// The dB value of a position, in single precision as the views and the overview show it.
float decibels(int position);

// The position nearest to a dB value, limited to 0..520.
int positionOf(double decibels);

} // namespace GainScale
