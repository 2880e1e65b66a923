#pragma once

#include "FrameSender.h"

#include <QList>

// Stands in for the link: records the frames the controller hands over, in order.
class RecordingSender : public FrameSender
{
public:
    bool canSend() const override { return linkUp; }
    void send(const QByteArray &frame) override { frames.append(frame); }

    QByteArray lastFrame() const { return frames.isEmpty() ? QByteArray() : frames.last(); }

    bool linkUp = true;
    QList<QByteArray> frames;
};
