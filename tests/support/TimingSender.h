#pragma once

#include "FrameSender.h"

#include <QElapsedTimer>
#include <QList>

// Stands between the controller and the link: passes each frame on and notes it and when it left
// the application, the moment its pacing is judged by. Where the peer reads frames, a busy
// machine's delays may join two of them in one read or hold one back.
class TimingSender : public FrameSender
{
public:
    explicit TimingSender(FrameSender *next) : m_next(next) { m_clock.start(); }
    bool canSend() const override { return m_next->canSend(); }
    void send(const QByteArray &frame) override
    {
        sentMs << m_clock.elapsed();
        frames << frame;
        m_next->send(frame);
    }
    // When each frame left, and the frame, in the order sent.
    QList<qint64> sentMs;
    QList<QByteArray> frames;

private:
    FrameSender *m_next;
    QElapsedTimer m_clock;
};
