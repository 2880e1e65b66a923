#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What a well-formed request looks like: the payload length of each command, the channel codes,
// and the value ranges the processor accepts.
namespace RequestFormat {

constexpr int channelCount = 12;
constexpr int blockCount = 26;
constexpr int blockSize = 64;
constexpr int userProgramCount = 30;
constexpr int programCount = 40;
constexpr int logoLineCount = 11;
constexpr int logoLineSize = 48;
constexpr int passwordSize = 8;
constexpr int programNameSize = 20;

// Whether a model code is one of the three processor models.
bool isModelCode(int code);

// The 16-bit value stored low byte first at offset at of a payload.
int word(const QByteArray &payload, int at);

// The payload length the command always carries; -1 for a code that is no request.
int payloadLength(quint8 command);

// Channel index 0..11 of a channel code (0x00..0x03 inputs, 0x10..0x17 outputs), or -1.
int channelIndex(quint8 code);
// Output index 0..7 of an output code (0x10..0x17), or -1.
int outputIndex(quint8 code);

// Empty when the frame is a request the processor can act on; otherwise what is wrong with it,
// the first fault found: framing, checksum, address, length, then the values.
QString problem(const QByteArray &frame);

// Bytes as hex text for logs; a lock request shows its payload (the password) masked.
QString loggableText(const QByteArray &frame);

} // namespace RequestFormat
