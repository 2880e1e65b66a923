/*
 * Decodes the processor's hex connect reply; a reply whose command byte is the disconnect code
 * leaves every field except accepted at its default.
 */
#include "ConnectReply.h"

#include "Commands.h"
#include "HexText.h"

ConnectReply ConnectReply::parse(const QString &text)
{
    // Bytes: model, id, command, length, then the payload.
    const QByteArray bytes = hexStringToBytes(text);
    ConnectReply reply;
    reply.accepted = byteAt(bytes, 2) != CMD_DISCONNECT;
    if (!reply.accepted)
        return reply;
    reply.lockState = quint8(byteAt(bytes, 5));
    reply.projectLocked = quint8(byteAt(bytes, 6));
    // Low byte at 7, seven high bits at 8: bytes 0x34 and 0x81 give 0x34 | 0x01 << 8 = 308.
    reply.restartCount = byteAt(bytes, 7) | (byteAt(bytes, 8) & 0x7F) << 8;
    reply.currentProgram = quint8(byteAt(bytes, 9));
    return reply;
}
