#pragma once

class QString;

// Level meters: the processor reports one level byte per channel, 0..60 in normal use.
namespace LevelMeter {

constexpr int coverTop = 295;
constexpr int coverLeft = 39;
constexpr int coverWidth = 12;
constexpr int fullCover = 135;
// The level of a channel with no signal, and of every meter while nothing polls the levels.
constexpr int noSignal = 0;

// Height of the cover laid over the lit meter: 2 pixels per step below 60. No signal covers
// the whole meter, including the bottom that every level from 1 up leaves lit.
int coverHeight(int level);

// Level of channel 0..11 in a level reply's hex text (two digits per channel); 0 where the
// text holds no byte for it.
int levelOf(const QString &replyText, int channel);

} // namespace LevelMeter
