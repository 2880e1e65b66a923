#include "RouteLines.h"

namespace RouteLines {

namespace {

struct InputGeometry
{
    QColor colour;
    int startY;   // start row of OUT1's line
    int endY;     // end row of OUT1's line; each further output is 65 pixels lower
    int endX;
    std::array<int, outputCount> bendX;
};

const std::array<InputGeometry, inputCount> inputs = {{
    {QColor(252, 213, 82), 88, 7, 119, {54, 61, 67, 65, 63, 61, 59, 54}},
    {QColor(4, 228, 7), 153, 20, 110, {34, 41, 47, 45, 43, 41, 39, 34}},
    {QColor(228, 4, 4), 218, 36, 110, {89, 96, 99, 101, 99, 96, 94, 89}},
    {QColor(79, 100, 205), 283, 48, 118, {69, 76, 79, 81, 83, 76, 74, 69}},
}};

// The start dots of one input lie on an arc along the input strip's edge.
constexpr std::array<int, outputCount> startX = {3, 10, 16, 19, 19, 17, 12, 3};
constexpr std::array<int, outputCount> startRise = {0, 6, 13, 21, 29, 37, 44, 50};
constexpr int outputPitch = 65;

} // namespace

QColor inputColour(int input)
{
    return inputs.at(size_t(input)).colour;
}

Route route(int input, int output)
{
    const InputGeometry &in = inputs.at(size_t(input));
    const int xs = startX.at(size_t(output));
    const int ys = in.startY + startRise.at(size_t(output));
    const int bend = in.bendX.at(size_t(output));
    const int ye = in.endY + outputPitch * output;

    Route r;
    r.startDot = QRect(xs, ys, 6, 4);
    r.lines = {QLine(xs + 6, ys + 2, bend, ys + 2), QLine(bend, ys + 2, bend, ye), QLine(bend, ye, in.endX, ye)};
    r.endDot = QRect(in.endX, ye - 2, 9, 5);
    return r;
}

bool inputDrawn(int input, quint8 modelCode)
{
    const bool twoInputs = modelCode == 0x24 || modelCode == 0x26;
    return input < 2 || !twoInputs;
}

} // namespace RouteLines
