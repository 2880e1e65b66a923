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
        QTest::newRow("lone last digit dropped") << "1A2" << QByteArray::fromHex("1a");
        QTest::newRow("stops at a non-digit") << "0g12" << QByteArray();
        QTest::newRow("keeps bytes before a non-digit") << "120g34" << QByteArray::fromHex("12");
        QTest::newRow("upper case literal") << "B1B2B3" << QByteArray::fromHex("b1b2b3");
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
        QCOMPARE(Frame::encode(Frame::requestSync, 0x48, 1, quint8(command), lenAndPayload, Frame::requestTrailer), frame);
    }

    // The cutter must survive whatever the link does to the byte stream.
    void cutter_data()
    {
        const QByteArray a = Frame::encode(Frame::replySync, 0x48, 1, 0x02, QByteArray::fromHex("0700010000030000"), Frame::replyTrailer);
        const QByteArray b = Frame::encode(Frame::replySync, 0x48, 1, 0x62, QByteArray::fromHex("00"), Frame::replyTrailer);
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::newRow("two back to back") << QList<QByteArray>{a + b} << QList<QByteArray>{a, b};
        QTest::newRow("split across reads") << QList<QByteArray>{a.left(5), a.mid(5, 7), a.mid(12)} << QList<QByteArray>{a};
        QTest::newRow("split inside the sync") << QList<QByteArray>{a.left(2), a.mid(2) + b} << QList<QByteArray>{a, b};
        QTest::newRow("garbage before") << QList<QByteArray>{QByteArray::fromHex("00ff4455") + a} << QList<QByteArray>{a};
        QTest::newRow("half then rest with next") << QList<QByteArray>{a + b.left(4), b.mid(4)} << QList<QByteArray>{a, b};
        QByteArray broken = a;
        broken[broken.size() - 1] = 0x00; // trailer damaged: skipped, the next frame still found
        QTest::newRow("bad trailer resyncs") << QList<QByteArray>{broken + b} << QList<QByteArray>{b};
        QTest::newRow("ten bytes only") << QList<QByteArray>{a.left(10)} << QList<QByteArray>{};
    }
    void cutter()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, frames);
        FrameCutter cutter(Frame::replySync, Frame::replyTrailer);
        QList<QByteArray> out;
        for (const QByteArray &chunk : chunks)
            out += cutter.feed(chunk);
        QCOMPARE(out, frames);
    }

    void cutterBufferIsBounded()
    {
        FrameCutter cutter(Frame::replySync, Frame::replyTrailer);
        // A sync announcing a long frame, then a flood that never completes it sensibly.
        cutter.feed(Frame::replySync + QByteArray("\x48\x01\x61\xff", 4));
        for (int i = 0; i < 100; ++i)
            cutter.feed(QByteArray(100, '\x00'));
        QVERIFY(cutter.pendingBytes() <= FrameCutter::bufferLimit);
        const QByteArray good = Frame::encode(Frame::replySync, 0x48, 1, 0x62, QByteArray::fromHex("00"), Frame::replyTrailer);
        QCOMPARE(cutter.feed(good), QList<QByteArray>{good});
    }
};

QTEST_APPLESS_MAIN(TestHexText)
#include "tst_hextext.moc"
