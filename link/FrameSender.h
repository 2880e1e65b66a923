#pragma once

#include <QByteArray>

// Where the controller hands request frames. The link threads implement it; tests record with it.
// Two paths are kept apart: most frames are queued one byte at a time, the two long frames
// (a boot-logo line, a program block) go as one buffer.
class FrameSender
{
public:
    virtual ~FrameSender() = default;

    // False while no link can carry a frame; the frame is then dropped.
    virtual bool canSend() const = 0;
    virtual void queueBytes(const QByteArray &frame) = 0;
    virtual void sendWhole(const QByteArray &frame) = 0;
};
