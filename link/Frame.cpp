#include "Frame.h"

namespace Frame {

quint8 checksum(quint8 id, quint8 command, const QByteArray &lenAndPayload)
{
    int sum = id + command;
    for (char byte : lenAndPayload)
        sum += quint8(byte);
    return quint8(sum & 0x7F);
}

QByteArray encode(const QByteArray &sync, quint8 model, quint8 id, quint8 command,
                  const QByteArray &lenAndPayload, const QByteArray &trailer)
{
    QByteArray frame;
    frame.reserve(sync.size() + 3 + lenAndPayload.size() + 1 + trailer.size());
    frame += sync;
    frame += char(model);
    frame += char(id);
    frame += char(command);
    frame += lenAndPayload;
    frame += char(checksum(id, command, lenAndPayload));
    frame += trailer;
    return frame;
}

bool checksumMatches(const QByteArray &frame)
{
    const QByteArray summed = frame.mid(LenOffset, 1 + payloadLength(frame));
    return checksum(id(frame), command(frame), summed) == carriedChecksum(frame);
}

} // namespace Frame

FrameCutter::FrameCutter(const QByteArray &sync, const QByteArray &trailer)
    : m_sync(sync), m_trailer(trailer)
{
}

QList<QByteArray> FrameCutter::feed(const QByteArray &bytes)
{
    m_pending += bytes;
    if (m_pending.size() > bufferLimit)
        m_pending.remove(0, m_pending.size() - bufferLimit);

    QList<QByteArray> frames;
    for (;;) {
        const int start = m_pending.indexOf(m_sync);
        if (start < 0) {
            // Keep a tail that may be the beginning of a sync split across reads.
            m_pending = m_pending.right(m_sync.size() - 1);
            break;
        }
        if (start > 0)
            m_pending.remove(0, start);
        if (m_pending.size() <= Frame::LenOffset)
            break;
        const int length = Frame::overhead + quint8(m_pending.at(Frame::LenOffset));
        if (m_pending.size() < length)
            break;
        if (m_pending.mid(length - m_trailer.size(), m_trailer.size()) != m_trailer) {
            m_pending.remove(0, 1); // not a frame after all: look for the next sync
            continue;
        }
        frames.append(m_pending.left(length));
        m_pending.remove(0, length);
    }
    return frames;
}
