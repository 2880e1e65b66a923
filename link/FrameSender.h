#pragma once

#include <QByteArray>

// Where the controller hands request frames. The link implements it; tests record with it. The
// request frames and the two long frames (a boot-logo line, a program block) come by their own
// calls, and every frame reaches the link whole, in the order handed over.
class FrameSender
{
public:
    virtual ~FrameSender() = default;

    // False while no link can carry a frame; the frame is then dropped.
    virtual bool canSend() const = 0;
    virtual void queueBytes(const QByteArray &frame) = 0;
    virtual void sendWhole(const QByteArray &frame) = 0;
};
