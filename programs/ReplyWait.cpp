#include "ReplyWait.h"

#include "WaitMs.h"

namespace {
constexpr int pollMs = 150;
}

ReplyWait::ReplyWait(QObject *parent)
    : QObject(parent)
{
    m_waitTimer.setSingleShot(true);
    // A coarse timer may end a try up to 5 % early, before a slow processor's answer was due.
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_waitTimer, &QTimer::timeout, this, &ReplyWait::Time_Out);
}

void ReplyWait::Time_Out()
{
    m_timedOut = true;
    m_waitTimer.stop();
}

bool ReplyWait::waitForReply(const std::function<void()> &send, const std::function<bool()> &replied,
                             const Timing &timing, const std::function<void(int)> &afterTry)
{
    for (int attempt = 1; attempt <= timing.tries; ++attempt) {
        m_timedOut = false;
        send();
        waitMs(unsigned(timing.preWaitMs));
        m_waitTimer.start(timing.timeoutMs);
        // The flag is read again after the wait in which the try timed out: on a busy machine the
        // reply and the time-out may be handled in the same pass, and that reply ends the wait
        // instead of another send.
        bool seen = replied();
        while (!seen && !m_timedOut) {
            waitMs(pollMs);
            seen = replied();
        }
        m_waitTimer.stop();
        if (afterTry)
            afterTry(attempt);
        if (seen)
            break;
    }
    return replied();
}
