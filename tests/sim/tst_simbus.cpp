// The bus: addressing, request log and checks, and every fault switch, driven in the test's
// own thread by feeding bytes and collecting what the bus writes.

#include "Commands.h"
#include "SimBus.h"
#include "SimTestSupport.h"

#include <QtTest>

namespace {

// Tests the simulated bus by building a fixture with processors at model 0x48 id 1 and model 0x26
// id 3, feeding request frames into receive() in the test's thread, and comparing the collected
// transmit() output and the bus's request and write logs with frames built by the support helpers.
// Fault texts are parsed into SimFault objects and added before any request is fed. Timed faults
// (delay, split, coalesce) are checked with QTRY_COMPARE, which runs the event loop until the held
// bytes arrive. Data-driven slots take their frames, faults and expected bytes from the matching
// _data function.
QByteArray block(const ProgramImage &image, int program, int b)
{
    return QByteArray(1, char(program)) + char(b)
           + QByteArray(reinterpret_cast<const char *>(image.block(b)), ProgramImage::blockSize);
}

// Returns a copy of the frame with the byte four from the end raised by one and kept to seven
// bits, so 0x7F becomes 0x00. The tests treat that byte as the reply checksum, so the result is
// what a badchecksum fault is expected to emit. The frame is taken by value, so the caller's frame
// is left unchanged.
QByteArray withChecksumPlusOne(QByteArray frame)
{
    char &checksum = frame[frame.size() - 4];
    checksum = char((quint8(checksum) + 1) & 0x7F);
    return frame;
}

// Device-lock request to model 0x48 id 1 with a fixed nine-byte payload, shared by the refuselock
// row and refusedLockChangesNothing so both send identical bytes.
const QByteArray lockRequest = requestFrame(0x48, 1, CMD_DEVICE_LOCK, QByteArray("\x81pw      ", 9));

} // namespace

// A bus with two processors on it, collecting every write.
class BusFixture
{
public:
    // Registers the two processors and connects transmit to a lambda that appends each emitted
    // chunk as its own entry. written.size() therefore counts writes, which the split and coalesce
    // checks rely on, while output() joins the chunks for byte comparison.
    BusFixture()
    {
        bus.addProcessor(0x48, 1);
        bus.addProcessor(0x26, 3);
        QObject::connect(&bus, &SimBus::transmit, [this](const QByteArray &bytes) { written.append(bytes); });
    }
    QByteArray output() const { return written.join(); }
    // Faults are added in list order, and every text is expected to parse.
    void addFaults(const QStringList &faultTexts)
    {
        for (const QString &faultText : faultTexts)
            bus.addFault(*SimFault::parse(faultText));
    }

    SimBus bus;
    // One entry per transmit emission, in order. Tests clear it to ignore replies sent earlier.
    QList<QByteArray> written;
};

// Each slot builds its own BusFixture, so no bus state, log or fault carries over between tests or
// data rows.
class TestSimBus : public QObject
{
    Q_OBJECT

private slots:
    void eachProcessorAnswersOnlyItsOwnAddress();
    void keepsBytesAcrossReads();
    void invalidRequestsAreLoggedAndNotAnswered_data();
    void invalidRequestsAreLoggedAndNotAnswered();
    void bytesOutsideFramesAreLogged();
    void logKeepsTimeBytesAndCommand();
    void faultsShapeReplies_data();
    void faultsShapeReplies();
    void refusedLockChangesNothing();
    void faultsCanBeCleared();
    void delayHoldsTheReplyAndThoseAfterIt();
    void splitWritesTwoPartsWithAGap_data();
    void splitWritesTwoPartsWithAGap();
    void coalesceWritesRepliesTogether();
    void coalesceGivesUpWaitingAfterItsHoldTime();
    void muteReportOnDemand();
    void waitForRequestsTimesOut();
};

// Sends CMD_FIND to ids 1..4 of three models, 12 requests in all, and expects replies only from
// the two registered addresses, in request order. All 12 are logged as valid but only two as
// answered; the sum works because answered converts to 0 or 1.
void TestSimBus::eachProcessorAnswersOnlyItsOwnAddress()
{
    BusFixture f;
    for (quint8 model : {0x48, 0x26, 0x24}) {
        for (quint8 id = 1; id <= 4; ++id)
            f.bus.receive(requestFrame(model, id, CMD_FIND));
    }
    QCOMPARE(f.output().toHex(' '), (replyFrame(0x48, 1, CMD_FIND) + replyFrame(0x26, 3, CMD_FIND)).toHex(' '));

    const QList<SimRequest> log = f.bus.requests();
    QCOMPARE(log.size(), 12);
    int answered = 0;
    for (const SimRequest &request : log) {
        QVERIFY(request.valid);
        answered += request.answered;
    }
    QCOMPARE(answered, 2);

    // Requests change only the addressed processor.
    f.bus.receive(requestFrame(0x26, 3, CMD_GAIN, bytes("00012c01")));
    // The gain request goes to 0x26 id 3 and must show as 300 in that processor's live image,
    // while the 0x48 processor must still equal the default image.
    QCOMPARE(f.bus.processor(0x26, 3).liveImage().field15(ImageLayout::level(0) + 1), 300);
    QVERIFY(f.bus.processor(0x48, 1).liveImage() == defaultProgramImage());
}

// Feeding a frame one byte per call shows that the bus buffers partial input across receive()
// calls and answers only once the frame is complete.
void TestSimBus::keepsBytesAcrossReads()
{
    BusFixture f;
    const QByteArray connect = requestFrame(0x48, 1, CMD_CONNECT);
    for (char byte : connect)
        f.bus.receive(QByteArray(1, byte));
    QCOMPARE(f.bus.requestCount(), 1);
    QCOMPARE(f.written.size(), 1);

    // Two frames and the start of a third in one read, the rest in the next.
    const QByteArray gain = requestFrame(0x48, 1, CMD_GAIN, bytes("00009001"));
    // Two whole frames plus five bytes of a third must log exactly two more requests (1 to 3). The
    // fourth is logged only when the remaining bytes arrive, and its logged bytes are the
    // reassembled frame.
    f.bus.receive(connect + connect + gain.left(5));
    QCOMPARE(f.bus.requestCount(), 3);
    f.bus.receive(gain.mid(5));
    QCOMPARE(f.bus.requestCount(), 4);
    QCOMPARE(f.bus.requests().last().bytes, gain);
    QCOMPARE(f.written.size(), 4);
}

// Each row is a frame that is recognised as a frame but fails one check: an overwritten checksum
// byte, a payload one byte longer than the command carries, and a gain step beyond its range. The
// error text is compared exactly.
void TestSimBus::invalidRequestsAreLoggedAndNotAnswered_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("error");

    QByteArray badChecksum = requestFrame(0x48, 1, CMD_GAIN, bytes("00009001"));
    // According to the expected message, the correct checksum for this frame is 0x66, so 0x65
    // makes it fail.
    badChecksum[11] = 0x65;
    QTest::newRow("checksum") << badChecksum << "checksum 0x65, expected 0x66";
    QTest::newRow("LEN") << requestFrame(0x48, 1, CMD_GAIN, bytes("0000900100")) << "LEN 5 does not fit command 0x50, which carries 4";
    QTest::newRow("value") << requestFrame(0x48, 1, CMD_GAIN, bytes("0000ff7f")) << "gain step 32767 is outside 0..520";
}

// An invalid request must be logged with its full bytes and its error, produce no output, and
// leave the live image untouched. Its describe() text ends with "invalid: " followed by the error.
void TestSimBus::invalidRequestsAreLoggedAndNotAnswered()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, error);

    BusFixture f;
    f.bus.receive(frame);
    const QList<SimRequest> log = f.bus.requests();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().bytes, frame);
    QVERIFY(!log.first().valid);
    QVERIFY(!log.first().answered);
    QCOMPARE(log.first().error, error);
    QVERIFY(f.written.isEmpty());
    QVERIFY(f.bus.processor(0x48, 1).liveImage() == defaultProgramImage());
    QVERIFY(log.first().describe().endsWith(QStringLiteral("invalid: ") + error));
}

// Three stray bytes, then a find frame with a damaged trailer, then a good find. The stray bytes
// and the broken frame collapse into one invalid, non-frame log entry (14 is the three leading
// bytes plus the whole broken frame). The good frame is still answered, so the parser
// resynchronises on it.
void TestSimBus::bytesOutsideFramesAreLogged()
{
    BusFixture f;
    const QByteArray find = requestFrame(0x48, 1, CMD_FIND);
    QByteArray broken = find;
    broken[9] = 0x00; // trailer damaged: the frame is given up
    f.bus.receive(bytes("000102") + broken + find);

    const QList<SimRequest> log = f.bus.requests();
    QCOMPARE(log.size(), 2);
    QVERIFY(!log.at(0).valid);
    QVERIFY(!log.at(0).isFrame());
    QCOMPARE(log.at(0).error, QStringLiteral("14 bytes outside any request frame were dropped"));
    QVERIFY(log.at(1).valid);
    QCOMPARE(f.output(), replyFrame(0x48, 1, CMD_FIND));
}

// Waits 120 ms between two requests and allows 5 ms less in the logged timestamps for timer
// granularity. It also checks that the request log can be filtered by command, that each reply is
// logged as a write, and that clearLog() empties both logs.
void TestSimBus::logKeepsTimeBytesAndCommand()
{
    BusFixture f;
    const QByteArray first = requestFrame(0x48, 1, CMD_CONNECT);
    const QByteArray second = requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0003"));
    f.bus.receive(first);
    QTest::qWait(120);
    f.bus.receive(second);

    const QList<SimRequest> log = f.bus.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).bytes, first);
    QCOMPARE(log.at(1).bytes, second);
    QCOMPARE(log.at(1).command(), quint8(CMD_READ_BLOCK));
    QCOMPARE(log.at(1).payload(), bytes("0003"));
    QVERIFY2(log.at(1).timeMs - log.at(0).timeMs >= 115, qPrintable(QString::number(log.at(1).timeMs - log.at(0).timeMs)));
    QVERIFY(log.at(1).timeMs <= f.bus.elapsedMs());

    QCOMPARE(f.bus.requestsFor(CMD_READ_BLOCK).size(), 1);
    QCOMPARE(f.bus.requestsFor(CMD_WRITE_BLOCK).size(), 0);
    QCOMPARE(f.bus.writes().size(), 2);
    QCOMPARE(f.bus.writes().at(1).bytes, replyFrame(0x48, 1, CMD_READ_BLOCK, block(defaultProgramImage(), 0, 3)));

    f.bus.clearLog();
    QCOMPARE(f.bus.requestCount(), 0);
    QVERIFY(f.bus.writes().isEmpty());
}

// Each row gives the fault texts, the requests sent in order, and the exact concatenation of
// everything the bus must write.
void TestSimBus::faultsShapeReplies_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QByteArray>("output");

    const ProgramImage &live = defaultProgramImage();
    const QByteArray find = requestFrame(0x48, 1, CMD_FIND);
    const QByteArray connect = requestFrame(0x48, 1, CMD_CONNECT);
    const QByteArray found = replyFrame(0x48, 1, CMD_FIND);
    const QByteArray state = bytes("01000000000000");
    // read(b) asks for block b of program 0 (a zero byte, then the block number). readReply(b) is
    // the matching reply, carrying block() built from the default image.
    const auto read = [](int b) { return requestFrame(0x48, 1, CMD_READ_BLOCK, QByteArray(1, 0) + char(b)); };
    const auto readReply = [&](int b) { return replyFrame(0x48, 1, CMD_READ_BLOCK, block(live, 0, b)); };

    QTest::newRow("none") << QStringList() << QList<QByteArray>{find, connect} << found + replyFrame(0x48, 1, CMD_CONNECT, state);
    // Both connect replies are withheld, while the find sent between them is still answered.
    QTest::newRow("drop every connect") << QStringList{"drop,cmd=0x02"} << QList<QByteArray>{connect, find, connect} << found;
    // nth=2 counts matching replies: the reads of blocks 0, 1, 2 and 1 yield the replies for 0, 2
    // and 1. Only the second reply is lost, and the repeated read of block 1 is answered.
    QTest::newRow("drop the second block reply") << QStringList{"drop,cmd=0x61,nth=2"} << QList<QByteArray>{read(0), read(1), read(2), read(1)}
                                                 << readReply(0) + readReply(2) + readReply(1);
    // A block filter withholds every reply for block 7, including the repeated read.
    QTest::newRow("never answer block 7") << QStringList{"drop,block=7"} << QList<QByteArray>{read(6), read(7), read(8), read(7)}
                                          << readReply(6) + readReply(8);
    // after=1 lets the first find through, times=1 drops only the second, and the third is
    // answered again: three finds, two replies.
    QTest::newRow("drop only after the first") << QStringList{"drop,after=1,times=1"} << QList<QByteArray>{find, find, find} << found + found;
    QTest::newRow("garbage") << QStringList{"garbage,bytes=4455aa"} << QList<QByteArray>{find} << bytes("4455aa") + found;
    QTest::newRow("bad checksum") << QStringList{"badchecksum"} << QList<QByteArray>{find} << withChecksumPlusOne(found);
    // shortlen cuts the reply's stated length, so the seven-byte connect state loses its last
    // byte. In the next row, cut=70 leaves the block-read reply with no payload at all.
    QTest::newRow("short LEN") << QStringList{"shortlen,cmd=0x02"} << QList<QByteArray>{connect}
                               << replyFrame(0x48, 1, CMD_CONNECT, state.left(6));
    QTest::newRow("short LEN to nothing") << QStringList{"shortlen,cmd=0x61,cut=70"} << QList<QByteArray>{read(0)}
                                          << replyFrame(0x48, 1, CMD_READ_BLOCK);
    // With no id given, wrongaddress answers from the next id (2). With id=9 and a command filter,
    // only the block read is re-addressed and the find reply is left untouched.
    QTest::newRow("from the next id") << QStringList{"wrongaddress"} << QList<QByteArray>{find} << replyFrame(0x48, 2, CMD_FIND);
    QTest::newRow("from id 9, block reads only") << QStringList{"wrongaddress,id=9,cmd=0x61"} << QList<QByteArray>{find, read(0)}
                                                 << found + replyFrame(0x48, 9, CMD_READ_BLOCK, block(live, 0, 0));
    QTest::newRow("refuse a lock") << QStringList{"refuselock"} << QList<QByteArray>{lockRequest}
                                   << replyFrame(0x48, 1, CMD_DEVICE_LOCK, bytes("00"));
    // times=1 answers only the first connect with a disconnect frame. The second connect gets the
    // normal state reply.
    QTest::newRow("refuse the first connect") << QStringList{"refuseconnect,times=1"} << QList<QByteArray>{connect, connect}
                                              << replyFrame(0x48, 1, CMD_DISCONNECT) + replyFrame(0x48, 1, CMD_CONNECT, state);
    // straysync sends a bare header and one length byte in place of the first connect's reply.
    // With len=16, the header claims 16 bytes that never follow, and the find reply itself is not
    // sent.
    QTest::newRow("stray sync for the first connect") << QStringList{"straysync,cmd=0x02,nth=1"}
                                                      << QList<QByteArray>{connect, connect}
                                                      << bytes("4455664801" "02" "ff") + replyFrame(0x48, 1, CMD_CONNECT, state);
    QTest::newRow("stray sync claiming 16 bytes") << QStringList{"straysync,len=16"} << QList<QByteArray>{find}
                                                  << bytes("4455664801" "01" "10");
    // Every channel of the default program is muted: the key opens IN-B, once.
    QTest::newRow("IN-B's mute key pressed after block 3")
        << QStringList{"panelmute,cmd=0x61,block=3,ch=1,nth=1"} << QList<QByteArray>{read(3), read(4), read(3)}
        << readReply(3) + replyFrame(0x48, 1, CMD_MUTE_REPORT, bytes("010001010101010101010101")) + readReply(4)
               + readReply(3);
    // Both faults shape the same reply: the garbage byte comes first, then the reply with its
    // checksum raised.
    QTest::newRow("garbage and bad checksum") << QStringList{"garbage,bytes=00", "badchecksum"} << QList<QByteArray>{find}
                                              << bytes("00") + withChecksumPlusOne(found);
}

// Output is compared as spaced hex so that a failure shows which byte differs.
void TestSimBus::faultsShapeReplies()
{
    QFETCH(QStringList, faults);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QByteArray, output);

    BusFixture f;
    f.addFaults(faults);
    for (const QByteArray &request : requests)
        f.bus.receive(request);
    QCOMPARE(f.output().toHex(' '), output.toHex(' '));
    for (const SimRequest &request : f.bus.requests())
        QVERIFY(request.answered); // withheld by a fault, not unanswered
}

// times=1 refuses only the first lock, and lockState stays 0. The identical second request sets it
// to 1 and gets the accepting reply.
void TestSimBus::refusedLockChangesNothing()
{
    BusFixture f;
    f.addFaults({QStringLiteral("refuselock,times=1")});
    f.bus.receive(lockRequest);
    QCOMPARE(f.bus.processor(0x48, 1).lockState(), 0);
    f.bus.receive(lockRequest);
    QCOMPARE(f.bus.processor(0x48, 1).lockState(), 1);
    QCOMPARE(f.written.last(), replyFrame(0x48, 1, CMD_DEVICE_LOCK, bytes("01")));
}

// The first find meets both drop and delay and produces nothing. After clearFaults(), the second
// find is answered at once, so output() holds exactly one reply. faults() keeps insertion order,
// and toString() gives back the parsed text.
void TestSimBus::faultsCanBeCleared()
{
    BusFixture f;
    f.addFaults({QStringLiteral("drop"), QStringLiteral("delay,ms=50")});
    QCOMPARE(f.bus.faults().size(), 2);
    QCOMPARE(f.bus.faults().at(1).toString(), QStringLiteral("delay,ms=50"));
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    f.bus.clearFaults();
    QVERIFY(f.bus.faults().isEmpty());
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    QCOMPARE(f.output(), replyFrame(0x48, 1, CMD_FIND));
}

// A one-shot 150 ms delay on the find reply also holds the connect reply queued behind it, so
// nothing is written synchronously. QTRY_COMPARE runs the event loop until both replies arrive in
// order. The 2 ms slack allows for timer rounding, and a later find is answered immediately
// because the fault is spent.
void TestSimBus::delayHoldsTheReplyAndThoseAfterIt()
{
    BusFixture f;
    f.addFaults({QStringLiteral("delay,ms=150,times=1")});
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    f.bus.receive(requestFrame(0x48, 1, CMD_CONNECT));
    QVERIFY(f.written.isEmpty());
    QTRY_COMPARE(f.written.size(), 2);

    QCOMPARE(f.written.at(0), replyFrame(0x48, 1, CMD_FIND));
    QCOMPARE(f.written.at(1).at(Frame::CommandOffset), char(CMD_CONNECT));
    const qint64 asked = f.bus.requests().first().timeMs;
    const QList<SimWrite> writes = f.bus.writes();
    QVERIFY2(writes.at(0).timeMs - asked >= 148, qPrintable(QString::number(writes.at(0).timeMs - asked)));
    QVERIFY(writes.at(1).timeMs >= writes.at(0).timeMs);

    // The delay was for one reply only.
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    QCOMPARE(f.written.size(), 3);
}

// firstPart is the length of the first write. Without at, this block-read reply is split at byte
// 38; at=2 and at=73 give the cut point directly.
void TestSimBus::splitWritesTwoPartsWithAGap_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("firstPart");
    QTest::addColumn<int>("gapMs");

    QTest::newRow("in the middle") << "split,ms=60" << 38 << 60;
    QTest::newRow("inside the sync") << "split,ms=30,at=2" << 2 << 30;
    QTest::newRow("before the trailer") << "split,ms=20,at=73" << 73 << 20;
}

// The two writes together must equal the unsplit reply, and their timestamps must be at least
// gapMs apart, less 2 ms.
void TestSimBus::splitWritesTwoPartsWithAGap()
{
    QFETCH(QString, fault);
    QFETCH(int, firstPart);
    QFETCH(int, gapMs);

    BusFixture f;
    f.addFaults({fault});
    f.bus.receive(requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0000")));
    QTRY_COMPARE(f.written.size(), 2);
    QCOMPARE(f.written.at(0).size(), firstPart);
    QCOMPARE(f.output(), replyFrame(0x48, 1, CMD_READ_BLOCK, block(defaultProgramImage(), 0, 0)));
    const QList<SimWrite> writes = f.bus.writes();
    QVERIFY2(writes.at(1).timeMs - writes.at(0).timeMs >= gapMs - 2,
             qPrintable(QString::number(writes.at(1).timeMs - writes.at(0).timeMs)));
}

// count=3 holds replies until three are queued, then writes them as one chunk, even when they come
// from different processors. times=3 is used up by those three replies, so the next reply goes out
// on its own.
void TestSimBus::coalesceWritesRepliesTogether()
{
    BusFixture f;
    f.addFaults({QStringLiteral("coalesce,count=3,times=3")});
    const QByteArray find = requestFrame(0x48, 1, CMD_FIND);
    f.bus.receive(find);
    f.bus.receive(requestFrame(0x26, 3, CMD_FIND));
    QVERIFY(f.written.isEmpty());
    f.bus.receive(find);
    QCOMPARE(f.written.size(), 1);
    QCOMPARE(f.written.first(), replyFrame(0x48, 1, CMD_FIND) + replyFrame(0x26, 3, CMD_FIND) + replyFrame(0x48, 1, CMD_FIND));

    f.bus.receive(find); // the fault is spent
    QCOMPARE(f.written.size(), 2);
}

// count=5 is never reached with two replies, so after ReplyQueue::coalesceHoldMs the held replies
// go out together as one write. Its size is two frame overheads plus the seven-byte connect
// payload; find carries no payload.
void TestSimBus::coalesceGivesUpWaitingAfterItsHoldTime()
{
    BusFixture f;
    f.addFaults({QStringLiteral("coalesce,count=5")});
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    f.bus.receive(requestFrame(0x48, 1, CMD_CONNECT));
    QTRY_COMPARE(f.written.size(), 1);
    QCOMPARE(f.written.first().size(), 2 * Frame::overhead + 7);
    const qint64 held = f.bus.writes().first().timeMs - f.bus.requests().first().timeMs;
    QVERIFY2(held >= ReplyQueue::coalesceHoldMs - 2, qPrintable(QString::number(held)));
}

// The gain change makes one entry of 0x48 id 1's mute report differ from the rest. The gain reply
// is then cleared so that output() holds only the report. sendMuteReport returns false for an
// unregistered address. With a drop fault on the report command it still returns true, but nothing
// is written.
void TestSimBus::muteReportOnDemand()
{
    BusFixture f;
    f.bus.receive(requestFrame(0x48, 1, CMD_GAIN, bytes("10009001")));
    f.written.clear();
    QVERIFY(f.bus.sendMuteReport(0x48, 1));
    QCOMPARE(f.output(), replyFrame(0x48, 1, CMD_MUTE_REPORT, bytes("010101010001010101010101")));
    QVERIFY(!f.bus.sendMuteReport(0x48, 2));

    f.addFaults({QStringLiteral("drop,cmd=0x57")});
    QVERIFY(f.bus.sendMuteReport(0x26, 3));
    QCOMPARE(f.written.size(), 1);
}

// A count that is already reached returns true even with a zero timeout. An unreached count
// returns false only after roughly the timeout has passed, checked with 5 ms slack.
void TestSimBus::waitForRequestsTimesOut()
{
    BusFixture f;
    f.bus.receive(requestFrame(0x48, 1, CMD_FIND));
    QVERIFY(f.bus.waitForRequests(1, 0));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!f.bus.waitForRequests(2, 60));
    QVERIFY(clock.elapsed() >= 55);
}

QTEST_GUILESS_MAIN(TestSimBus)
#include "tst_simbus.moc"
