/*
 * Reproduces the processor's delay display: a position maps forward to the three units through the
 * truncating chain, and a typed value maps back to the nearest position.
 */
#include "DelayUnits.h"

#include "TypedValue.h"

#include <QLocale>
#include <QtMath>

namespace DelayUnits {

namespace {

// Constants the processor's own display uses, some of them taken through single precision.
constexpr double half = double(0.005f);
constexpr double stepMs = 0.021;
constexpr double stepMsSingle = double(0.021f);
constexpr double metresPerCentiMs = 0.00344427;
constexpr double feetPerCentimetre = 0.032808399;

float single(double value) { return float(value); }
int truncated(double value) { return int(std::trunc(value)); }

} // namespace

float Values::in(Unit unit) const
{
    switch (unit) {
    case Unit::Milliseconds: return milliseconds;
    case Unit::Metres: return metres;
    case Unit::Feet: return feet;
    }
    // Reached only for a value outside the enum, which falls back to milliseconds.
    return milliseconds;
}

Values valuesOf(int position)
{
    // Example, position 100: 100.005 × 0.021 gives 2.1001 ms, then 210 centi-ms, 0.7233 m, 72 cm
    // and 2.36 ft.
    const float ms = single((position + half) * stepMs);
    const int centiMs = truncated((ms + half) * 100);
    const float m = single(centiMs * metresPerCentiMs);
    const int centimetres = truncated((m + half) * 100);
    const float ft = single(centimetres * feetPerCentimetre);
    return {ms, m, ft};
}

QString text(float value)
{
    return QStringLiteral("%1").arg(double(value), 0, 'f', 2);
}

int positionOf(Unit unit, float typed)
{
    // Keeps the arithmetic finite whatever the caller passes; far beyond the top is the top.
    if (!(typed > 0.0f))
        return minPosition;
    // Zero, negatives and NaN all fail the test above; the cap keeps the hundredths at most 1e8,
    // inside int.
    typed = qMin(typed, 1.0e6f);
    // Example: 2.1 ms gives 210 hundredths and 210 / 2.1 = 100, so position 100; 0.72 m gives 72
    // hundredths and 72 / 34.4427 / 0.021 = 99.54, which rounds to 100.
    const int hundredths = truncated(single(double(single(typed + half)) * 100));
    double steps = 0;
    switch (unit) {
    case Unit::Milliseconds:
        steps = hundredths / double(2.1f);
        break;
    case Unit::Metres:
        steps = hundredths / 34.4427 / stepMsSingle;
        break;
    case Unit::Feet:
        steps = hundredths / 328.08399 / 0.344427 / stepMsSingle;
        break;
    }
    return qBound(minPosition, truncated(steps + 0.5), maxPosition);
}

std::optional<float> readTyped(Unit unit, const QString &typed)
{
    const std::optional<double> value = parseTypedValue(typed, QLocale(), 0.0, valuesOf(maxPosition).in(unit));
    if (!value)
        return std::nullopt;
    return single(*value);
}

} // namespace DelayUnits
