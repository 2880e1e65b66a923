#pragma once

#include "FrameSender.h"

#include <QList>

// Stands in for the link: records what the controller hands over, keeping the two paths apart.
class RecordingSender : public FrameSender
{
public:
    struct Handover
    {
        bool whole;
        QByteArray frame;
    };

    bool canSend() const override { return linkUp; }
    void queueBytes(const QByteArray &frame) override { handovers.append({false, frame}); }
    void sendWhole(const QByteArray &frame) override { handovers.append({true, frame}); }

    QByteArray lastFrame() const { return handovers.isEmpty() ? QByteArray() : handovers.last().frame; }

    bool linkUp = true;
    QList<Handover> handovers;
};
