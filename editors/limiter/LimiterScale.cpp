/*
 * Converts limiter parameter steps to and from the text the edits show, and maps threshold and
 * ratio onto the transfer curve's pixel coordinates. Threshold steps are half dB from -20 dBu,
 * release steps count units of releaseUnitMs, and the ratio is an index into a ten-entry table.
 * Typed text is parsed and clamped, then turned back into a step. The curve functions place the
 * two handles and turn handle drags back into a level or a ratio index.
 */
#include "LimiterScale.h"

#include "TypedValue.h"

#include <QLocale>
#include <QtMath>
#include <climits>
#include <cmath>

namespace LimiterScale {

namespace {

const float ratios[ratioCount] = {1.2f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 10.0f, 20.0f, 40.0f, 128.0f};
const char *const ratioTexts[ratioCount] = {"1.2:1", "1.5:1", "2:1", "3:1", "4:1",
                                            "6:1", "10:1", "20:1", "40:1", "128:1"};

// The number in front of an optional unit, as the user's locale or plain C notation writes it,
// clamped into [minimum, maximum]. The unit is written exactly as the edit shows it: "35MS" is
// not a number.
std::optional<double> typedNumber(const QString &text, const QString &unit, double minimum,
                                  double maximum)
{
    QString number = text.trimmed();
    if (number.endsWith(unit))
        number.chop(unit.size());
    return parseTypedValue(number, QLocale(), minimum, maximum);
}

} // namespace

float thresholdLevel(int step)
{
    // The step is clamped first; step 0 gives -20.0 dBu and step 41 gives 0.5 dBu.
    return float(qBound(0, step, thresholdMax)) * 0.5f - 20.0f;
}

QString thresholdText(int step)
{
    return QStringLiteral("%1dBu").arg(double(thresholdLevel(step)), 0, 'f', 1);
}

int thresholdStepForLevel(double level)
{
    const float twice = float(level) * 2.0f;
    // Truncation goes toward zero: 2.3 dBu gives twice 4.6, then 4, then step 44 (2.0 dBu); -0.7
    // dBu gives -1.4, then -1, then step 39 (-0.5 dBu).
    return qBound(0, 40 + int(std::trunc(twice)), thresholdMax);
}

QString ratioText(int index)
{
    // An out-of-range index gives empty text, while ratioSlope clamps it instead.
    if (index < 0 || index >= ratioCount)
        return QString();
    return QString::fromLatin1(ratioTexts[index]);
}

float ratioSlope(int index)
{
    // The slope is the reciprocal of the ratio: index 2 (2:1) gives 0.5 output dB per input dB
    // above the threshold.
    return 1.0f / ratios[qBound(0, index, ratioCount - 1)];
}

QStringList kneeNames()
{
    return {QStringLiteral("OFF"),   QStringLiteral("H-KN"),  QStringLiteral("S-KN1"),
            QStringLiteral("S-KN2"), QStringLiteral("S-KN3"), QStringLiteral("S-KN4"),
            QStringLiteral("S-KN5")};
}

QString attackText(int ms)
{
    return QStringLiteral("%1ms").arg(ms);
}

QString releaseText(int units)
{
    return QStringLiteral("%1ms").arg(units * releaseUnitMs);
}

std::optional<int> attackForText(const QString &text)
{
    const auto ms = typedNumber(text, QStringLiteral("ms"), attackMin, attackMax);
    if (!ms)
        return std::nullopt;
    // Fractional milliseconds are dropped.
    return int(*ms);
}

std::optional<int> releaseForText(const QString &text)
{
    const auto ms = typedNumber(text, QStringLiteral("ms"), releaseMin * releaseUnitMs,
                                releaseMax * releaseUnitMs);
    if (!ms)
        return std::nullopt;
    // Integer division rounds typed times down to whole release units.
    return int(*ms) / releaseUnitMs;
}

std::optional<int> thresholdForText(const QString &text)
{
    const auto level = typedNumber(text, QStringLiteral("dBu"), thresholdMinDb, thresholdMaxDb);
    if (!level)
        return std::nullopt;
    return thresholdStepForLevel(*level);
}

int minimum(Param param)
{
    switch (param) {
    case Attack: return attackMin;
    case Release: return releaseMin;
    case Ratio:
    case Threshold: return 0;
    }
    return 0;
}

int maximum(Param param)
{
    switch (param) {
    case Attack: return attackMax;
    case Release: return releaseMax;
    case Ratio: return ratioMax;
    case Threshold: return thresholdMax;
    }
    return 0;
}

QString valueText(Param param, int value)
{
    switch (param) {
    case Attack: return attackText(value);
    case Release: return releaseText(value);
    case Ratio: return ratioText(value);
    case Threshold: return thresholdText(value);
    }
    return QString();
}

std::optional<int> valueForText(Param param, const QString &text)
{
    switch (param) {
    case Attack: return attackForText(text);
    case Release: return releaseForText(text);
    // The ratio has no text form to parse, so typed ratio text is always rejected.
    case Ratio: return std::nullopt;
    case Threshold: return thresholdForText(text);
    }
    return std::nullopt;
}

CurvePoints curvePoints(float thresholdDb, int ratioIndex, bool ratioHandleOn)
{
    // The threshold is clamped to the curve's range, then a is its pixel distance from the -40 dB
    // corner. The handle sits on the diagonal, where y equals curveSize minus x.
    const double a = (double(qBound(curveMinDb, thresholdDb, curveMaxDb)) + 40.0) * pixelsPerDb;
    const int xT = int(a);
    const int yT = int(curveSize - a);
    int yR = yT;
    if (ratioHandleOn)
        yR = int(yT - double(curveRight - xT) * double(ratioSlope(ratioIndex)));
    return {QPoint(xT, yT), QPoint(curveRight, yR)};
}

int ratioHandleY(float thresholdDb, int ratioIndex)
{
    return curvePoints(thresholdDb, ratioIndex, true).ratio.y();
}

float thresholdForDrag(int y, float minDb, float maxDb)
{
    // This inverts yT = curveSize - a, and any y below the bottom counts as the bottom.
    const double level = (curveSize - qMin(y, curveSize)) / pixelsPerDb - 40.0;
    return qBound(minDb, float(level), maxDb);
}

int ratioIndexForDrag(float thresholdDb, int y)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int k = 0; k < ratioCount; ++k) {
        const int distance = qAbs(y - ratioHandleY(thresholdDb, k));
        // With <=, a tie goes to the higher ratio index.
        if (distance <= bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint constrainDragPoint(const QPoint &point)
{
    // Keeps the point from rising above the diagonal and from falling below the bottom edge.
    const int y = qMin(qMax(point.y(), curveSize - point.x()), curveSize);
    return QPoint(point.x(), y);
}

} // namespace LimiterScale
