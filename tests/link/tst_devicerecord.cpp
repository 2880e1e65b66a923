/*
 * Tests the device record: the shared device list keyed by model and id, a new record's defaults,
 * the packing of band words and type bits, link and route masks, program names, unpacking a
 * program image into the record's fields, and parsing hex-text replies for blocks, mutes and
 * program names. Each test builds its own DeviceRecord, while deviceList is global and is emptied
 * after every test. Replies are given as hex strings, built with bytesToHexString where the bytes
 * are binary.
 */
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "HexText.h"

#include <QTest>

class TestDeviceRecord : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so the global list never carries records from one test into
    // the next.
    void cleanup() { deviceList.clear(); }

    void listFindsByModelAndId()
    {
        QVERIFY(!findDeviceRecord(0x48, 1));
        QVERIFY(!hasDeviceRecord(0x48, 1));
        DeviceRecord *a = addDeviceRecord(0x48, 1);
        DeviceRecord *b = addDeviceRecord(0x26, 1);
        QVERIFY(a != b);
        // Adding a model and id already present hands back the existing record instead of a second
        // one, so the size stays 2.
        QCOMPARE(addDeviceRecord(0x48, 1), a);
        QCOMPARE(deviceList.size(), 2);
        QCOMPARE(findDeviceRecord(0x26, 1), b);
        // Removing a pair that is not in the list leaves it untouched.
        removeDeviceRecord(0x24, 1);
        QCOMPARE(deviceList.size(), 2);
        removeDeviceRecord(0x48, 1);
        QCOMPARE(deviceList.size(), 1);
        QCOMPARE(deviceList.at(0), b);
    }

    void newRecordHoldsDefaults()
    {
        DeviceRecord r;
        QCOMPARE(r.dataSource, QStringLiteral("PC Init Data"));
        QCOMPARE(r.connected, quint8(0));
        // The name is always 20 characters: "program" (7) padded with 13 spaces.
        QCOMPARE(r.programName(), QStringLiteral("program") + QString(13, QLatin1Char(' ')));
        QCOMPARE(r.levels[0].mute, quint8(1));
        QCOMPARE(r.levels[11].gain, 400);
        QCOMPARE(r.peqBands[0][0].frequency, 59);
        QCOMPARE(r.peqBands[4][8].frequency, 242);  // OUT1
        QCOMPARE(r.peqBands[5][0].frequency, 276);  // OUT2
        QCOMPARE(int(r.peqBands[3][3].width), 14);
        QCOMPARE(r.geqBands[7][30], 300u);
        QCOMPARE(r.highPass[0].type, quint8(0));    // types zeroed although the image holds 6
        QCOMPARE(r.highPass[0].frequency, 72);
        QCOMPARE(r.lowPass[1].frequency, 398);
        QCOMPARE(r.phaseShift[2][5], 130);
        QCOMPARE(int(r.limiters[9].threshold), 80);
        // Index 4 is output 0's mask; holding only its own bit, it does not count as a link.
        QCOMPARE(int(r.linkMask[4]), 1);
        QVERIFY(!r.outputsLinked());
        QVERIFY(!r.inputsLinked());
        QCOMPARE(r.programSlots[0], defaultProgramImage());
        QCOMPARE(QString::fromLatin1(r.programTable[44].name, 20), QString(20, QLatin1Char(' ')));
    }

    void bandWordsAndTypeBits()
    {
        DeviceRecord r;
        r.setGeqBand(0, 0, 450, true);
        // 450 is 0x1C2 and the bypass flag is bit 15, giving 0x81C2.
        QCOMPARE(r.geqBands[0][0], 0x81C2u);
        r.peqBands[0][0].type = 0x81;
        // Only the type bits are replaced; bit 7, the bypass, is kept: 0x81 with type 3 gives
        // 0x83.
        r.setPeqType(0, 0, 3);
        QCOMPARE(r.peqBands[0][0].type, quint8(0x83));
        r.setPeqBypass(0, 0, false);
        QCOMPARE(r.peqBands[0][0].type, quint8(0x03));
        r.peqBands[0][0].type = 0x73;
        // Setting the bypass also clears bits 4 to 6: 0x73 becomes 0x83, not 0xF3.
        r.setPeqBypass(0, 0, true);
        QCOMPARE(r.peqBands[0][0].type, quint8(0x83));
    }

    void outputsLinked_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("linked");
        // A mask holding only the output's own bit (8 is bit 3 for output 3) is unlinked; one with
        // another output's bit, or a zero mask, counts as linked.
        QTest::newRow("own bit") << 3 << 8 << false;
        QTest::newRow("pair") << 0 << 3 << true;
        QTest::newRow("zero mask") << 7 << 0 << true;
    }
    void outputsLinked()
    {
        QFETCH(int, output);
        QFETCH(int, mask);
        QFETCH(bool, linked);
        DeviceRecord r;
        r.linkMask[4 + output] = quint8(mask);
        QCOMPARE(r.outputsLinked(), linked);
    }

    void routeMatrixFollowsMask()
    {
        DeviceRecord r;
        // Row i of a column follows bit 3-i of its mask: 0x0A sets bits 3 and 1, so rows 0 and 2;
        // 0xF0 has no bit below 4, so column 3 stays empty.
        r.routeMask[2] = 0x0A;
        r.routeMask[3] = 0xF0;
        r.rebuildRouteMatrix();
        QCOMPARE(int(r.routeMatrix[0][2]), 1);
        QCOMPARE(int(r.routeMatrix[1][2]), 0);
        QCOMPARE(int(r.routeMatrix[2][2]), 1);
        QCOMPARE(int(r.routeMatrix[3][2]), 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(r.routeMatrix[i][3]), 0);
    }

    void programNames()
    {
        DeviceRecord r;
        char stored[20];
        memcpy(stored, "MEMORY              ", 20);
        memcpy(r.curProgramName, stored, 20);
        QCOMPARE(r.programName(), QStringLiteral("MEMORY              "));
        // A NUL ends the name before its 20 bytes are used up.
        r.curProgramName[6] = 0;
        QCOMPARE(r.programName(), QStringLiteral("MEMORY"));
        // Longer names are cut to the 20 bytes the record holds.
        r.setProgramName(QStringLiteral("A name longer than twenty"));
        QCOMPARE(r.programName(), QStringLiteral("A name longer than t"));
    }

    // An image with one distinct value in every field the unpack reads.
    void unpackReadsEveryField()
    {
        DeviceRecord r;
        ProgramImage &s = r.programSlots[0];
        s = defaultProgramImage();
        using namespace ImageLayout;
        // The mute byte is first, then the gain's low byte and its high byte: 0x90 + (0x81 & 0x7F)
        // * 256 = 400.
        s.bytes[level(2)] = 0;
        s.bytes[level(2) + 1] = 0x90;
        s.bytes[level(2) + 2] = 0x81; // bit 7 of the high byte is no part of the value
        // Type 5 in the low bits makes the band a phase shifter, whose 15-bit field at +3 goes to
        // phaseShift instead of the band.
        s.bytes[peqBand(1, 2)] = 0x85; // bypassed phase shifter
        s.setField15(peqBand(1, 2) + 3, 170);
        s.bytes[peqBand(1, 3) + 5] = 40;
        s.bytes[peqBand(1, 4) + 5] = 0;
        s.setField15(geqBand(11, 30), 123);
        // Position is the first byte, the second times 256 and the third's low 7 bits times 65536:
        // 7 + 116 * 256 + 65536 = 95239; bit 7 of the third byte goes to flags as 0x80.
        s.bytes[delay(5)] = 0x07;
        s.bytes[delay(5) + 1] = 0x74;
        s.bytes[delay(5) + 2] = 0x81;
        s.bytes[bypass + 6] = 0x11;
        s.bytes[crossover(7) + 3] = 9;
        s.setField15(crossover(7) + 4, 200);
        s.bytes[phase + 1] = 1;
        // 0x0C sets bits 3 and 2, so rows 0 and 1 of column 0.
        s.bytes[routes + 0] = 0x0C;
        s.bytes[limiter(3) + 2] = 7;
        s.bytes[links + 5] = 3;
        r.phaseShift[1][3] = 99; // a band that is no phase shifter keeps its stored value

        r.unpackImage();
        QCOMPARE(r.levels[2].gain, 400);
        QCOMPARE(r.levels[2].mute, quint8(0));
        QCOMPARE(r.peqBands[1][2].type, quint8(0x85));
        QCOMPARE(r.peqBands[1][2].gain, 300);
        QCOMPARE(r.phaseShift[1][2], 170);
        QCOMPARE(r.phaseShift[1][3], 99);
        QCOMPARE(int(r.peqBands[1][3].width), 0);
        QCOMPARE(int(r.peqBands[1][4].width), 40);
        QCOMPARE(r.geqBands[11][30], 123u);
        QCOMPARE(r.delays[5].position(), 95239);
        QCOMPARE(r.delays[5].flags, quint8(0x80));
        QCOMPARE(r.bypassFlags[6], quint8(0x11));
        QCOMPARE(r.lowPass[7].type, quint8(9));
        QCOMPARE(r.lowPass[7].frequency, 200);
        // Unpacking does take the image's high-pass type, which the defaults leave at 0.
        QCOMPARE(r.highPass[0].type, quint8(6));
        QCOMPARE(r.phaseInvert[1], quint8(1));
        QCOMPARE(int(r.routeMatrix[0][0]), 1);
        QCOMPARE(int(r.routeMatrix[1][0]), 1);
        QCOMPARE(int(r.limiters[3].ratio), 7);
        QCOMPARE(int(r.linkMask[5]), 3);
        QVERIFY(r.outputsLinked());
        QCOMPARE(r.programName(), QStringLiteral("MEMORY              "));

        // A second unpack of the same image yields the same levels.
        DeviceRecord again = r;
        again.unpackImage();
        QCOMPARE(memcmp(&again.levels, &r.levels, sizeof r.levels), 0);
    }

    void blockReplies()
    {
        DeviceRecord r;
        // Program 0, block 3, then 64 data bytes.
        QByteArray reply = QByteArray::fromHex("0003");
        reply += QByteArray(64, '\x5a');
        r.parseBlockReply(bytesToHexString(reply));
        QCOMPARE(int(r.blockRead[3]), 1);
        QCOMPARE(r.liveImage.block(3)[63], quint8(0x5a));
        // Block 0 is still unread, so it is the first missing one.
        QCOMPARE(r.firstMissingBlock(), 0);

        // 0x1a is block 26, outside the 26 blocks numbered 0 to 25.
        r.parseBlockReply(QStringLiteral("001a") + QString(128, QLatin1Char('f'))); // block 26: ignored
        QCOMPARE(r.liveImage.block(25)[0], quint8(0));

        // The second byte, 0x19, is block 25.
        r.markBlockWritten(QStringLiteral("0119"));
        QCOMPARE(int(r.blockWritten[25]), 1);
    }

    // IN-B is muted in the blocks read and opened by the report. A read of the live settings that
    // took its mutes before the report keeps the report when it is unpacked; a block holding the
    // mutes that comes after the report is newer and stands. A stored program read through the
    // image keeps its own mutes, while the record's values take the report.
    void muteReportDuringARead_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("reportAfterBlock"); // -1: before the first block
        QTest::addColumn<int>("imageMute");
        QTest::addColumn<int>("heldMute");
        QTest::newRow("live settings, report after their mutes") << 0 << 0 << 0 << 0;
        QTest::newRow("live settings, report after block 20") << 0 << 20 << 0 << 0;
        QTest::newRow("live settings, report before their mutes") << 0 << -1 << 1 << 1;
        QTest::newRow("stored program, report after its mutes") << 7 << 0 << 1 << 0;
    }

    void muteReportDuringARead()
    {
        QFETCH(int, program);
        QFETCH(int, reportAfterBlock);
        QFETCH(int, imageMute);
        QFETCH(int, heldMute);
        DeviceRecord r;
        // Twelve channels, two hex digits each, 1 meaning muted.
        r.parseMuteReply(QStringLiteral("010101010101010101010101")); // the state before the read
        const ProgramImage &read = defaultProgramImage();                  // every channel muted
        // The report opens only channel 1, IN-B.
        const auto report = [&r] { r.parseMuteReply(QStringLiteral("010001010101010101010101")); };

        // A report before any block is taken into both the record and the image read after it, so
        // both stay muted.
        if (reportAfterBlock < 0)
            report();
        for (int b = 0; b < ProgramImage::blockCount; ++b) {
            const QByteArray reply = QByteArray(1, char(program)) + char(b)
                                     + QByteArray(reinterpret_cast<const char *>(read.block(b)), ProgramImage::blockSize);
            r.parseBlockReply(bytesToHexString(reply));
            if (b == reportAfterBlock)
                report();
        }
        // Only the live settings are moved from the image into the record.
        if (program == 0)
            r.takeLiveImage(0);

        QCOMPARE(int(r.liveImage.bytes[ImageLayout::level(1)]), imageMute);
        QCOMPARE(int(r.levels[1].mute), heldMute);
        QCOMPARE(int(r.levels[0].mute), 1);
        // A stored program's image is kept byte for byte as read, untouched by the report.
        if (program != 0)
            QCOMPARE(r.liveImage, read);
    }

    void muteAndNameReplies()
    {
        DeviceRecord r;
        // Channels 1, 3 and 11 are muted and the rest open.
        r.parseMuteReply(QStringLiteral("000100010000000000000001"));
        QCOMPARE(r.levels[1].mute, quint8(1));
        QCOMPARE(r.levels[0].mute, quint8(0));
        QCOMPARE(r.levels[11].mute, quint8(1));

        // 0x1f is program 31, kept at table index 30; 01 marks it as existing; then 20 name bytes.
        const QByteArray name = QByteArray::fromHex("1f01") + QByteArray("PRESET 1            ");
        r.parseProgramNameReply(bytesToHexString(name));
        QCOMPARE(int(r.programTable[30].number), 31);
        QCOMPARE(int(r.programTable[30].exists), 1);
        QCOMPARE(r.programNameAt(30), QStringLiteral("PRESET 1            "));

        r.parseProgramNameReply(QStringLiteral("2e01")); // program 46 does not exist
        r.parseProgramNameReply(QStringLiteral("0201"));  // short reply: name bytes count as 0
        QCOMPARE(r.programNameAt(1), QString());
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDeviceRecord)
#include "tst_devicerecord.moc"
