#pragma once

#include "FrameSender.h"

#include <QElapsedTimer>
#include <QList>

// Stands between the controller and the link: passes each frame on and notes when it left the
// application, the moment its pacing is judged by. Where the peer reads frames, a busy machine's
// delays may join two of them in one read.
class TimingSender : public FrameSender
{
public:
    explicit TimingSender(FrameSender *next) : m_next(next) { m_clock.start(); }
    bool canSend() const override { return m_next->canSend(); }
    void send(const QByteArray &frame) override
    {
        sentMs << m_clock.elapsed();
        m_next->send(frame);
    }
    QList<qint64> sentMs;

private:
    FrameSender *m_next;
    QElapsedTimer m_clock;
};
