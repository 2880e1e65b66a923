// The request check: what the simulated processors accept, and why they refuse the rest.
// Also the text form of the fault switches.

#include "Commands.h"
#include "RequestFormat.h"
#include "SimFault.h"
#include "SimTestSupport.h"

#include <QtTest>

// Both the request check and the fault-text parser are called directly, with no simulator or
// socket running. Frames come from requestFrame, so LEN and checksum are right unless a row alters
// them.
class TestRequestFormat : public QObject
{
    Q_OBJECT

private slots:
    void acceptsEveryCommandTheApplicationSends_data();
    void acceptsEveryCommandTheApplicationSends();
    void namesWhatIsWrong_data();
    void namesWhatIsWrong();
    void checksumOfTheDocumentedExamples();
    void logTextMasksLockPayloads();
    void faultTextRoundTrips_data();
    void faultTextRoundTrips();
    void faultTextErrors_data();
    void faultTextErrors();
    void faultConcerns();
};

// Each row is one request the application can make, with a payload exactly as long as the command
// carries. Commands with two uses get two rows: lock and unlock, live and preset block reads, and
// PEQ band and phase shifter.
void TestRequestFormat::acceptsEveryCommandTheApplicationSends_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray block64(64, '\x7f');
    QTest::newRow("find") << int(CMD_FIND) << QByteArray();
    QTest::newRow("connect") << int(CMD_CONNECT) << QByteArray();
    QTest::newRow("disconnect") << int(CMD_DISCONNECT) << QByteArray();
    QTest::newRow("device lock") << int(CMD_DEVICE_LOCK) << QByteArray("\x84pass    ", 9);
    QTest::newRow("device unlock") << int(CMD_DEVICE_LOCK) << QByteArray("\x00pass    ", 9);
    QTest::newRow("project lock") << int(CMD_PROJECT_LOCK) << QByteArray("\x01pass    \xff\x7f", 11);
    QTest::newRow("logo line 10") << int(CMD_LOGO_LINE) << QByteArray(1, 10) + QByteArray(48, '\xff');
    QTest::newRow("PEQ band") << int(CMD_PEQ_BAND) << bytes("1708808e01c2011a");
    QTest::newRow("PEQ phase shifter") << int(CMD_PEQ_BAND) << bytes("000005ee00b20000");
    QTest::newRow("GEQ bypassed band") << int(CMD_GEQ_BAND) << bytes("031ec281");
    QTest::newRow("bypass") << int(CMD_BYPASS) << bytes("10f1");
    QTest::newRow("crossover") << int(CMD_CROSSOVER) << bytes("17010c8e01");
    QTest::newRow("limiter") << int(CMD_LIMITER) << bytes("000050090114");
    QTest::newRow("gain") << int(CMD_GAIN) << bytes("00009001");
    QTest::newRow("delay longest") << int(CMD_DELAY) << bytes("01077481");
    QTest::newRow("phase") << int(CMD_PHASE) << bytes("1701");
    QTest::newRow("routing") << int(CMD_ROUTING) << bytes("100f");
    QTest::newRow("link") << int(CMD_LINK) << bytes("030304080112040812204080");
    QTest::newRow("copy") << int(CMD_COPY_CHANNEL) << bytes("1215");
    QTest::newRow("levels") << int(CMD_READ_LEVELS) << QByteArray();
    QTest::newRow("write block") << int(CMD_WRITE_BLOCK) << bytes("1e19") + block64;
    QTest::newRow("read live block") << int(CMD_READ_BLOCK) << bytes("0019");
    QTest::newRow("read preset block") << int(CMD_READ_BLOCK) << bytes("2800");
    QTest::newRow("recall preset") << int(CMD_RECALL_PROGRAM) << bytes("28");
    QTest::newRow("save") << int(CMD_SAVE_PROGRAM) << QByteArray(1, 30) + QByteArray(20, ' ');
    QTest::newRow("program name") << int(CMD_READ_PROGRAM_NAME) << bytes("01");
    QTest::newRow("reset") << int(CMD_RESET_PROGRAMS) << QByteArray();
    QTest::newRow("delete") << int(CMD_DELETE_PROGRAM) << bytes("1e");
}

// The command table's length must equal the row's payload size. Then the whole frame must pass for
// three model/id pairs, whose ids 1 and 32 are the two ends of the allowed 1..32.
void TestRequestFormat::acceptsEveryCommandTheApplicationSends()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QCOMPARE(RequestFormat::payloadLength(quint8(command)), payload.size());
    for (const auto &[model, id] : {QPair<int, int>{0x48, 1}, {0x26, 32}, {0x24, 16}})
        QCOMPARE(RequestFormat::problem(requestFrame(quint8(model), quint8(id), quint8(command), payload)), QString());
}

// Each row changes one thing in an otherwise valid frame and expects exactly that complaint. A
// frame is sync (3 bytes), model, id, command, LEN, payload, checksum and trailer (3 bytes). So in
// a connect frame, which has no payload, index 7 is the checksum and index 10 is the last trailer
// byte.
void TestRequestFormat::namesWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("problem");

    QByteArray badChecksum = requestFrame(0x48, 1, CMD_CONNECT);
    badChecksum[7] = 0x04;
    QTest::newRow("checksum") << badChecksum << "checksum 0x04, expected 0x03";
    QByteArray highChecksum = requestFrame(0x48, 1, CMD_GAIN, bytes("00009001"));
    highChecksum[11] = char(highChecksum.at(11) | 0x80); // the rule keeps 7 bits
    QTest::newRow("checksum bit 7") << highChecksum << "checksum 0xe6, expected 0x66";
    QByteArray noTrailer = requestFrame(0x48, 1, CMD_CONNECT);
    noTrailer[10] = 0x00;
    QTest::newRow("trailer") << noTrailer << "no request trailer";
    QByteArray longer = requestFrame(0x48, 1, CMD_CONNECT);
    // Inserting a zero at index 7 adds one byte before the checksum while LEN stays 0, so the
    // frame grows to 12 bytes.
    longer.insert(7, '\x00');
    QTest::newRow("LEN against size") << longer << "LEN 0 does not match a frame of 12 bytes";
    QTest::newRow("reply sync") << replyFrame(0x48, 1, CMD_CONNECT) << "no request sync";
    QTest::newRow("LEN against command") << requestFrame(0x48, 1, CMD_GAIN, bytes("000090")) << "LEN 3 does not fit command 0x50, which carries 4";
    QTest::newRow("payload on a search") << requestFrame(0x48, 1, CMD_FIND, bytes("00")) << "LEN 1 does not fit command 0x01, which carries 0";
    // The twelve-byte payload keeps LEN from being the complaint, so only the unknown command is
    // named.
    QTest::newRow("unknown command") << requestFrame(0x48, 1, 0x57, QByteArray(12, '\0')) << "command 0x57 is unknown";
    QTest::newRow("unknown model") << requestFrame(0x44, 1, CMD_FIND) << "model code 0x44 is unknown";
    QTest::newRow("id 0") << requestFrame(0x48, 0, CMD_FIND) << "device id 0 is outside 1..32";
    QTest::newRow("id 33") << requestFrame(0x24, 33, CMD_FIND) << "device id 33 is outside 1..32";
    // A gain payload is channel, mute, then a little-endian step. So 90 01 is 0x0190 = 400, which
    // is accepted, while 09 02 is 0x0209 = 521, one above the top.
    QTest::newRow("gain step") << requestFrame(0x48, 1, CMD_GAIN, bytes("00000902")) << "gain step 521 is outside 0..520";
    QTest::newRow("mute byte") << requestFrame(0x48, 1, CMD_GAIN, bytes("00029001")) << "mute 2 is outside 0..1";
    QTest::newRow("channel code") << requestFrame(0x48, 1, CMD_GAIN, bytes("04009001")) << "0x04 is no channel code";
    QTest::newRow("output code") << requestFrame(0x48, 1, CMD_PHASE, bytes("0301")) << "0x03 is no output code";
    // The three bytes after the channel read little-endian: 08 74 01 is 0x017408 = 95240, one past
    // the limit.
    QTest::newRow("delay") << requestFrame(0x48, 1, CMD_DELAY, bytes("00087401")) << "delay position 95240 is outside 0..95239";
    QTest::newRow("PEQ band 10") << requestFrame(0x48, 1, CMD_PEQ_BAND, bytes("0009002c012c011a")) << "PEQ band 9 is outside 0..8";
    QTest::newRow("PEQ type") << requestFrame(0x48, 1, CMD_PEQ_BAND, bytes("0000062c012c011a")) << "PEQ type 6 is outside 0..5";
    QTest::newRow("PEQ type bits") << requestFrame(0x48, 1, CMD_PEQ_BAND, bytes("0000102c012c011a")) << "PEQ type byte 0x10 has bits 4..6 set";
    QTest::newRow("phase shifter") << requestFrame(0x48, 1, CMD_PEQ_BAND, bytes("0000052c012c011a")) << "phase-shifter value 300 is outside 0..178";
    QTest::newRow("PEQ width") << requestFrame(0x48, 1, CMD_PEQ_BAND, bytes("0000002c012c0129")) << "PEQ inverted width 41 is outside 0..40";
    QTest::newRow("GEQ step") << requestFrame(0x48, 1, CMD_GEQ_BAND, bytes("0000c381")) << "GEQ gain step 451 is outside 0..450";
    QTest::newRow("crossover side") << requestFrame(0x48, 1, CMD_CROSSOVER, bytes("1002064800")) << "crossover side 2 is outside 0..1";
    QTest::newRow("crossover type") << requestFrame(0x48, 1, CMD_CROSSOVER, bytes("10000d4800")) << "crossover type 13 is outside 0..12";
    QTest::newRow("limiter attack") << requestFrame(0x48, 1, CMD_LIMITER, bytes("000050020001")) << "attack 0 is outside 1..100";
    QTest::newRow("route mask") << requestFrame(0x48, 1, CMD_ROUTING, bytes("1010")) << "route mask 16 is outside 0..15";
    QTest::newRow("input link mask") << requestFrame(0x48, 1, CMD_LINK, bytes("110204080102040810204080")) << "input link mask 17 is outside 0..15";
    // There are twelve link masks, one per channel. The last one, 0x00, belongs to channel 11 and
    // is refused because it lacks that channel's own bit.
    QTest::newRow("link mask without own bit") << requestFrame(0x48, 1, CMD_LINK, bytes("010204080102040810204000"))
                                               << "link mask 0x00 of channel 11 lacks its own bit";
    QTest::newRow("copy input to output") << requestFrame(0x48, 1, CMD_COPY_CHANNEL, bytes("0010")) << "copy between an input and an output";
    QTest::newRow("copy onto itself") << requestFrame(0x48, 1, CMD_COPY_CHANNEL, bytes("1313")) << "copy of a channel onto itself";
    QTest::newRow("lock code") << requestFrame(0x48, 1, CMD_DEVICE_LOCK, QByteArray("\x85pass    ", 9)) << "lock code 0x85 is none of 0, 0x81..0x84";
    QTest::newRow("restart count") << requestFrame(0x48, 1, CMD_PROJECT_LOCK, QByteArray("\x01pass    \x00\x80", 11)) << "restart count 32768 is outside 0..32767";
    QTest::newRow("logo line 11") << requestFrame(0x48, 1, CMD_LOGO_LINE, QByteArray(1, 11) + QByteArray(48, 0)) << "logo line 11 is outside 0..10";
    QTest::newRow("save a preset") << requestFrame(0x48, 1, CMD_SAVE_PROGRAM, QByteArray(1, 31) + QByteArray(20, ' ')) << "program 31 is outside 1..30";
    QTest::newRow("delete a preset") << requestFrame(0x48, 1, CMD_DELETE_PROGRAM, bytes("1f")) << "program 31 is outside 1..30";
    // Reading a block of program 0 is accepted above, but writing program 0 is refused. Names can
    // be read for programs up to 40, while saving and deleting stop at 30.
    QTest::newRow("write the live settings") << requestFrame(0x48, 1, CMD_WRITE_BLOCK, bytes("0000") + QByteArray(64, 0)) << "program 0 is outside 1..30";
    QTest::newRow("name of program 0") << requestFrame(0x48, 1, CMD_READ_PROGRAM_NAME, bytes("00")) << "program 0 is outside 1..40";
    QTest::newRow("block 26") << requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("001a")) << "block 26 is outside 0..25";
}

// The whole problem text is compared, so any change of wording in the check breaks these rows.
void TestRequestFormat::namesWhatIsWrong()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, problem);
    QCOMPARE(RequestFormat::problem(frame), problem);
}

// Each expected checksum is the sum of the bytes from id through payload, kept to 7 bits. For
// gain, 01+50+04+00+00+90+01 = 0x1e6, giving 0x66; for connect, 01+02+00 = 0x03; for the block
// read, 01+61+02+00+05 = 0x69.
void TestRequestFormat::checksumOfTheDocumentedExamples()
{
    QCOMPARE(requestFrame(0x48, 1, CMD_CONNECT).toHex(' '), QByteArray("b1 b2 b3 48 01 02 00 03 a4 a5 a6"));
    QCOMPARE(requestFrame(0x48, 1, CMD_GAIN, bytes("00009001")).toHex(' '),
             QByteArray("b1 b2 b3 48 01 50 04 00 00 90 01 66 a4 a5 a6"));
    QCOMPARE(requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0005")).toHex(' '), QByteArray("b1 b2 b3 48 01 61 02 00 05 69 a4 a5 a6"));
}

// For a lock command, the payload bytes and the checksum alike become "**", so nine payload bytes
// plus the checksum make ten masks. Sync, model, id, command, LEN and trailer stay readable, and
// other frames print in full.
void TestRequestFormat::logTextMasksLockPayloads()
{
    const QByteArray lock = requestFrame(0x48, 1, CMD_DEVICE_LOCK, QByteArray("\x81hunter2 ", 9));
    const QString text = RequestFormat::loggableText(lock);
    QCOMPARE(text, QStringLiteral("b1 b2 b3 48 01 10 09 ** ** ** ** ** ** ** ** ** ** a4 a5 a6"));
    // The project-lock frame is checked only for not showing the password's bytes in hex, since
    // its exact masked text is not compared.
    QVERIFY(!RequestFormat::loggableText(requestFrame(0x48, 1, CMD_PROJECT_LOCK, QByteArray("\x01hunter2 \x05\x00", 11)))
                 .contains(QLatin1String(QByteArray("hunter2").toHex(' '))));
    QCOMPARE(RequestFormat::loggableText(requestFrame(0x48, 1, CMD_CONNECT)), QStringLiteral("b1 b2 b3 48 01 02 00 03 a4 a5 a6"));
}

// In the canonical text the kind is lowercased, spaces are dropped and cmd is written as two hex
// digits. nth=N turns into after=N-1,times=1, so nth=3 gives after=2 and nth=40 gives after=39.
// With nth=1 the after=0 is left out and only times=1 remains.
void TestRequestFormat::faultTextRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("drop all") << "drop" << "drop";
    QTest::newRow("never block 7") << "drop,cmd=0x61,block=7" << "drop,cmd=0x61,block=7";
    QTest::newRow("third connect") << "DROP, cmd=2, nth=3" << "drop,cmd=0x02,after=2,times=1";
    // Defaults are spelled out in the canonical text: delay gets ms=200, straysync gets len=255,
    // panelmute gets ch=0 and hangupafter gets ms=30. Keys keep a fixed order, so ms=350,times=2
    // comes back as times=2,ms=350.
    QTest::newRow("delay default") << "delay" << "delay,ms=200";
    QTest::newRow("delay") << "delay,ms=350,times=2" << "delay,times=2,ms=350";
    QTest::newRow("split") << "split,ms=40,at=3" << "split,ms=40,at=3";
    QTest::newRow("coalesce") << "coalesce,count=3" << "coalesce,count=3";
    QTest::newRow("garbage default") << "garbage" << "garbage,bytes=44551300";
    QTest::newRow("garbage") << "garbage,bytes=00FF" << "garbage,bytes=00ff";
    QTest::newRow("bad checksum") << "badchecksum,cmd=0x61" << "badchecksum,cmd=0x61";
    QTest::newRow("short LEN") << "shortlen,cmd=0x02,cut=3" << "shortlen,cmd=0x02,cut=3";
    QTest::newRow("wrong address") << "wrongaddress,id=9" << "wrongaddress,id=9";
    QTest::newRow("refuse lock") << "refuselock" << "refuselock";
    QTest::newRow("refuse connect once") << "refuseconnect,times=1" << "refuseconnect,times=1";
    QTest::newRow("stray sync default") << "straysync,cmd=0x02" << "straysync,cmd=0x02,len=255";
    QTest::newRow("stray sync") << "straysync,len=0" << "straysync,len=0";
    QTest::newRow("hang up after the reply") << "hangupafter,cmd=0x31,nth=40"
                                             << "hangupafter,cmd=0x31,after=39,times=1,ms=30";
    QTest::newRow("panel mute default") << "panelmute,block=3" << "panelmute,block=3,ch=0";
    QTest::newRow("panel mute of OUT8") << "panelmute,cmd=0x61,ch=11,nth=1" << "panelmute,cmd=0x61,times=1,ch=11";
}

// If parsing fails, the parser's own error text is printed as the failure message.
void TestRequestFormat::faultTextRoundTrips()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QString error;
    const std::optional<SimFault> fault = SimFault::parse(text, &error);
    QVERIFY2(fault, qPrintable(error));
    QCOMPARE(fault->toString(), canonical);
    // Parsing the canonical text again must give it back unchanged. The canonical form is
    // therefore stable and can be stored and re-read.
    QCOMPARE(SimFault::parse(canonical)->toString(), canonical);
}

// Out-of-range values and keys that belong to another kind get the same wording, "key=value does
// not fit a <kind> fault". This covers nth=0 and block=26 as well as ms on a drop.
void TestRequestFormat::faultTextErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << "" << "empty fault";
    QTest::newRow("unknown kind") << "explode" << "unknown fault kind \"explode\"";
    QTest::newRow("no value") << "drop,cmd" << "\"cmd\" is not key=value";
    QTest::newRow("not a number") << "delay,ms=soon" << "\"soon\" is not a number";
    QTest::newRow("key of another kind") << "drop,ms=5" << "ms=5 does not fit a drop fault";
    QTest::newRow("block 26") << "drop,block=26" << "block=26 does not fit a drop fault";
    QTest::newRow("nth 0") << "drop,nth=0" << "nth=0 does not fit a drop fault";
    QTest::newRow("LEN over a byte") << "straysync,len=256" << "len=256 does not fit a straysync fault";
    QTest::newRow("channel 12") << "panelmute,ch=12" << "ch=12 does not fit a panelmute fault";
    QTest::newRow("odd hex") << "garbage,bytes=abc" << "bytes must be pairs of hex digits";
    QTest::newRow("bad hex") << "garbage,bytes=zz" << "bytes must be pairs of hex digits";
}

// A failed parse must return no fault and fill the error text with exactly the expected message.
void TestRequestFormat::faultTextErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString problem;
    QVERIFY(!SimFault::parse(text, &problem));
    QCOMPARE(problem, error);
}

// A block filter matches both the read-block and the write-block command for that block number,
// but not recall, whose argument is not a block. A connect fault made without a block is asked
// with -1 and still matches only its own command.
void TestRequestFormat::faultConcerns()
{
    const SimFault block7 = *SimFault::parse(QStringLiteral("drop,block=7"));
    QVERIFY(block7.concerns(CMD_READ_BLOCK, 7));
    QVERIFY(block7.concerns(CMD_WRITE_BLOCK, 7));
    QVERIFY(!block7.concerns(CMD_READ_BLOCK, 6));
    QVERIFY(!block7.concerns(CMD_RECALL_PROGRAM, 7)); // not a block command
    const SimFault connect = SimFault::make(SimFault::Drop, CMD_CONNECT);
    QVERIFY(connect.concerns(CMD_CONNECT, -1));
    QVERIFY(!connect.concerns(CMD_FIND, -1));
}

QTEST_GUILESS_MAIN(TestRequestFormat)
#include "tst_requestformat.moc"
