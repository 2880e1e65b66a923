/*
 * Builds the overview's label texts; a route label is edited one input letter at a time, and a
 * whole mask is spelled by setting each of the four letters in turn.
 */
#include "OverviewText.h"

namespace OverviewText {

namespace {

constexpr int positions = 4;
const QString blanks(positions, QLatin1Char(' '));

} // namespace

QString setRouteLetter(const QString &current, int input, bool routed)
{
    if (input < 0 || input >= positions)
        return current;
    // A text shorter than four positions, such as "Off", restarts as four blanks, and clearing the
    // last letter turns it back into "Off".
    QString text = current.size() < positions ? blanks : current;
    text[input] = routed ? QLatin1Char(char('A' + input)) : QLatin1Char(' ');
    return text == blanks ? noRoute : text;
}

QString routeText(quint8 mask)
{
    QString text = noRoute;
    for (int input = 0; input < positions; ++input)
        text = setRouteLetter(text, input, mask & routeBit(input));
    return text;
}

QString gainText(float db)
{
    return QStringLiteral("%1dB").arg(double(db), 0, 'f', 1);
}

QString delayText(float ms)
{
    return QString::number(double(ms), 'f', 2) + QStringLiteral("ms");
}

QString thresholdText(int step)
{
    // Step 0 reads "-20.0dB" and step 40 reads "0.0dB".
    const float db = float(step * 0.5 - 20.0);
    return QString::number(double(db), 'f', 1) + QStringLiteral("dB");
}

} // namespace OverviewText
