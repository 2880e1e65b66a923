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
    return cut(false);
}

QList<QByteArray> FrameCutter::flush()
{
    return cut(true);
}

QList<QByteArray> FrameCutter::cut(bool lineSilent)
{
    QList<QByteArray> frames;
    int from = 0;
    int keepFrom = 0;
    for (;;) {
        const int start = int(m_pending.indexOf(m_sync, from));
        if (start < 0) {
            keepFrom = lineSilent ? int(m_pending.size()) : partialSyncFrom(from);
            break;
        }
        const int length = claimedLength(start);
        if (!isComplete(start, length)) {
            if (lineSilent || validFrameFrom(start + 1)) {
                from = start + 1; // not a frame after all: search again after its sync
                continue;
            }
            keepFrom = start;
            break;
        }
        const Fit own = fit(start, length);
        const Overlap inside = own == Fit::None ? Overlap::Beats : overlapInside(start, length, own);
        if (inside == Overlap::Beats) {
            from = start + 1;
            continue;
        }
        if (inside == Overlap::Undecided && !lineSilent) {
            keepFrom = start;
            break;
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

bool FrameCutter::isComplete(int start, int length) const
{
    return length > 0 && start + length <= m_pending.size();
}

FrameCutter::Fit FrameCutter::fit(int start, int length) const
{
    const QByteArrayView frame = QByteArrayView(m_pending).sliced(start, length);
    if (!frame.endsWith(m_trailer))
        return Fit::None;
    return Frame::checksumMatches(frame) ? Fit::TrailerAndChecksum : Fit::Trailer;
}

bool FrameCutter::validFrameFrom(int from) const
{
    for (int start = int(m_pending.indexOf(m_sync, from)); start >= 0;
         start = int(m_pending.indexOf(m_sync, start + 1))) {
        const int length = claimedLength(start);
        if (isComplete(start, length) && fit(start, length) == Fit::TrailerAndChecksum)
            return true;
    }
    return false;
}

FrameCutter::Overlap FrameCutter::overlapInside(int start, int length, Fit own) const
{
    const int end = start + length;
    Overlap result = Overlap::Loses;
    for (int inner = int(m_pending.indexOf(m_sync, start + 1)); inner >= 0 && inner < end;
         inner = int(m_pending.indexOf(m_sync, inner + 1))) {
        const int innerLength = claimedLength(inner);
        const bool within = innerLength > 0 && inner + innerLength <= end;
        if (!isComplete(inner, innerLength)) {
            // Reaching beyond this frame, it can only win by validating better.
            if (own != Fit::TrailerAndChecksum)
                result = Overlap::Undecided;
            continue;
        }
        const Fit other = fit(inner, innerLength);
        if (other > own || (other == own && within))
            return Overlap::Beats;
    }
    return result;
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
