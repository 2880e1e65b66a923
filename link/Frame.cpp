/*
 * Builds and checks the processor's frames, and recovers whole frames from a stream of reads.
 * FrameCutter keeps undecided bytes in m_pending, and m_arrivals records when each run of them
 * came. feed and giveUpWaitingStarts both end in cut, which walks the syncs, judges each candidate
 * by completeness, trailer, checksum and the candidates inside it, and drops settled bytes through
 * dropHeld. m_heldSinceMs, set whenever bytes stay held, tells the caller through giveUpDueMs when
 * to call again.
 */
#include "Frame.h"

#include <algorithm>

namespace Frame {

quint8 checksum(quint8 id, quint8 command, QByteArrayView lenAndPayload)
{
    int sum = id + command;
    for (char byte : lenAndPayload)
        sum += quint8(byte);
    // Only the low seven bits are kept: id 0x01, command 0x20, LEN 2 and payload 0x7F 0x10 sum to
    // 178, giving 50.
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
    // Reads the checksum byte after the payload LEN claims, so the frame must already hold that
    // many bytes; fit only calls this on complete candidates.
    return checksum(id(frame), command(frame), frame.sliced(LenOffset, 1 + payloadLength(frame))) == carriedChecksum(frame);
}

} // namespace Frame

FrameCutter::FrameCutter(const QByteArray &sync, const QByteArray &trailer)
    : m_sync(sync), m_trailer(trailer)
{
}

QList<QByteArray> FrameCutter::feed(const QByteArray &bytes, qint64 arrivedAtMs)
{
    // A start that had waited its time before these bytes came was given up without them, even
    // if they would complete it.
    QList<QByteArray> frames = giveUpWaitingStarts(arrivedAtMs);
    if (bytes.isEmpty())
        return frames;
    m_pending += bytes;
    // Bytes read in the same millisecond extend the last arrival, so there is one entry per
    // distinct time.
    if (!m_arrivals.isEmpty() && m_arrivals.last().atMs == arrivedAtMs)
        m_arrivals.last().end = m_pending.size();
    else
        m_arrivals.append({m_pending.size(), arrivedAtMs});
    // A start whose first byte arrived at or before this moment has waited startWaitMs; bytes fed
    // at 1500 give up a start that arrived at 1000.
    frames += cut(arrivedAtMs - startWaitMs);
    return frames;
}

QList<QByteArray> FrameCutter::giveUpWaitingStarts(qint64 nowMs)
{
    if (m_pending.isEmpty() || giveUpDueMs() > nowMs)
        return {};
    return cut(nowMs - startWaitMs);
}

void FrameCutter::clear()
{
    m_pending.clear();
    m_arrivals.clear();
}

QList<QByteArray> FrameCutter::cut(qint64 givenUpUpToMs)
{
    auto waitedEnough = [&](int start) { return arrivalMs(start) <= givenUpUpToMs; };
    QList<QByteArray> frames;
    int from = 0;
    // keepFrom is how many leading bytes are dropped when the walk ends; everything from it on
    // stays held.
    int keepFrom = 0;
    for (;;) {
        const int start = int(m_pending.indexOf(m_sync, from));
        if (start < 0) {
            // A tail that may begin a sync split across reads waits like a frame start.
            keepFrom = partialSyncFrom(from);
            if (keepFrom == m_pending.size())
                break;
            if (waitedEnough(keepFrom))
                keepFrom = int(m_pending.size());
            else
                m_heldSinceMs = arrivalMs(keepFrom);
            break;
        }
        const int length = claimedLength(start);
        if (!isComplete(start, length)) {
            if (waitedEnough(start) || validFrameFrom(start + 1)) {
                from = start + 1; // not a frame after all: search again after its sync
                continue;
            }
            keepFrom = start;
            m_heldSinceMs = arrivalMs(start);
            break;
        }
        const Fit own = fit(start, length);
        qint64 innerSinceMs = 0;
        // A candidate without its trailer is treated like one beaten from inside: the search
        // resumes after its sync.
        const Overlap inside = own == Fit::None ? Overlap::Beats
                                                : overlapInside(start, length, own, givenUpUpToMs, innerSinceMs);
        if (inside == Overlap::Beats) {
            from = start + 1;
            continue;
        }
        if (inside == Overlap::Undecided) {
            keepFrom = start;
            // The wait is timed from the inner candidate that could still overtake this frame, not
            // from this frame's own start.
            m_heldSinceMs = innerSinceMs;
            break;
        }
        frames.append(m_pending.mid(start, length));
        from = start + length;
    }
    dropHeld(keepFrom);
    return frames;
}

qsizetype FrameCutter::arrivalIndex(qsizetype at) const
{
    // Finds the first arrival whose end lies past `at`, the one holding that byte; when `at`
    // equals the bytes held it returns the number of arrivals.
    const auto arrival = std::upper_bound(m_arrivals.cbegin(), m_arrivals.cend(), at,
                                          [](qsizetype at, const Arrival &arrival) { return at < arrival.end; });
    return arrival - m_arrivals.cbegin();
}

void FrameCutter::dropHeld(qsizetype count)
{
    m_pending.remove(0, count);
    // Arrivals ending at or before count hold only dropped bytes: with ends 5 and 12, dropping 5
    // removes the first and leaves the second ending at 7.
    m_arrivals.remove(0, arrivalIndex(count));
    for (Arrival &arrival : m_arrivals)
        arrival.end -= count;
}

int FrameCutter::claimedLength(int start) const
{
    // LEN sits at LenOffset, so at least seven bytes from the sync must be there; a LEN of 4 then
    // claims 15 bytes.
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
    // The checksum is only checked once the trailer sits where LEN says, so Trailer means the
    // frame ends right but its sum differs.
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

FrameCutter::Overlap FrameCutter::overlapInside(int start, int length, Fit own, qint64 givenUpUpToMs,
                                                qint64 &waitingSinceMs) const
{
    const int end = start + length;
    Overlap result = Overlap::Loses;
    for (int inner = int(m_pending.indexOf(m_sync, start + 1)); inner >= 0 && inner < end;
         inner = int(m_pending.indexOf(m_sync, inner + 1))) {
        const int innerLength = claimedLength(inner);
        const bool within = innerLength > 0 && inner + innerLength <= end;
        if (!isComplete(inner, innerLength)) {
            // Reaching beyond this frame, it can only win by validating better, and only while it
            // may still be completed.
            if (own != Fit::TrailerAndChecksum && arrivalMs(inner) > givenUpUpToMs) {
                result = Overlap::Undecided;
                waitingSinceMs = arrivalMs(inner);
            }
            continue;
        }
        const Fit other = fit(inner, innerLength);
        // Fit is ordered None, Trailer, TrailerAndChecksum: a better fit wins outright, an equal
        // one only when it ends inside this frame.
        if (other > own || (other == own && within))
            return Overlap::Beats;
    }
    return result;
}

int FrameCutter::partialSyncFrom(int from) const
{
    for (int size = int(m_sync.size()) - 1; size > 0; --size) {
        const int start = int(m_pending.size()) - size;
        // The longest prefix of the sync is tried first, and only a tail starting at or after
        // `from` counts.
        if (start >= from && m_pending.endsWith(QByteArrayView(m_sync).first(size)))
            return start;
    }
    return int(m_pending.size());
}
