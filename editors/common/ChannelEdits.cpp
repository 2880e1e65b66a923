/*
 * Every slider change is stored through the hooks, but only a change judged the user's moves its
 * link group and is counted with the throttle that this object owns and that calls the send hook.
 * Three flags decide what counts as the user's: loading, propagating and the internal channel
 * number. Reload sets the reloading flag around its run, so requests made meanwhile are kept and
 * then run once it ends.
 */
#include "ChannelEdits.h"

#include "EditorChannels.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>

ChannelEdits::ChannelEdits(QList<Channel> channels, Hooks hooks, int sendIntervalMs, QObject *parent)
    : QObject(parent), m_channels(std::move(channels)), m_hooks(std::move(hooks))
{
    m_throttle = new SendThrottle(sendIntervalMs, m_hooks.send, this);
    // Ticks wait while a reload keeps sends off the wire; a user's own change made meanwhile is
    // still counted, so it goes out once the reload is over.
    m_throttle->setHold([this] { return m_hooks.sendsSuppressed(); });
}

void ChannelEdits::valueChanged(int channel, int value)
{
    m_hooks.store(channel, value);
    if (!isUserChange(channel))
        return;
    // Members come back ascending, so the last one is the highest. For channel 5 with members [4,
    // 6] the change is counted for 6, and for channel 7 with the same members it is counted for 7,
    // so a group counts once.
    const QList<int> members = EditorChannels::linkMembers(channel);
    int linkTarget = channel;
    if (!members.isEmpty()) {
        linkTarget = qMax(channel, members.last());
        // While the flag is set, each member's own valueChanged only stores the value: it neither
        // moves the group again nor counts a second time.
        QScopedValueRollback moving(m_propagating, true);
        for (int member : members)
            m_channels[member].slider->setValue(value);
    }
    countChange(linkTarget);
}

bool ChannelEdits::isUserChange(int channel) const
{
    if (m_loading || m_propagating)
        return false;
    const QList<QSlider *> &sliders = m_channels[channel].userSliders;
    // The stored value is the channel plus one, so 0 can mean no channel. Channel 0 is stored as
    // 1.
    return m_internalChange == channel + 1
           || std::any_of(sliders.begin(), sliders.end(), [](const QSlider *s) { return s->hasFocus(); });
}

void ChannelEdits::countChange(int channel)
{
    markChannel(channel);
    m_throttle->markUserChange(channel);
}

void ChannelEdits::setForUser(int channel, int value)
{
    QScopedValueRollback internal(m_internalChange, channel + 1);
    m_channels[channel].slider->setValue(value);
}

void ChannelEdits::step(int channel, int delta)
{
    const QSlider *slider = m_channels[channel].slider;
    const int value = slider->value() + delta;
    // A step that would leave the slider's range does nothing rather than clamping.
    if (value >= slider->minimum() && value <= slider->maximum())
        setForUser(channel, value);
}

void ChannelEdits::sendNow(int channel)
{
    if (m_throttle->held())
        m_throttle->markUserChange(channel);
    else
        m_hooks.send(channel);
}

void ChannelEdits::markChannel(int channel)
{
    m_lastChannel = channel;
    QPushButton *button = m_channels[channel].button;
    if (!button->isChecked())
        button->setChecked(true);
}

bool ChannelEdits::deferWhileReloading(Request request, std::function<void()> call)
{
    if (!m_reloading)
        return false;
    (request == Request::View ? m_deferredView : m_deferredSelection) = std::move(call);
    return true;
}

void ChannelEdits::reload(const std::function<void()> &run)
{
    {
        QScopedValueRollback inReload(m_reloading, true);
        run();
    }
    // The reloading flag is already off here, so these calls run as ordinary requests, the view
    // request before the selection. Each call is moved out and its slot emptied before it runs.
    for (std::optional<std::function<void()>> *deferred : {&m_deferredView, &m_deferredSelection}) {
        if (!*deferred)
            continue;
        const std::function<void()> call = std::move(**deferred);
        deferred->reset();
        call();
    }
}

void ChannelEdits::loadValues(const std::function<int(int)> &valueOf)
{
    QScopedValueRollback settingSliders(m_loading, true);
    for (int channel = 0; channel < m_channels.size(); ++channel) {
        QSlider *slider = m_channels[channel].slider;
        const int before = slider->value();
        slider->setValue(valueOf(channel));
        // The slider emits no valueChanged when its value stays the same, so the value is stored
        // here instead. A value the slider clamps back to the old one lands here too.
        if (slider->value() == before)
            m_hooks.store(channel, before);
    }
}

void ChannelEdits::showModel(int model)
{
    for (int channel = 0; channel < m_channels.size(); ++channel) {
        const bool shown = EditorChannels::shownInModel(channel, model);
        m_channels[channel].strip->setVisible(shown);
        m_channels[channel].button->setVisible(shown);
    }
}
