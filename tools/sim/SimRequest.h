#pragma once

#include "Frame.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One entry of the bus's request log: a frame cut from the received bytes, or a run of bytes
// that belonged to no frame (then `bytes` is empty and `error` says how many were dropped).
struct SimRequest
{
    qint64 timeMs = 0;     // when the frame was complete, ms since the bus started (monotonic)
    QByteArray bytes;      // exactly as received
    bool valid = false;
    QString error;         // why the frame is not valid; empty when it is
    bool answered = false; // a processor made a reply (a fault may still have kept it off the wire)
    int client = 0;        // the transport's client it came from

    bool isFrame() const { return bytes.size() >= Frame::overhead; }
    quint8 model() const { return isFrame() ? Frame::model(bytes) : 0; }
    quint8 id() const { return isFrame() ? Frame::id(bytes) : 0; }
    quint8 command() const { return isFrame() ? Frame::command(bytes) : 0; }
    QByteArray payload() const { return isFrame() ? Frame::payload(bytes) : QByteArray(); }

    // One line for a log: time, bytes (lock payloads masked), and what became of it.
    QString describe() const;
};

// One write the bus made on the link.
struct SimWrite
{
    qint64 timeMs = 0;
    QByteArray bytes;
    int client = 0; // SimBus::everyClient for an unsolicited report
};

Q_DECLARE_METATYPE(SimRequest)
