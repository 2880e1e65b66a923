/*
 * Checks the hex-text helpers, the frame checksum and the frame encoder against fixed expected
 * bytes with Qt Test data-driven slots. The hexToBytes rows pin down how hexStringToBytes parses:
 * blanks between pairs are skipped, an odd last digit is dropped, and parsing stops at the first
 * character that is not a hex digit while keeping the bytes read before it. The encode rows
 * compare whole frames byte for byte.
 */
#include "Frame.h"
#include "HexText.h"

#include <QTest>

class TestHexText : public QObject
{
    Q_OBJECT

private slots:
    void hexToBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("blank before a pair") << "02 0005" << QByteArray::fromHex("020005");
        QTest::newRow("several blanks") << "  1f  a0" << QByteArray::fromHex("1fa0");
        // Three digits give one full pair, 1A, and the unpaired 2 adds no byte.
        QTest::newRow("lone last digit dropped") << "1A2" << QByteArray::fromHex("1a");
        QTest::newRow("stops at a non-digit") << "0g12" << QByteArray();
        QTest::newRow("keeps bytes before a non-digit") << "120g34" << QByteArray::fromHex("12");
        QTest::newRow("upper case literal") << "B1B2B3" << QByteArray::fromHex("b1b2b3");
        // A blank after the first digit ends parsing, so the half-read pair is lost and nothing
        // comes out.
        QTest::newRow("blank inside a pair stops") << "1 2" << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
    }
    void hexToBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexStringToBytes(text), bytes);
    }

    void bytesToHex()
    {
        QCOMPARE(bytesToHexString(QByteArray::fromHex("0aff")), QStringLiteral("0aff"));
        QCOMPARE(bytesToHexString(QByteArray()), QString());
    }

    // 0x315 masked with 0x7F leaves 0x15, the expected text.
    void checksumKeepsLowSevenBits()
    {
        // 0x01 + 0x02 + 0x04 + 0xAA + 0xBB + 0xCC + 0xDD = 0x315
        QCOMPARE(frameChecksum(QStringLiteral("010204aabbccdd")), QStringLiteral("15"));
    }

    void encodeMatchesKnownFrames_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("lenAndPayload");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("connect") << 0x02 << QByteArray::fromHex("00")
                                 << QByteArray::fromHex("b1b2b3480102" "00" "03" "a4a5a6");
        // In each expected frame the checksum byte is the sum of 0x01, the command and
        // lenAndPayload, kept to seven bits. Here 0x01+0x50+0x04+0x00+0x00+0x90+0x01 = 0xE6, and
        // 0xE6 & 0x7F = 0x66. The 0x48 byte and the sync and trailer bytes are not counted.
        QTest::newRow("gain IN-A 0 dB") << 0x50 << QByteArray::fromHex("0400009001")
                                        << QByteArray::fromHex("b1b2b3480150" "0400009001" "66" "a4a5a6");
        QTest::newRow("read live block 5") << 0x61 << QByteArray::fromHex("020005")
                                           << QByteArray::fromHex("b1b2b3480161" "020005" "69" "a4a5a6");
    }
    void encodeMatchesKnownFrames()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, lenAndPayload);
        QFETCH(QByteArray, frame);
        // The expected bytes lay the frame out as b1b2b3, 0x48, 1, the command, lenAndPayload
        // unchanged, the checksum, then a4a5a6.
        QCOMPARE(Frame::encode(Frame::requestSync, 0x48, 1, quint8(command), lenAndPayload, Frame::requestTrailer), frame);
    }
};

QTEST_APPLESS_MAIN(TestHexText)
#include "tst_hextext.moc"
