#pragma once

#include <QString>
#include <QtGlobal>

// The texts the overview shows, apart from any widget.
namespace OverviewText {

// A route label spells the routed inputs in four fixed positions: "A" at 0 for IN-A, "B" at 1,
// "C" at 2, "D" at 3, a blank where the input is not routed; with no input routed it reads "Off".
inline const QString noRoute = QStringLiteral("Off");

// The label text after setting (routed) or clearing one input's letter in `current`. A text
// shorter than four positions ("Off") counts as four blanks. input: 0..3 for IN-A..IN-D.
QString setRouteLetter(const QString &current, int input, bool routed);

// The label text for a route mask as the processor keeps it (bit value 8 IN-A, 4 IN-B, 2 IN-C,
// 1 IN-D); bits 4 to 7 are ignored.
QString routeText(quint8 mask);

// The route mask bit of an input (0..3 for IN-A..IN-D).
constexpr quint8 routeBit(int input) { return quint8(8 >> input); }

// Value labels: "-12.5dB", "3.25ms"; a limiter threshold step v reads v * 0.5 - 20 dB.
QString gainText(float db);
QString delayText(float ms);
QString thresholdText(int step);

} // namespace OverviewText
