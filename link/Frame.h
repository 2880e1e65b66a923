#pragma once

#include <QByteArray>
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

enum Offset { ModelOffset = 3, IdOffset = 4, CommandOffset = 5, LenOffset = 6, PayloadOffset = 7 };

quint8 checksum(quint8 id, quint8 command, const QByteArray &lenAndPayload);

// lenAndPayload is the LEN byte followed by the payload bytes, as the command builders produce it.
QByteArray encode(const QByteArray &sync, quint8 model, quint8 id, quint8 command,
                  const QByteArray &lenAndPayload, const QByteArray &trailer);

inline quint8 model(const QByteArray &frame) { return quint8(frame.at(ModelOffset)); }
inline quint8 id(const QByteArray &frame) { return quint8(frame.at(IdOffset)); }
inline quint8 command(const QByteArray &frame) { return quint8(frame.at(CommandOffset)); }
inline int payloadLength(const QByteArray &frame) { return quint8(frame.at(LenOffset)); }
inline QByteArray payload(const QByteArray &frame) { return frame.mid(PayloadOffset, payloadLength(frame)); }
inline quint8 carriedChecksum(const QByteArray &frame) { return quint8(frame.at(PayloadOffset + payloadLength(frame))); }
bool checksumMatches(const QByteArray &frame);

} // namespace Frame

// Cuts a byte stream into whole frames. A frame may arrive over several reads, so bytes are kept
// until the frame is complete; bytes that cannot start a frame are skipped up to the next sync,
// and a candidate without its trailer is given up at its sync so the cutter finds the next one.
class FrameCutter
{
public:
    static constexpr int bufferLimit = 4096;

    FrameCutter(const QByteArray &sync, const QByteArray &trailer);

    QList<QByteArray> feed(const QByteArray &bytes);
    void clear() { m_pending.clear(); }
    int pendingBytes() const { return m_pending.size(); }

private:
    QByteArray m_sync;
    QByteArray m_trailer;
    QByteArray m_pending;
};
