#pragma once

#include "FrameSender.h"

#include <QList>
#include <functional>

// Stands in for the link: records the frames the controller hands over, in order.
class RecordingSender : public FrameSender
{
public:
    bool canSend() const override { return linkUp; }
    void send(const QByteArray &frame) override
    {
        frames.append(frame);
        if (onSend)
            onSend(frame);
    }

    QByteArray lastFrame() const { return frames.isEmpty() ? QByteArray() : frames.last(); }

    bool linkUp = true;
    QList<QByteArray> frames;
    // Told of each frame as it is handed over, for a test that answers it or looks at the window
    // at that moment.
    std::function<void(const QByteArray &)> onSend;
};
