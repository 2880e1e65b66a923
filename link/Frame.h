#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The processor's frame format, shared by both directions:
//   sync(3) model id command LEN payload(LEN) checksum trailer(3)
// The checksum is (id + command + LEN + payload) modulo 128; the model code is not summed.
namespace Frame {

inline const QByteArray requestSync = QByteArrayLiteral("\xB1\xB2\xB3");
inline const QByteArray requestTrailer = QByteArrayLiteral("\xA4\xA5\xA6");
inline const QByteArray replySync = QByteArrayLiteral("\x44\x55\x66");
inline const QByteArray replyTrailer = QByteArrayLiteral("\x11\x22\x33");

constexpr int overhead = 11;           // frame length without the payload
constexpr int maxLength = overhead + 255; // LEN is one byte

enum Offset { ModelOffset = 3, IdOffset = 4, CommandOffset = 5, LenOffset = 6, PayloadOffset = 7 };

quint8 checksum(quint8 id, quint8 command, QByteArrayView lenAndPayload);

// lenAndPayload is the LEN byte followed by the payload bytes, as the command builders produce it.
QByteArray encode(const QByteArray &sync, quint8 model, quint8 id, quint8 command,
                  const QByteArray &lenAndPayload, const QByteArray &trailer);

inline quint8 model(QByteArrayView frame) { return quint8(frame.at(ModelOffset)); }
inline quint8 id(QByteArrayView frame) { return quint8(frame.at(IdOffset)); }
inline quint8 command(QByteArrayView frame) { return quint8(frame.at(CommandOffset)); }
inline int payloadLength(QByteArrayView frame) { return quint8(frame.at(LenOffset)); }
inline QByteArray payload(const QByteArray &frame) { return frame.mid(PayloadOffset, payloadLength(frame)); }
inline quint8 carriedChecksum(QByteArrayView frame) { return quint8(frame.at(PayloadOffset + payloadLength(frame))); }
bool checksumMatches(QByteArrayView frame);

} // namespace Frame

// Cuts a byte stream into whole frames. A frame may arrive over several reads, so the bytes of a
// frame not yet complete are kept for the next read. Bytes that cannot start a frame are skipped
// up to the next sync. A sync is only a frame start if what it claims holds up:
// - a candidate that ends without its trailer is given up at its sync, and the bytes after it are
//   searched again;
// - a candidate still waiting for bytes is given up as soon as a complete frame with a matching
//   checksum stands behind it, or once startWaitMs has passed since its own first byte arrived,
//   whatever keeps arriving after it: a stray sync or a truncated frame must not hold back the
//   replies that follow it, even those whose checksum does not match. Each start is timed on its
//   own, so a reply still arriving is not given up along with an older start in front of it;
// - where two candidates overlap, the one that validates better wins (trailer, then checksum). On
//   a tie, a candidate lying wholly inside the other wins, since a false start's claimed length
//   readily ends on a real frame's trailer while a real frame rarely carries another whole one in
//   its payload; a candidate reaching beyond the other's end loses a tie, so a frame that
//   validates is never held back by a sync in its payload.
// Every choice is made only once the bytes or the time that decide it are there, so the frames cut
// are the same however the bytes are split into reads, for the same arrival times. Times are
// monotonic milliseconds from the caller, which keeps the cutter free of any clock: the caller
// tells it when bytes arrived (when the link read them, however late they are fed), and when a
// waiting start is due to be given up (giveUpDueMs), so that nothing waits for the next read to be
// decided.
//
// A frame start is kept until it is decided: at most the frame start itself and a candidate
// starting inside it, so fewer than 2 * Frame::maxLength bytes are ever held.
class FrameCutter
{
public:
    // How long a frame start waits for the rest of its frame, from its first byte, however much
    // else arrives meanwhile. A reply's bytes come close together, so one split by a pause of
    // 150 ms (a TCP-to-serial bridge retransmitting, a USB adapter holding bytes) is still joined,
    // with room for a busy machine running the reading thread late. It stays well under the
    // shortest wait for a reply (a connect is answered within 1100 ms), so a reply held back behind
    // a start that is never completed still reaches the operation waiting for it. After a silence
    // this long, no start is left waiting.
    static constexpr int startWaitMs = 500;

    FrameCutter(const QByteArray &sync, const QByteArray &trailer);

    // The complete frames found with these bytes, in the order they arrived. Starts due to be
    // given up by arrivedAtMs are given up first, as if on time, before the new bytes are looked
    // at.
    QList<QByteArray> feed(const QByteArray &bytes, qint64 arrivedAtMs);
    // Gives up the frame starts that have waited startWaitMs by nowMs, and cuts the frames they
    // held back.
    QList<QByteArray> giveUpWaitingStarts(qint64 nowMs);
    // While bytes are held: the moment the start holding them has waited startWaitMs, when giving
    // up waiting starts next changes what is held.
    qint64 giveUpDueMs() const { return m_heldSinceMs + startWaitMs; }
    // Drops the bytes held, for a new link.
    void clear();
    int pendingBytes() const { return m_pending.size(); }

private:
    enum class Fit { None, Trailer, TrailerAndChecksum };
    // What the candidates starting inside a complete one do to it.
    enum class Overlap { Loses, Undecided, Beats };
    // The bytes held up to `end` (exclusive) arrived at `atMs`, those before at earlier times.
    struct Arrival
    {
        qsizetype end;
        qint64 atMs;
    };

    // Starts whose first byte arrived at or before givenUpUpToMs have waited long enough.
    QList<QByteArray> cut(qint64 givenUpUpToMs);
    // The entry of m_arrivals for the held byte at `at`.
    qsizetype arrivalIndex(qsizetype at) const;
    qint64 arrivalMs(qsizetype at) const { return m_arrivals.at(arrivalIndex(at)).atMs; }
    void dropHeld(qsizetype count);
    // The length a candidate at `start` claims; 0 while its LEN byte has not arrived.
    int claimedLength(int start) const;
    bool isComplete(int start, int length) const;
    // How well the complete candidate at `start` holds up.
    Fit fit(int start, int length) const;
    // Does a complete candidate with a matching checksum start in [from, end of the bytes held)?
    bool validFrameFrom(int from) const;
    // Does a candidate starting inside the complete one at `start` beat it (see the class comment)?
    // Undecided while one that might still waits for bytes; `waitingSinceMs` is then when the last
    // such candidate began, whose giving up decides it.
    Overlap overlapInside(int start, int length, Fit own, qint64 givenUpUpToMs, qint64 &waitingSinceMs) const;
    // Where the bytes worth keeping begin once no sync is left from `from` on: a tail that may be
    // the beginning of a sync split across reads.
    int partialSyncFrom(int from) const;

    QByteArray m_sync;
    QByteArray m_trailer;
    QByteArray m_pending;
    QList<Arrival> m_arrivals;
    // When the start whose giving up would change what is held arrived.
    qint64 m_heldSinceMs = 0;
};
