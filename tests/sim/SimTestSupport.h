#pragma once

// Frames as the application sends them and as the simulated processors should answer.

#include "Frame.h"

#include <QByteArray>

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
