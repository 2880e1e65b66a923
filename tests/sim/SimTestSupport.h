#pragma once

// Frames as the application sends them and as the simulated processors should answer, and a
// blocking read for clients of the simulator.

#include "Frame.h"

#include <QByteArray>
#include <QDeadlineTimer>

inline QByteArray requestFrame(quint8 model, quint8 id, quint8 command, const QByteArray &payload = {})
{
    return Frame::encode(Frame::requestSync, model, id, command, char(payload.size()) + payload,
                         Frame::requestTrailer);
}

inline QByteArray replyFrame(quint8 model, quint8 id, quint8 command, const QByteArray &payload = {})
{
    return Frame::encode(Frame::replySync, model, id, command, char(payload.size()) + payload,
                         Frame::replyTrailer);
}

inline QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Reads from a socket or port until `count` bytes have come or the time is up.
template <typename Device>
QByteArray readBytes(Device &device, int count, int timeoutMs = 3000)
{
    QByteArray received = device.readAll();
    QDeadlineTimer deadline(timeoutMs);
    while (received.size() < count && !deadline.hasExpired()) {
        if (device.waitForReadyRead(int(deadline.remainingTime())))
            received += device.readAll();
    }
    return received;
}
