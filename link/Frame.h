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
// up to the next sync. A sync is only a frame start if what it claims holds up: a candidate that
// ends without its trailer is given up at its sync and the bytes after it searched again, and so
// is a candidate that still waits for bytes while a complete frame already stands behind it (a
// stray sync or a truncated frame must not hold back the replies that follow it). Where two
// complete candidates overlap, the one that validates better wins (trailer, then checksum); the
// later one wins a tie, since a real frame rarely carries another whole one in its payload while
// a false start's claimed length readily ends on a real frame's trailer.
//
// Only the frame start being completed is kept, so fewer than Frame::maxLength bytes are ever held.
class FrameCutter
{
public:
    // The line may fall silent only between frames: at 38400 baud a reply's bytes follow each
    // other within a character time (0.26 ms), a USB serial adapter passes them on at least every
    // 16 ms, and over TCP a reply comes in one segment (a peer still delaying for Nagle and
    // delayed acknowledgements stalls about 40 ms). Requests leave 100 to 200 ms apart, so a
    // processor is silent far longer between its replies. A frame start that waited this long
    // will not be completed: the receiver gives it up (clear) before the next reply comes.
    static constexpr int lineSilenceMs = 50;

    FrameCutter(const QByteArray &sync, const QByteArray &trailer);

    // The complete frames found with these bytes, in the order they arrived.
    QList<QByteArray> feed(const QByteArray &bytes);
    // Drops the bytes held: for a new link, and when nothing arrived for lineSilenceMs (a complete
    // frame behind the start held would already have been cut, so nothing held is worth keeping).
    void clear() { m_pending.clear(); }
    int pendingBytes() const { return m_pending.size(); }

private:
    enum class Fit { None, Trailer, TrailerAndChecksum };

    // The length a candidate at `start` claims; 0 while its LEN byte has not arrived.
    int claimedLength(int start) const;
    // How well the complete candidate at `start` holds up.
    Fit fit(int start, int length) const;
    // Does a complete candidate that fits at least `atLeast` start in [from, before)?
    bool completeFrameIn(int from, int before, Fit atLeast) const;
    // Where the bytes worth keeping begin once no sync is left from `from` on: a tail that may be
    // the beginning of a sync split across reads.
    int partialSyncFrom(int from) const;

    QByteArray m_sync;
    QByteArray m_trailer;
    QByteArray m_pending;
};
