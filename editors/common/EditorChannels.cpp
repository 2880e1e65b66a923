/*
 * Maps a channel index to its widget and button names, its button text, the models that show it
 * and its link group, and builds the editors' channel and step buttons. Link lookups read the bit
 * masks relative to the channel's own group.
 */
#include "EditorChannels.h"

#include "AppState.h"
#include "DeviceRecord.h"

#include <QFont>
#include <QPushButton>

namespace EditorChannels {

QString widgetName(const QString &base, int channel)
{
    // Channel 0 gives the base name unchanged, and channel 3 gives "base_4".
    return channel == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(channel + 1);
}

QString buttonName(int channel)
{
    // Channel 2 gives "btninc", and channel 4 is the first output, "btnout1".
    return isInput(channel) ? QStringLiteral("btnin") + QChar(u'a' + channel)
                            : QStringLiteral("btnout%1").arg(channel - inputCount + 1);
}

QString buttonText(int channel)
{
    return isInput(channel) ? QStringLiteral("IN-") + QChar(u'A' + channel)
                            : QStringLiteral("OUT%1").arg(channel - inputCount + 1);
}

bool shownInModel(int channel, int model)
{
    switch (channel) {
    case 2: case 3:   // IN-C, IN-D
    case 10: case 11: // OUT7, OUT8
        return model == 0;
    case 8: case 9:   // OUT5, OUT6
        return model == 0 || model == 1;
    default:
        return true;
    }
}

QList<int> linkMembers(int channel, const quint8 (&masks)[count], quint8 inputsLinked, quint8 outputsLinked)
{
    QList<int> members;
    // A clear flag for the channel's group, inputs or outputs, means no members, whatever the mask
    // holds.
    if (!(isInput(channel) ? inputsLinked : outputsLinked))
        return members;
    const quint8 mask = masks[channel];
    const int first = isInput(channel) ? 0 : inputCount;
    const int size = isInput(channel) ? inputCount : count - inputCount;
    // Bit n stands for the group's first channel plus n. For OUT3 (index 6) with mask 0b111, bits
    // 0..2 give channels 4, 5 and 6, and dropping 6 itself leaves [4, 5].
    for (int bit = 0; bit < size; ++bit)
        if (mask & (1 << bit) && first + bit != channel)
            members.append(first + bit);
    return members;
}

QList<int> linkMembers(int channel)
{
    // This reads appState->curDevice, so it needs a current device.
    return linkMembers(channel, appState->curDevice->linkMask, appState->inputsLinked, appState->outputsLinked);
}

QPushButton *createChannelButton(QWidget *parent, int channel, const QRect &geometry)
{
    auto *button = new QPushButton(buttonText(channel), parent);
    button->setObjectName(buttonName(channel));
    button->setGeometry(geometry);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setFlat(true);
    button->setFont(QFont(QStringLiteral("Arial"), 14));
    return button;
}

QPushButton *createStepButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setAutoRepeat(true);
    return button;
}

} // namespace EditorChannels
