/*
 * Paces sends with a timer per throttle: markUserChange queues a key and starts ticking, tick
 * decides whether a send is due, and sendNext hands the oldest key to the sender. A process-wide
 * list of live throttles lets flushAll empty every one; a throttle joins it on construction and
 * leaves it on destruction.
 */
#include "SendThrottle.h"

#include "CComCtrl.h"

namespace {

// A function-local static, so the list already exists when the first throttle registers, whatever
// the order of static initialisation.
QList<SendThrottle *> &liveThrottles()
{
    static QList<SendThrottle *> throttles;
    return throttles;
}

constexpr int sendAtPending = 4;
constexpr int sendAtTick = 5;

} // namespace

SendThrottle::SendThrottle(int intervalMs, Sender sender, QObject *parent)
    : QObject(parent), m_sender(std::move(sender))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SendThrottle::tick);
    if (comCtrl)
        connect(comCtrl, &CComCtrl::probingPortsChanged, this, &SendThrottle::probingPortsChanged);
    liveThrottles().append(this);
}

SendThrottle::~SendThrottle()
{
    liveThrottles().removeOne(this);
}

void SendThrottle::markUserChange(int key, int weight)
{
    if (!m_pending.contains(key))
        m_pending.append(key);
    // A key that is already pending keeps its place in the queue, but its weight still counts
    // toward sendAtPending.
    m_pendingCount += weight;
    // The first pending item starts the ticks; they stop again once nothing is left.
    if (!m_timer.isActive() && !linkProbingPorts())
        m_timer.start();
}

bool SendThrottle::held() const
{
    return (m_hold && m_hold()) || linkProbingPorts();
}

void SendThrottle::probingPortsChanged(bool probing)
{
    // Nothing can go out while the ports are probed: the ticks wait, and the items with them.
    if (probing)
        m_timer.stop();
    else if (!m_pending.isEmpty())
        m_timer.start();
}

void SendThrottle::tick()
{
    // A held tick neither sends nor counts toward sendAtTick.
    if (held())
        return;
    if (m_pending.isEmpty()) {
        stopTicking();
        return;
    }
    ++m_tickCount;
    if (m_draining || m_pendingCount >= sendAtPending || m_tickCount >= sendAtTick)
        sendNext();
}

void SendThrottle::sendNext()
{
    const int key = m_pending.takeFirst();
    m_pendingCount = 0;
    // The timer stops before the sender is called, so a change marked from inside the sender
    // starts it again.
    m_draining = !m_pending.isEmpty();
    if (!m_draining)
        stopTicking();
    m_sender(key);
}

void SendThrottle::stopTicking()
{
    m_tickCount = 0;
    m_timer.stop();
}

void SendThrottle::flush()
{
    // Sends without consulting held(); the last sendNext leaves the timer stopped.
    while (!m_pending.isEmpty())
        sendNext();
}

void SendThrottle::flushAll()
{
    for (SendThrottle *throttle : liveThrottles())
        throttle->flush();
}
