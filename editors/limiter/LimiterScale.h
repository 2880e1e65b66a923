#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

// The limiter's numbers, free of widgets: the threshold scale, the ratio list, the attack and
// release units, the parsing of typed values and the geometry of the transfer curve.
namespace LimiterScale {

// The four slider parameters of a channel strip, left to right.
enum Param { Attack, Release, Ratio, Threshold };
constexpr int paramCount = 4;

// --- Ranges of the five bytes of a channel's limiter setting ---
constexpr int kneeMax = 6;
constexpr int thresholdMax = 80;
constexpr int ratioMax = 9;
constexpr int attackMin = 1;
constexpr int attackMax = 100;
constexpr int releaseMin = 1;
constexpr int releaseMax = 20;
constexpr int releaseUnitMs = 50;

// --- Threshold: step v means v * 0.5 - 20 dBu, -20.0 .. +20.0 in half-decibel steps ---
constexpr float thresholdMinDb = -20.0f;
constexpr float thresholdMaxDb = 20.0f;
float thresholdLevel(int step);
QString thresholdText(int step); // "-20.0dBu"
// A level becomes a step by truncating toward 0 dBu: 10.7 gives 61 (10.5 dBu).
int thresholdStepForLevel(double level);

// --- Ratio: index 0..9 of 1.2:1 .. 128:1 ---
constexpr int ratioCount = 10;
QString ratioText(int index); // "1.2:1"; empty outside 0..9
// The slope above the threshold, 1 / ratio, in single precision; indexes past 9 take 128:1.
float ratioSlope(int index);

// --- Knee: item index of the knee list ---
QStringList kneeNames();

// --- Attack in ms, release in units of 50 ms ---
QString attackText(int ms);      // "10ms"
QString releaseText(int units);  // "250ms"

// Typed values. The unit may follow the number, written as the edit shows it ("35ms",
// "-10.5 dBu"). Any other text, a unit in another case included, is not a number and gives
// nothing; numbers are clamped into range before they are converted.
std::optional<int> attackForText(const QString &text);
std::optional<int> releaseForText(const QString &text);  // ms, truncated to 50 ms units
std::optional<int> thresholdForText(const QString &text);

// Per parameter: the slider range, the edit's text, a typed text (nothing for the ratio,
// whose edit only shows).
int minimum(Param param);
int maximum(Param param);
QString valueText(Param param, int value);
std::optional<int> valueForText(Param param, const QString &text);

// --- Transfer curve geometry, in pixels of the 283 x 283 drawing ---
// Input level L dB lies at x = (L + 40) * 4.5, output level L at y = 283 - (L + 40) * 4.5.
constexpr int curveSize = 283;
constexpr int curveRight = 270;  // +20 dB on the input axis
constexpr int curveTop = 13;     // +20 dB on the output axis
constexpr float curveMinDb = -40.0f;
constexpr float curveMaxDb = 20.0f;
constexpr double pixelsPerDb = 4.5;

struct CurvePoints
{
    QPoint threshold;  // on (or one pixel above) the 1:1 line
    QPoint ratio;      // at the right edge, x = 270
};

// The threshold point and the ratio point. With the ratio handle off the curve is flat above
// the threshold (a limiter). Out-of-range inputs are clamped onto the axes.
CurvePoints curvePoints(float thresholdDb, int ratioIndex, bool ratioHandleOn);

// Height of ratio index's handle for a threshold: the y at which it is drawn.
int ratioHandleY(float thresholdDb, int ratioIndex);

// The threshold a drag to row y sets: clamped to [minDb, maxDb].
float thresholdForDrag(int y, float minDb, float maxDb);

// The ratio whose handle lies nearest row y; where handles coincide, the higher ratio.
int ratioIndexForDrag(float thresholdDb, int y);

// A dragged point cannot lie above the 1:1 line nor below the drawing.
QPoint constrainDragPoint(const QPoint &point);

} // namespace LimiterScale
