// One simulated processor: what it answers and what each request does to its state.

#include "Commands.h"
#include "SimProcessor.h"

#include <QtTest>
#include <functional>

using namespace ImageLayout;

namespace {

// Copies count bytes starting at offset out of the image's byte array, so a field can be compared
// as hex. The caller keeps offset + count inside the image.
QByteArray imageBytes(const ProgramImage &image, int offset, int count)
{
    return QByteArray(reinterpret_cast<const char *>(image.bytes.data() + offset), count);
}

QByteArray password(const char *text)
{
    // Pads with spaces to eight bytes. leftJustified does not cut longer text. "pw" becomes "pw"
    // and six spaces. The lock tests depend on space padding: the zero-padded "secret\0\0" is
    // rejected.
    return QByteArray(text).leftJustified(8, ' ');
}

QByteArray lockPayload(int code, const char *pw)
{
    // Nine bytes: the lock code, then the padded password. lockPayload(0x83, "new") gives 83
    // followed by "new     ".
    return QByteArray(1, char(code)) + password(pw);
}

QByteArray projectPayload(int mode, const char *pw, int count)
{
    // Eleven bytes: mode, padded password, then the count low byte first. A count of 300 (0x012C)
    // ends the payload with 2C 01. count >> 8 keeps only the high byte, for counts up to 0xFFFF.
    return QByteArray(1, char(mode)) + password(pw) + char(count & 0xFF) + char(count >> 8);
}

// An empty optional means the processor gave no reply. The fallback has command 0xFF, which no
// test expects, so a missing reply fails the next comparison.
SimReply answer(SimProcessor &processor, quint8 command, const QByteArray &payload = {})
{
    const std::optional<SimReply> reply = processor.answer(command, payload);
    // value_or returns the fallback instead of throwing on an empty optional.
    return reply.value_or(SimReply{0xFF, QByteArrayLiteral("silent")});
}

} // namespace

// Registers SimReply with Qt's meta-type system, so it can be held in a QVariant.
Q_DECLARE_METATYPE(SimReply)

class TestSimProcessor : public QObject
{
    Q_OBJECT

private slots:
    void startsFromDefaultsWithPresets();
    void connectReportsState_data();
    void connectReportsState();
    void disconnectAnswersNotConnected();
    void parameterCommandsChangeTheLiveImage_data();
    void parameterCommandsChangeTheLiveImage();
    void copyChannelMovesSignalPathButNotLinks_data();
    void copyChannelMovesSignalPathButNotLinks();
    void blockReadAndWrite();
    void saveNameRecall();
    void recallOfMissingProgramGetsNoAnswer();
    void deleteAndReset();
    void deviceLock_data();
    void deviceLock();
    void projectLock_data();
    void projectLock();
    void logoLevelsAndMuteReport();
};

void TestSimProcessor::startsFromDefaultsWithPresets()
{
    // The two arguments come back unchanged from model() and id().
    const SimProcessor processor(0x26, 3);
    QCOMPARE(processor.model(), quint8(0x26));
    QCOMPARE(processor.id(), quint8(3));
    QVERIFY(processor.liveImage() == defaultProgramImage());
    // Programs 1 to 30 start empty. The row number is the failure message, so a failure names the
    // program.
    for (int n = 1; n <= 30; ++n)
        QVERIFY2(!processor.program(n).exists, qPrintable(QString::number(n)));
    // Programs 31 to 40 hold presets named by their position: 31 is "PRESET 01" and 40 is "PRESET
    // 10", each padded with spaces to 20 bytes.
    for (int n = 31; n <= 40; ++n) {
        QVERIFY(processor.program(n).exists);
        QCOMPARE(SimProcessor::programName(processor.program(n).image),
                 QStringLiteral("PRESET %1").arg(n - 30, 2, 10, QLatin1Char('0')).toLatin1().leftJustified(20, ' '));
    }
    // Checks that the presets differ in content, not only in name.
    QVERIFY(!(processor.program(31).image == processor.program(32).image));
}

void TestSimProcessor::connectReportsState_data()
{
    // Each row sets lock state, project lock, restart count and program, then expects the connect
    // payload. Byte 1 is the lock state, byte 2 the project-lock flag, bytes 3 and 4 the count low
    // byte first, and byte 5 the current program.
    QTest::addColumn<int>("lockState");
    QTest::addColumn<bool>("projectLocked");
    QTest::addColumn<int>("restartCount");
    QTest::addColumn<int>("program");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("unlocked") << 0 << false << 0 << 0 << QByteArray::fromHex("01000000000000");
    QTest::newRow("locked everything") << 4 << false << 0 << 7 << QByteArray::fromHex("01040000000700");
    // Count 0x1234 goes out as 34 12, and program 33 as 0x21.
    QTest::newRow("project lock, count 0x1234") << 1 << true << 0x1234 << 33 << QByteArray::fromHex("01010134122100");
    // 0x7FFF is the largest count in these rows; it goes out as ff 7f, and program 30 as 1e.
    QTest::newRow("count in 15 bits") << 0 << true << 0x7FFF << 30 << QByteArray::fromHex("010001ff7f1e00");
}

void TestSimProcessor::connectReportsState()
{
    QFETCH(int, lockState);
    QFETCH(bool, projectLocked);
    QFETCH(int, restartCount);
    QFETCH(int, program);
    QFETCH(QByteArray, payload);

    // The lock and program setters work on an unconnected processor; CMD_CONNECT is what sets
    // connected().
    SimProcessor processor;
    processor.setDeviceLock(lockState, "pw");
    processor.setProjectLock(projectLocked, "pw", restartCount);
    processor.setCurrentProgram(program);
    QVERIFY(!processor.connected());

    const SimReply reply = answer(processor, CMD_CONNECT);
    QCOMPARE(reply.command, quint8(CMD_CONNECT));
    QCOMPARE(reply.payload.toHex(), payload.toHex());
    QVERIFY(processor.connected());
}

void TestSimProcessor::disconnectAnswersNotConnected()
{
    SimProcessor processor;
    answer(processor, CMD_CONNECT);
    // Disconnect answers with an empty payload and clears connected().
    const SimReply reply = answer(processor, CMD_DISCONNECT);
    QCOMPARE(reply.command, quint8(CMD_DISCONNECT));
    QVERIFY(reply.payload.isEmpty());
    QVERIFY(!processor.connected());
}

void TestSimProcessor::parameterCommandsChangeTheLiveImage_data()
{
    // The payload starts with a channel code: inputs are 00 to 03 and outputs 10 to 17. Selector
    // bytes follow where the command needs them. stored is the rest, as it should land at offset.
    // Example: gain 17 01 08 02 addresses OUT8, channel index 11, and stores 01 08 02 at
    // level(11).
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("gain IN-A") << int(CMD_GAIN) << QByteArray::fromHex("00009001") << level(0) << QByteArray::fromHex("009001");
    QTest::newRow("gain OUT8 muted") << int(CMD_GAIN) << QByteArray::fromHex("17010802") << level(11) << QByteArray::fromHex("010802");
    // 0x10 is OUT1, channel index 4, so the delay lands at delay(4).
    QTest::newRow("delay OUT1 longest, switch on") << int(CMD_DELAY) << QByteArray::fromHex("10077481") << delay(4) << QByteArray::fromHex("077481");
    QTest::newRow("PEQ IN-B band 9 bypassed phase shifter")
        << int(CMD_PEQ_BAND) << QByteArray::fromHex("0108852c0182001a") << peqBand(1, 8) << QByteArray::fromHex("852c0182001a");
    QTest::newRow("GEQ OUT2 band 31 bypassed") << int(CMD_GEQ_BAND) << QByteArray::fromHex("111e2c81") << geqBand(5, 30) << QByteArray::fromHex("2c81");
    // Bypass is one byte per channel, indexed from bypass by channel index: IN-D is bypass + 3.
    QTest::newRow("bypass IN-D") << int(CMD_BYPASS) << QByteArray::fromHex("0311") << bypass + 3 << QByteArray::fromHex("11");
    // Crossover is indexed by output number, not channel index: OUT3 is crossover(2). Selector 00
    // writes the first three bytes and 01 the three at crossover(2) + 3.
    QTest::newRow("crossover OUT3 high-pass") << int(CMD_CROSSOVER) << QByteArray::fromHex("1200032300") << crossover(2) << QByteArray::fromHex("032300");
    QTest::newRow("crossover OUT3 low-pass") << int(CMD_CROSSOVER) << QByteArray::fromHex("12010c8e01") << crossover(2) + 3 << QByteArray::fromHex("0c8e01");
    QTest::newRow("limiter IN-C") << int(CMD_LIMITER) << QByteArray::fromHex("020650096414") << limiter(2) << QByteArray::fromHex("0650096414");
    QTest::newRow("phase OUT8") << int(CMD_PHASE) << QByteArray::fromHex("1701") << phase + 7 << QByteArray::fromHex("01");
    // Routing is also indexed by output number, so OUT1 writes routes + 0.
    QTest::newRow("routing OUT1") << int(CMD_ROUTING) << QByteArray::fromHex("100a") << routes << QByteArray::fromHex("0a");
    // Link payload has no channel byte; all 12 bytes are stored as sent.
    QTest::newRow("link masks") << int(CMD_LINK) << QByteArray::fromHex("030304080112040812204080") << links
                                << QByteArray::fromHex("030304080112040812204080");
}

void TestSimProcessor::parameterCommandsChangeTheLiveImage()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);

    // A fresh processor starts from defaultProgramImage(), which the full-image check below relies
    // on.
    SimProcessor processor;
    const SimReply reply = answer(processor, quint8(command), payload);
    QCOMPARE(reply.command, quint8(command));
    QVERIFY(reply.payload.isEmpty());
    // Parameter commands reply with an empty payload.
    QCOMPARE(imageBytes(processor.liveImage(), offset, stored.size()).toHex(), stored.toHex());

    // Nothing else changed.
    ProgramImage expected = defaultProgramImage();
    // Overlays only the expected bytes on the default image. A command that writes past its field,
    // or into another one, fails the whole-image comparison.
    std::memcpy(expected.bytes.data() + offset, stored.constData(), stored.size());
    QVERIFY(processor.liveImage() == expected);
}

void TestSimProcessor::copyChannelMovesSignalPathButNotLinks_data()
{
    // Channel indices: 0 to 3 are inputs and 4 to 11 are outputs, so OUT3 is 6 and OUT6 is 9.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("IN-A to IN-C") << 0 << 2;
    QTest::newRow("OUT3 to OUT6") << 6 << 9;
}

void TestSimProcessor::copyChannelMovesSignalPathButNotLinks()
{
    QFETCH(int, source);
    QFETCH(int, target);
    // Turns a channel index into its wire code: 2 stays 0x02, 6 becomes 0x12 and 9 becomes 0x15.
    const auto code = [](int c) { return char(c < 4 ? c : 0x10 + c - 4); };

    SimProcessor processor;
    // Writes non-default values into every field of the source channel, so that copying shows up.
    answer(processor, CMD_GAIN, QByteArray(1, code(source)) + QByteArray::fromHex("00f401"));
    answer(processor, CMD_DELAY, QByteArray(1, code(source)) + QByteArray::fromHex("112280"));
    answer(processor, CMD_PEQ_BAND, QByteArray(1, code(source)) + QByteArray::fromHex("0401ee00e20110"));
    answer(processor, CMD_GEQ_BAND, QByteArray(1, code(source)) + QByteArray::fromHex("0ac201"));
    answer(processor, CMD_BYPASS, QByteArray(1, code(source)) + QByteArray::fromHex("11"));
    answer(processor, CMD_LIMITER, QByteArray(1, code(source)) + QByteArray::fromHex("0320050a02"));
    // Crossover, phase and routing exist only for outputs, so they are set only when the source is
    // an output.
    if (source >= 4) {
        answer(processor, CMD_CROSSOVER, QByteArray(1, code(source)) + QByteArray::fromHex("01099001"));
        answer(processor, CMD_PHASE, QByteArray(1, code(source)) + QByteArray::fromHex("01"));
        answer(processor, CMD_ROUTING, QByteArray(1, code(source)) + QByteArray::fromHex("0c"));
    }
    const ProgramImage before = processor.liveImage();

    const SimReply reply = answer(processor, CMD_COPY_CHANNEL, QByteArray(1, code(source)) + code(target));
    QCOMPARE(reply.command, quint8(CMD_COPY_CHANNEL));
    const ProgramImage &after = processor.liveImage();

    // Each entry is a field's offset function and the number of bytes it covers. 54 is nine 6-byte
    // PEQ bands from band 0. 62 is 31 two-byte GEQ bands, band 31 being index 30.
    const QList<QPair<std::function<int(int)>, int>> fields = {
        {level, 3},
        {[](int c) { return peqBand(c, 0); }, 54},
        {[](int c) { return geqBand(c, 0); }, 62},
        {[](int c) { return bypass + c; }, 1},
        {delay, 3},
        {limiter, 5},
    };
    // Each field of the target after the copy must equal the same field of the source before it.
    for (const auto &[offset, size] : fields)
        QCOMPARE(imageBytes(after, offset(target), size).toHex(), imageBytes(before, offset(source), size).toHex());
    if (source >= 4) {
        // Output-only fields use output numbers. OUT6 to OUT3 compares crossover(5) with
        // crossover(2).
        QCOMPARE(imageBytes(after, crossover(target - 4), 6), imageBytes(before, crossover(source - 4), 6));
        QCOMPARE(after.bytes[phase + target - 4], quint8(1));
        QCOMPARE(after.bytes[routes + target - 4], quint8(0x0c));
    }
    // The link masks stay at their defaults: copying a channel does not carry links.
    QCOMPARE(imageBytes(after, links, 12), imageBytes(defaultProgramImage(), links, 12));
    // The source channel itself is left unchanged.
    QCOMPARE(imageBytes(after, level(source), 3), imageBytes(before, level(source), 3));
}

void TestSimProcessor::blockReadAndWrite()
{
    SimProcessor processor;
    // Each byte is i * 3, so a block read from the wrong place cannot match by chance.
    QByteArray block(64, '\0');
    for (int i = 0; i < 64; ++i)
        block[i] = char(i * 3);

    // Payload is program 05, block 0x19 (25), then 64 data bytes. The reply echoes just the two
    // address bytes. Writing a block makes a previously empty program 5 exist.
    SimReply reply = answer(processor, CMD_WRITE_BLOCK, QByteArray::fromHex("0519") + block);
    QCOMPARE(reply.command, quint8(CMD_WRITE_BLOCK));
    QCOMPARE(reply.payload.toHex(), QByteArray("0519"));
    QVERIFY(processor.program(5).exists);

    reply = answer(processor, CMD_READ_BLOCK, QByteArray::fromHex("0519"));
    QCOMPARE(reply.command, quint8(CMD_READ_BLOCK));
    QCOMPARE(reply.payload.toHex(), (QByteArray::fromHex("0519") + block).toHex());

    // Program 0 is the live settings.
    reply = answer(processor, CMD_READ_BLOCK, QByteArray::fromHex("0000"));
    QCOMPARE(reply.payload.mid(2), imageBytes(defaultProgramImage(), 0, 64));
    // 0x27 is program 39, a preset. Block 25 starts at byte 25 * 64 = 1600 of its image.
    reply = answer(processor, CMD_READ_BLOCK, QByteArray::fromHex("2719"));
    QCOMPARE(reply.payload.mid(2), imageBytes(processor.program(39).image, 25 * 64, 64));
}

void TestSimProcessor::saveNameRecall()
{
    SimProcessor processor;
    // Channel 0x10 is OUT1, index 4, which is why level(4) is compared below.
    answer(processor, CMD_GAIN, QByteArray::fromHex("10012c01"));
    const ProgramImage edited = processor.liveImage();

    // Payload is the program number, then a 20-byte space-padded name. Saving stores the current
    // live image.
    SimReply reply = answer(processor, CMD_SAVE_PROGRAM, QByteArray(1, 12) + QByteArray("Stage left").leftJustified(20, ' '));
    QCOMPARE(reply.command, quint8(CMD_SAVE_PROGRAM));
    QVERIFY(reply.payload.isEmpty());

    reply = answer(processor, CMD_READ_PROGRAM_NAME, QByteArray(1, 12));
    QCOMPARE(reply.command, quint8(CMD_READ_PROGRAM_NAME));
    // The name reply is the program number, an exists flag of 01, then the 20-byte name.
    QCOMPARE(reply.payload, QByteArray("\x0c\x01Stage left          ", 22));
    reply = answer(processor, CMD_READ_PROGRAM_NAME, QByteArray(1, 13));
    // A program never saved answers with flag 00 and twenty spaces, not with silence.
    QCOMPARE(reply.payload, QByteArray("\x0d\x00", 2) + QByteArray(20, ' '));

    // The stored program is the live image under its new name; the name travels in the blocks.
    QCOMPARE(imageBytes(processor.program(12).image, level(4), 3), imageBytes(edited, level(4), 3));
    reply = answer(processor, CMD_READ_BLOCK, QByteArray::fromHex("0c00"));
    // The name sits at offset name inside block 0. The payload's first two bytes are the program
    // and block numbers.
    QCOMPARE(reply.payload.mid(2 + name, 20), QByteArray("Stage left          "));

    // Recalling preset 35 replaces the live image and sets the current program.
    answer(processor, CMD_RECALL_PROGRAM, QByteArray(1, 35));
    QCOMPARE(processor.currentProgram(), 35);
    QVERIFY(processor.liveImage() == SimProcessor::presetImage(35));

    reply = answer(processor, CMD_RECALL_PROGRAM, QByteArray(1, 12));
    QCOMPARE(reply.command, quint8(CMD_RECALL_PROGRAM));
    QCOMPARE(processor.currentProgram(), 12);
    QCOMPARE(imageBytes(processor.liveImage(), level(4), 3), imageBytes(edited, level(4), 3));
    // Byte 5 of the connect payload carries the current program.
    QCOMPARE(answer(processor, CMD_CONNECT).payload.at(5), char(12));
}

void TestSimProcessor::recallOfMissingProgramGetsNoAnswer()
{
    SimProcessor processor;
    // Program 4 was never stored, so answer() returns no reply at all. Live image and current
    // program stay as they were.
    QVERIFY(!processor.answer(CMD_RECALL_PROGRAM, QByteArray(1, 4)).has_value());
    QVERIFY(processor.liveImage() == defaultProgramImage());
    QCOMPARE(processor.currentProgram(), 0);
}

void TestSimProcessor::deleteAndReset()
{
    SimProcessor processor;
    for (int n : {1, 2, 30})
        processor.storeProgram(n, defaultProgramImage(), "kept");

    QCOMPARE(answer(processor, CMD_DELETE_PROGRAM, QByteArray(1, 2)).command, quint8(CMD_DELETE_PROGRAM));
    QVERIFY(processor.program(1).exists);
    QVERIFY(!processor.program(2).exists);
    // A deleted program's stored name reads back as twenty spaces.
    QCOMPARE(SimProcessor::programName(processor.program(2).image), QByteArray(20, ' '));

    // liveImage() can be assigned here. The edit shows that reset restores the live image as well
    // as the store.
    processor.liveImage() = SimProcessor::presetImage(35);
    // Reset empties programs 1 to 30, keeps the presets, and puts the default image back live.
    QCOMPARE(answer(processor, CMD_RESET_PROGRAMS).command, quint8(CMD_RESET_PROGRAMS));
    for (int n = 1; n <= 30; ++n)
        QVERIFY(!processor.program(n).exists);
    for (int n = 31; n <= 40; ++n)
        QVERIFY(processor.program(n).exists);
    QVERIFY(processor.liveImage() == defaultProgramImage());
}

void TestSimProcessor::deviceLock_data()
{
    // A code of 0 unlocks. In these rows, code 0x83 ends in state 3 and 0x84 in state 4. Password
    // comparison is case-sensitive and covers all eight padded bytes.
    QTest::addColumn<int>("startState");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("endState");

    // The processor starts with password "secret" whenever it starts locked.
    QTest::newRow("lock an unlocked device") << 0 << lockPayload(0x83, "new") << true << 3;
    QTest::newRow("unlock, right password") << 2 << lockPayload(0, "secret") << true << 0;
    QTest::newRow("unlock, wrong password") << 2 << lockPayload(0, "secreT") << false << 2;
    QTest::newRow("unlock, password without padding") << 2 << QByteArray(1, 0) + QByteArray("secret\0\0", 8) << false << 2;
    QTest::newRow("relock, right password") << 1 << lockPayload(0x84, "secret") << true << 4;
    QTest::newRow("relock, wrong password") << 1 << lockPayload(0x84, "other") << false << 1;
    // Unlocking a device already unlocked is accepted with any password.
    QTest::newRow("unlock an unlocked device") << 0 << lockPayload(0, "any") << true << 0;
}

void TestSimProcessor::deviceLock()
{
    QFETCH(int, startState);
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    QFETCH(int, endState);

    SimProcessor processor;
    processor.setDeviceLock(startState, "secret");
    const SimReply reply = answer(processor, CMD_DEVICE_LOCK, payload);
    QCOMPARE(reply.command, quint8(CMD_DEVICE_LOCK));
    // The reply is one byte: 01 accepted, 00 refused.
    QCOMPARE(reply.payload, QByteArray(1, accepted ? '\x01' : '\x00'));
    QCOMPARE(processor.lockState(), endState);
    QCOMPARE(answer(processor, CMD_CONNECT).payload.at(1), char(endState));

    // A lock that was set takes its own password to undo.
    if (accepted && endState != 0 && startState == 0) {
        QCOMPARE(answer(processor, CMD_DEVICE_LOCK, lockPayload(0, "secret")).payload, QByteArray(1, '\0'));
        QCOMPARE(answer(processor, CMD_DEVICE_LOCK, lockPayload(0, "new")).payload, QByteArray(1, '\1'));
        QCOMPARE(processor.lockState(), 0);
    }
}

void TestSimProcessor::projectLock_data()
{
    // The start state is always restart count 5 with password "secret".
    QTest::addColumn<bool>("startLocked");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("endLocked");
    QTest::addColumn<int>("endCount");

    QTest::newRow("lock with a count") << false << projectPayload(1, "pj", 300) << true << true << 300;
    // On an accepted unlock the payload's count is still stored: 12 replaces 5.
    QTest::newRow("unlock, right password") << true << projectPayload(0, "secret", 12) << true << false << 12;
    // A refused request leaves both the lock and the count of 5 unchanged.
    QTest::newRow("unlock, wrong password") << true << projectPayload(0, "nope", 12) << false << true << 5;
    QTest::newRow("change count while locked") << true << projectPayload(1, "secret", 0x7FFF) << true << true << 0x7FFF;
}

void TestSimProcessor::projectLock()
{
    QFETCH(bool, startLocked);
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    QFETCH(bool, endLocked);
    QFETCH(int, endCount);

    SimProcessor processor;
    processor.setProjectLock(startLocked, "secret", 5);
    const SimReply reply = answer(processor, CMD_PROJECT_LOCK, payload);
    QCOMPARE(reply.command, quint8(CMD_PROJECT_LOCK));
    QCOMPARE(reply.payload, QByteArray(1, accepted ? '\x01' : '\x00'));
    QCOMPARE(processor.projectLocked(), endLocked);
    QCOMPARE(processor.restartCount(), endCount);
    const QByteArray state = answer(processor, CMD_CONNECT).payload;
    QCOMPARE(state.at(2), char(endLocked ? 1 : 0));
    // Rebuilds the count from connect bytes 3 and 4, low byte first: 0x7FFF comes from ff 7f.
    QCOMPARE(quint8(state.at(3)) | (quint8(state.at(4)) << 8), endCount);
}

void TestSimProcessor::logoLevelsAndMuteReport()
{
    SimProcessor processor;
    // One logo line is 48 bytes. 0x5a filler makes the stored line easy to tell from the zeroed
    // rest.
    const QByteArray line(48, '\x5a');
    QCOMPARE(answer(processor, CMD_LOGO_LINE, QByteArray(1, 10) + line).command, quint8(CMD_LOGO_LINE));
    QCOMPARE(processor.logo().size(), 528);
    QCOMPARE(processor.logo().mid(480), line);
    QCOMPARE(processor.logo().left(480), QByteArray(480, '\0'));
    QCOMPARE(processor.logoLinesReceived(), 1);

    // Twelve level values come back as bytes in the same order.
    processor.setLevels({0, 1, 2, 3, 10, 20, 30, 40, 50, 60, 60, 5});
    const SimReply levels = answer(processor, CMD_READ_LEVELS);
    QCOMPARE(levels.command, quint8(CMD_READ_LEVELS));
    QCOMPARE(levels.payload.toHex(), QByteArray("000102030a141e28323c3c05"));

    answer(processor, CMD_GAIN, QByteArray::fromHex("02009001"));
    const SimReply report = processor.muteReport();
    QCOMPARE(report.command, quint8(CMD_MUTE_REPORT));
    // The gain wrote 00 as the first byte of level(2). That channel's report byte is 00, while
    // every channel left at its default reports 01.
    QCOMPARE(report.payload.toHex(), QByteArray("010100010101010101010101"));
}

QTEST_GUILESS_MAIN(TestSimProcessor)
#include "tst_simprocessor.moc"
