#include "Frame.h"

namespace Frame {

quint8 checksum(quint8 id, quint8 command, QByteArrayView lenAndPayload)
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

bool checksumMatches(QByteArrayView frame)
{
    return checksum(id(frame), command(frame), frame.sliced(LenOffset, 1 + payloadLength(frame))) == carriedChecksum(frame);
}

} // namespace Frame

FrameCutter::FrameCutter(const QByteArray &sync, const QByteArray &trailer)
    : m_sync(sync), m_trailer(trailer)
{
}

QList<QByteArray> FrameCutter::feed(const QByteArray &bytes)
{
    m_pending += bytes;
    QList<QByteArray> frames;
    int from = 0;
    int keepFrom = 0;
    for (;;) {
        const int start = int(m_pending.indexOf(m_sync, from));
        if (start < 0) {
            keepFrom = partialSyncFrom(from);
            break;
        }
        const int length = claimedLength(start);
        if (length == 0 || start + length > m_pending.size()) {
            // Worth waiting for the rest only while no complete frame stands behind this start.
            if (completeFrameIn(start + 1, int(m_pending.size()), Fit::Trailer)) {
                from = start + 1;
                continue;
            }
            keepFrom = start;
            break;
        }
        const Fit own = fit(start, length);
        if (own == Fit::None || completeFrameIn(start + 1, start + length, own)) {
            from = start + 1; // not a frame after all: search again after its sync
            continue;
        }
        frames.append(m_pending.mid(start, length));
        from = start + length;
    }
    m_pending.remove(0, keepFrom);
    return frames;
}

int FrameCutter::claimedLength(int start) const
{
    if (m_pending.size() - start <= Frame::LenOffset)
        return 0;
    return Frame::overhead + quint8(m_pending.at(start + Frame::LenOffset));
}

FrameCutter::Fit FrameCutter::fit(int start, int length) const
{
    const QByteArrayView frame = QByteArrayView(m_pending).sliced(start, length);
    if (!frame.endsWith(m_trailer))
        return Fit::None;
    return Frame::checksumMatches(frame) ? Fit::TrailerAndChecksum : Fit::Trailer;
}

bool FrameCutter::completeFrameIn(int from, int before, Fit atLeast) const
{
    for (int start = int(m_pending.indexOf(m_sync, from)); start >= 0 && start < before;
         start = int(m_pending.indexOf(m_sync, start + 1))) {
        const int length = claimedLength(start);
        if (length > 0 && start + length <= m_pending.size() && fit(start, length) >= atLeast)
            return true;
    }
    return false;
}

int FrameCutter::partialSyncFrom(int from) const
{
    for (int size = int(m_sync.size()) - 1; size > 0; --size) {
        const int start = int(m_pending.size()) - size;
        if (start >= from && m_pending.endsWith(QByteArrayView(m_sync).first(size)))
            return start;
    }
    return int(m_pending.size());
}
