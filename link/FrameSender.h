#pragma once

#include <QByteArray>

// Where the controller hands request frames. The link implements it; tests record with it. Every
// frame, short or long (a boot-logo line, a program block), reaches the link whole, in the order
// handed over.
class FrameSender
{
public:
    virtual ~FrameSender() = default;

    // False while no link can carry a frame; the frame is then dropped.
    virtual bool canSend() const = 0;
    virtual void send(const QByteArray &frame) = 0;
};
