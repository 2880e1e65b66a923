#pragma once

#include <QColor>
#include <QLine>
#include <QRect>
#include <QtGlobal>
#include <array>

// Geometry of the route lines between the overview's input and output columns, in the pixels of
// the line widget. Each input has its colour; a route runs from a dot beside the input strip,
// right to the input's bend column, up or down to the output's row, and right to a dot at the
// output strip.
namespace RouteLines {

constexpr int inputCount = 4;
constexpr int outputCount = 8;

struct Route
{
    QRect startDot;              // filled ellipse
    std::array<QLine, 3> lines;  // out of the input, along the bend, into the output
    QRect endDot;                // filled ellipse
};

// input 0..3 (IN-A..IN-D), output 0..7 (OUT1..OUT8).
QColor inputColour(int input);
Route route(int input, int output);

// The two-input models draw no IN-C or IN-D lines, whatever the routing holds.
bool inputDrawn(int input, quint8 modelCode);

} // namespace RouteLines
