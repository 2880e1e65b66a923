/*
 * Builds the ARP probe frame field by field, high byte first, and reads a received frame's fields
 * at fixed offsets to recognise the reply to that probe.
 */
#include "ArpFrame.h"

namespace ArpFrame {
namespace {

// Offsets in the Ethernet II frame: the EtherType follows the two 6-byte addresses, the ARP
// operation sits 6 bytes into the payload after the 14-byte header, and the target IP ends at byte
// 42.
enum Offset {
    EtherTypeOffset = 12,
    OperationOffset = 20,
    SenderMacOffset = 22,
    TargetIpOffset = 38,
};
constexpr int macLength = 6;
constexpr quint16 etherTypeArp = 0x0806;
constexpr quint16 arpRequest = 1;
constexpr quint16 arpReply = 2;

void appendWord(QByteArray &frame, quint16 value)
{
    // 0x0806 goes out as 0x08, then 0x06.
    frame.append(char(value >> 8)).append(char(value & 0xFF));
}

void appendLong(QByteArray &frame, quint32 value)
{
    appendWord(frame, quint16(value >> 16));
    appendWord(frame, quint16(value & 0xFFFF));
}

quint16 wordAt(const QByteArray &frame, int offset)
{
    return quint16(quint8(frame.at(offset)) << 8 | quint8(frame.at(offset + 1)));
}

quint32 longAt(const QByteArray &frame, int offset)
{
    return quint32(wordAt(frame, offset)) << 16 | wordAt(frame, offset + 2);
}

const QByteArray probeSenderMac(macLength, '\x0F');

} // namespace

QByteArray probeRequest(quint32 targetIpv4)
{
    QByteArray frame;
    frame.reserve(length);
    frame.append(QByteArray(macLength, '\xFF')); // broadcast
    frame.append(probeSenderMac);
    appendWord(frame, etherTypeArp);
    appendWord(frame, 1);      // hardware: Ethernet
    appendWord(frame, 0x0800); // protocol: IPv4
    frame.append(char(macLength)).append(char(4));
    appendWord(frame, arpRequest);
    frame.append(probeSenderMac);
    appendLong(frame, probeSenderIp);
    frame.append(QByteArray(macLength, '\0'));
    appendLong(frame, targetIpv4);
    return frame;
}

bool isProbeReply(const QByteArray &frame)
{
    // The length test comes first, so no read reaches past byte 41; matching the made-up sender IP
    // ties the reply to this probe alone.
    return frame.size() >= length && wordAt(frame, EtherTypeOffset) == etherTypeArp
        && wordAt(frame, OperationOffset) == arpReply && longAt(frame, TargetIpOffset) == probeSenderIp;
}

QByteArray senderMac(const QByteArray &frame)
{
    return frame.mid(SenderMacOffset, macLength);
}

} // namespace ArpFrame
