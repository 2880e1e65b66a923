/*
 * Converts bytes to lower-case hex text and back. The checksum is taken over hex text by first
 * turning it back into bytes.
 */
#include "HexText.h"

namespace {

int hexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString bytesToHexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray hexStringToBytes(const QString &text)
{
    QByteArray result;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c1 = text.at(i++);
        if (c1 == QLatin1Char(' '))
            continue;
        if (i >= n)
            break;
        const QChar c2 = text.at(i++);
        const int high = hexDigitValue(c1);
        const int low = hexDigitValue(c2);
        if (high < 0 || low < 0)
            break;
        // Two digits make one byte as high * 16 + low. For example, "1a" gives 1 * 16 + 10 = 26.
        result.append(char(high * 16 + low));
    }
    return result;
}

QString frameChecksum(const QString &text)
{
    int sum = 0;
    for (char byte : hexStringToBytes(text))
        sum += quint8(byte);
    // For example, "ff 02" sums to 255 + 2 = 257, and 257 & 0x7F = 1 gives "01".
    return hexByte(sum & 0x7F);
}

QString hexByte(int value)
{
    // Only the low byte counts, padded to two digits: 5 gives "05", and 0x1FF gives "ff".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}
