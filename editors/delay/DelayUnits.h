#pragma once

#include <QString>
#include <optional>

// A channel's delay is one position 0..95239, one step being 0.021 ms. It is shown in milliseconds,
// metres and feet by one chain of truncating conversions: the metres derive from the milliseconds
// truncated to hundredths, the feet from the metres truncated to hundredths. The PEQ page shows
// delays with the same arithmetic.
namespace DelayUnits {

constexpr int minPosition = 0;
constexpr int maxPosition = 95239;

enum class Unit { Milliseconds, Metres, Feet };
// Every unit, in the order the views show them side by side.
inline constexpr Unit units[] = {Unit::Milliseconds, Unit::Metres, Unit::Feet};

struct Values
{
    float milliseconds;
    float metres;
    float feet;

    float in(Unit unit) const;
};

Values valuesOf(int position);

// A unit value as shown: fixed point with two decimals.
QString text(float value);

// The position that a value typed in a unit stands for, limited to 0..95239.
int positionOf(Unit unit, float typed);

// Reads a typed value: the user's locale first, then the plain form with a decimal point. Text that
// is not a finite number gives nothing; a number is limited to what the unit can show.
std::optional<float> readTyped(Unit unit, const QString &typed);

} // namespace DelayUnits
