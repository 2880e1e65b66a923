#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

// Paces an editor's parameter frames. Every changed item (a channel, a band, a crossover side, as
// the editor encodes it in an int key) is remembered in the order of its first change, so no edit
// is lost when the user moves from one item to another between ticks. On a tick it sends when 4 or
// more changes are pending or on the fifth tick with any pending; once sending, it sends one item a
// tick until none is left. Each frame is built at send time, so it carries the item's latest value.
// The timer runs only while something is pending and the link does not probe its ports; what is
// pending then waits for the probe to end.
class SendThrottle : public QObject
{
    Q_OBJECT

public:
    using Sender = std::function<void(int key)>;
    using Hold = std::function<bool()>;

    SendThrottle(int intervalMs, Sender sender, QObject *parent = nullptr);
    ~SendThrottle() override;

    // While the hold is on (a reload from the device), ticks are skipped: what is pending waits for
    // the first tick after it.
    void setHold(Hold hold) { m_hold = std::move(hold); }
    // The hold is on, or the link probes its ports: nothing may be sent now.
    bool held() const;

    // Counts a change the user made, also while the hold is on: it goes out once the hold is off.
    // A reload's own changes are never marked.
    void markUserChange(int key, int weight = 1);
    bool hasPending() const { return !m_pending.isEmpty(); }
    bool isTicking() const { return m_timer.isActive(); }
    QList<int> pendingKeys() const { return m_pending; }

    // Sends everything pending now, in order; used before the edited record changes.
    void flush();
    static void flushAll();

    // One tick of the timer; public so tests can step the throttle deterministically.
    void tick();

private:
    void sendNext();
    void stopTicking();
    void probingPortsChanged(bool probing);

    QTimer m_timer;
    Sender m_sender;
    Hold m_hold;
    QList<int> m_pending;
    int m_pendingCount = 0;
    int m_tickCount = 0;
    bool m_draining = false;
};
