#include "SendThrottle.h"

namespace {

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
    m_timer.start();
    liveThrottles().append(this);
}

SendThrottle::~SendThrottle()
{
    liveThrottles().removeOne(this);
}

void SendThrottle::markChanged(int key, int weight)
{
    if (!held())
        markUserChange(key, weight);
}

void SendThrottle::markUserChange(int key, int weight)
{
    if (!m_pending.contains(key))
        m_pending.append(key);
    m_pendingCount += weight;
}

void SendThrottle::tick()
{
    if (held())
        return;
    if (m_pending.isEmpty()) {
        m_tickCount = 0;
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
    m_draining = !m_pending.isEmpty();
    if (!m_draining)
        m_tickCount = 0;
    m_sender(key);
}

void SendThrottle::flush()
{
    while (!m_pending.isEmpty())
        sendNext();
}

void SendThrottle::flushAll()
{
    for (SendThrottle *throttle : liveThrottles())
        throttle->flush();
}
