#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The acknowledgement wait of the device operations: send, pause, then poll a reply flag until it
// is seen or the try times out; only a timed-out try is followed by another send. Events keep
// being processed throughout, which is how the reply slots set the flag meanwhile.
class ReplyWait : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        int preWaitMs = 100; // pause after each send before the timer starts
        int timeoutMs;       // length of one try
        int tries;
    };

    explicit ReplyWait(QObject *parent = nullptr);

    // `replied` is asked afresh at every poll; the caller clears the flag before calling.
    // `afterTry` gets the number (1..tries) of each try that ended. Returns `replied()` at the end.
    bool waitForReply(const std::function<void()> &send, const std::function<bool()> &replied,
                      const Timing &timing, const std::function<void(int)> &afterTry = {});

public slots:
    void Time_Out();

private:
    QTimer m_waitTimer;
    bool m_timedOut = false;
};
