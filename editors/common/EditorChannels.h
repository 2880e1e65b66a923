#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QPushButton;
class QRect;
class QWidget;

// The twelve channels as the channel-strip editors lay them out: index 0..3 are IN-A..IN-D,
// 4..11 are OUT1..OUT8; the editor channel number is index + 1.
namespace EditorChannels {

constexpr int count = 12;
constexpr int inputCount = 4;

inline bool isChannel(int channel) { return channel >= 0 && channel < count; }
inline bool isInput(int channel) { return channel < inputCount; }
inline bool isOutput(int channel) { return channel >= inputCount && channel < count; }

// A per-channel widget's object name: the base name for channel 1, "<base>_N" for the others.
QString widgetName(const QString &base, int channel);

// "btnina".."btnind", "btnout1".."btnout8" and their texts "IN-A".."OUT8".
QString buttonName(int channel);
QString buttonText(int channel);

// Whether a model (0 4IN8OUT, 1 2IN6OUT, 2 2IN4OUT) has the channel.
bool shownInModel(int channel, int model);

// The other channels of the channel's group that its link mask names, ascending. Empty while the
// group's linked flag is clear or the mask names nobody else. An input's mask is read in bits 0..3.
QList<int> linkMembers(int channel, const quint8 (&masks)[count], quint8 inputsLinked, quint8 outputsLinked);
// The same for the current device's masks and the application's linked flags; a device must be chosen.
QList<int> linkMembers(int channel);

// The checkable, mutually exclusive channel button that marks the channel edited last; its
// pictures and white text come from the style sheet by name.
QPushButton *createChannelButton(QWidget *parent, int channel, const QRect &geometry);

// A flat, auto-repeating step button beside a value slider; its arrow picture comes from the
// style sheet by name.
QPushButton *createStepButton(QWidget *parent, const QString &name, const QRect &geometry);

} // namespace EditorChannels
