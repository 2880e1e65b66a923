/*
 * Turns the processor's per-channel level bytes into meter cover heights.
 */
#include "LevelMeter.h"

#include "HexText.h"

#include <QString>

namespace LevelMeter {

namespace {
constexpr int topLevel = 60;
constexpr int pixelsPerStep = 2;
}

int coverHeight(int level)
{
    if (level <= 0)
        return fullCover;
    // Level 45 leaves (60 - 45) * 2 = 30 pixels covered; any level above 60 clamps to no cover.
    return (topLevel - qMin(level, topLevel)) * pixelsPerStep;
}

int levelOf(const QString &replyText, int channel)
{
    const QByteArray bytes = hexStringToBytes(replyText.mid(2 * channel, 2));
    return bytes.isEmpty() ? 0 : quint8(bytes.at(0));
}

} // namespace LevelMeter
