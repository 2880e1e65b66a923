#pragma once

#include "SendThrottle.h"

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QPushButton;
class QSlider;
class QWidget;

// How an editor with one strip per channel (gain, delay) treats its value changes. Every change is
// stored and shown; only the user's own changes move the channel's link group and are counted for
// the send throttle, once per group, for the group's highest channel. A reload's changes neither
// propagate nor count, and a reload or channel selection asked for while a reload runs (from inside
// its event-processing wait) runs once that reload is over.
class ChannelEdits : public QObject
{
    Q_OBJECT

public:
    struct Channel
    {
        QWidget *strip = nullptr;
        QPushButton *button = nullptr;  // checked for the channel edited last
        QSlider *slider = nullptr;      // holds the channel's value
        QList<QSlider *> userSliders;   // a change made while one of them has focus is the user's
    };

    struct Hooks
    {
        std::function<void(int channel, int value)> store; // record, display copy, overview
        std::function<void(int channel)> send;
        std::function<bool()> sendsSuppressed;             // a reload keeps sends off the wire
    };

    enum class Request { View, Selection };

    ChannelEdits(QList<Channel> channels, Hooks hooks, int sendIntervalMs, QObject *parent);

    // The slot of a channel's value slider.
    void valueChanged(int channel, int value);
    // Sets a channel's value on the user's behalf: step buttons, typed values, other views.
    void setForUser(int channel, int value);
    void step(int channel, int delta);
    // Sends a channel at once (a button that does not wait for the throttle). While a reload keeps
    // sends off the wire, or the link probes its ports, the frame would be dropped, so the change
    // is counted for the throttle instead and goes out once the hold is over.
    void sendNow(int channel);

    void markChannel(int channel);
    int lastChannel() const { return m_lastChannel; }

    // True when a reload is running: the request is kept (the latest of each kind) and made again
    // once the reload is over.
    bool deferWhileReloading(Request request, std::function<void()> call);
    // Runs a reload, then the requests deferred meanwhile.
    void reload(const std::function<void()> &run);
    // Sets every channel's slider from the record; a slider that does not move is stored all the
    // same, so every display copy matches the record afterwards.
    void loadValues(const std::function<int(int channel)> &valueOf);

    // Shows the strips and channel buttons of the channels a model (index 0..2) has.
    void showModel(int model);

private:
    bool isUserChange(int channel) const;
    void countChange(int channel);

    QList<Channel> m_channels;
    Hooks m_hooks;
    SendThrottle *m_throttle = nullptr;
    int m_lastChannel = 0;
    int m_internalChange = 0;         // channel number (1..12) being set for the user, else 0
    bool m_loading = false;           // a reload is setting the sliders
    bool m_propagating = false;       // a user change is moving the rest of its link group
    bool m_reloading = false;         // inside a reload, its wait included
    std::optional<std::function<void()>> m_deferredView;
    std::optional<std::function<void()>> m_deferredSelection;
};
