#pragma once

#include <QByteArray>
#include <QString>

// Frames are assembled and inspected as hex text: two digits per byte, most significant first.

// Each byte as two lower-case hex digits, no separators.
QString bytesToHexString(const QByteArray &bytes);

// Converts digit pairs to bytes. Blanks may stand before a pair (never inside one); the
// conversion stops at the first character that is not a hex digit, and a lone last digit is dropped.
QByteArray hexStringToBytes(const QString &text);

// Sum of the bytes of the text modulo 128, as two lower-case hex digits.
QString frameChecksum(const QString &text);

// A byte value as two lower-case hex digits.
QString hexByte(int value);

// Byte i of a converted reply text, 0 where a short reply lacks it.
inline quint8 byteAt(const QByteArray &bytes, int i)
{
    return i < bytes.size() ? quint8(bytes.at(i)) : 0;
}
