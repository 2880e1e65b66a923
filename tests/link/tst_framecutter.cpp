#include "Commands.h"
#include "Frame.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <iterator>

namespace {

constexpr quint8 model = 0x48;
constexpr quint8 id = 1;

QByteArray reply(quint8 command, const QByteArray &payload, quint8 replyModel = model, quint8 replyId = id)
{
    return Frame::encode(Frame::replySync, replyModel, replyId, command, char(payload.size()) + payload,
                         Frame::replyTrailer);
}

QByteArray blockReply(int block, const QByteArray &data = QByteArray(64, '\x05'))
{
    return reply(CMD_READ_BLOCK, QByteArray(1, '\0') + char(block) + data);
}

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A frame start with a long LEN that is never completed.
const QByteArray straySync = hex("445566" "48" "01" "61" "ff");

// Marks the line falling silent between two reads: the next arrives startWaitMs later.
const QByteArray silence;

QByteArray withBadChecksum(QByteArray frame)
{
    const int at = Frame::PayloadOffset + Frame::payloadLength(frame);
    frame[at] = char(frame.at(at) ^ 0x01);
    return frame;
}

// Bytes and when they arrived. A read without bytes only lets the time pass.
struct Read
{
    qint64 atMs = 0;
    QByteArray bytes;
};

// Reads that come together, with a silence letting the waiting starts' time pass.
QList<Read> atSilences(const QList<QByteArray> &reads)
{
    QList<Read> timed;
    qint64 atMs = 0;
    for (const QByteArray &read : reads) {
        if (read.isNull())
            atMs += FrameCutter::startWaitMs;
        timed.append({atMs, read});
    }
    return timed;
}

// All the bytes of one moment in one read.
QList<Read> joined(const QList<Read> &reads)
{
    QList<Read> whole;
    for (const Read &read : reads) {
        if (!whole.isEmpty() && whole.last().atMs == read.atMs)
            whole.last().bytes += read.bytes;
        else
            whole.append(read);
    }
    return whole;
}

QList<Read> byteByByte(const QList<Read> &reads)
{
    QList<Read> bytewise;
    for (const Read &read : reads) {
        if (read.bytes.isEmpty())
            bytewise.append(read);
        for (char byte : read.bytes)
            bytewise.append({read.atMs, QByteArray(1, byte)});
    }
    return bytewise;
}

struct Cut
{
    QList<QByteArray> frames;
    QList<qint64> releasedAtMs; // when each frame was cut
    int mostHeld = 0;
    // A start came due and giving up waiting starts left the same start due: a timer would fire
    // again and again with nothing to do.
    bool dueWithNothingToDo = false;
};

enum class Timer { OnTime, Late };

// Feeds the reads in order. On time, a start due to be given up is given up at its moment, as the
// controller's timer does; late, only when the next read or silence comes, as on a machine too
// busy to run the timer before the next read.
Cut cutReads(const QList<Read> &reads, Timer timer = Timer::OnTime)
{
    FrameCutter cutter(Frame::replySync, Frame::replyTrailer);
    Cut cut;
    auto take = [&cut](const QList<QByteArray> &frames, qint64 atMs) {
        cut.frames += frames;
        cut.releasedAtMs.insert(cut.releasedAtMs.size(), frames.size(), atMs);
    };
    for (const Read &read : reads) {
        while (timer == Timer::OnTime && cutter.pendingBytes() > 0 && cutter.giveUpDueMs() <= read.atMs) {
            const qint64 dueMs = cutter.giveUpDueMs();
            take(cutter.giveUpWaitingStarts(dueMs), dueMs);
            if (cutter.pendingBytes() > 0 && cutter.giveUpDueMs() <= dueMs) {
                cut.dueWithNothingToDo = true;
                return cut;
            }
        }
        take(read.bytes.isEmpty() ? cutter.giveUpWaitingStarts(read.atMs) : cutter.feed(read.bytes, read.atMs),
             read.atMs);
        cut.mostHeld = qMax(cut.mostHeld, cutter.pendingBytes());
    }
    return cut;
}

Cut cutReads(const QList<QByteArray> &reads)
{
    return cutReads(atSilences(reads));
}

// What the cutter may hold at most: a frame start and a candidate starting inside it.
constexpr int heldLimit = 2 * Frame::maxLength;

// The same bytes at the same times are cut alike, and at the same moments, in one read per moment
// and one byte at a time; a timer running late cuts the same frames, later.
void compareWithOtherSplits(const QList<Read> &reads, const Cut &cut)
{
    for (const QList<Read> &split : {joined(reads), byteByByte(reads)}) {
        const Cut other = cutReads(split);
        QCOMPARE(other.frames, cut.frames);
        QCOMPARE(other.releasedAtMs, cut.releasedAtMs);
    }
    QCOMPARE(cutReads(reads, Timer::Late).frames, cut.frames);
}

// Sets the byte at `adjust` so that the candidate frame at `start` of `stream` carries a matching
// checksum, as a false start may by chance.
void forgeChecksum(QByteArray &stream, int start, int adjust)
{
    const int length = Frame::overhead + quint8(stream.at(start + Frame::LenOffset));
    const QByteArray candidate = stream.mid(start, length);
    const int carriedAt = Frame::PayloadOffset + Frame::payloadLength(candidate);
    stream[adjust] = 0;
    const quint8 without = Frame::checksum(Frame::id(candidate), Frame::command(candidate),
                                           stream.mid(start + Frame::LenOffset, 1 + Frame::payloadLength(candidate)));
    stream[adjust] = char((quint8(candidate.at(carriedAt)) - without) & 0x7F);
    QVERIFY(Frame::checksumMatches(stream.mid(start, length)));
}

// Replies as the processor sends them: command and payload length, from the reply table.
struct ReplyShape
{
    quint8 command;
    int payloadLength;
};
constexpr ReplyShape replyTable[] = {
    {CMD_FIND, 0}, {CMD_CONNECT, 7}, {CMD_DISCONNECT, 0}, {CMD_READ_LEVELS, 12}, {CMD_MUTE_REPORT, 12},
    {CMD_READ_PROGRAM_NAME, 22}, {CMD_READ_BLOCK, 66}, {CMD_WRITE_BLOCK, 2}, {CMD_DEVICE_LOCK, 1},
    {CMD_PROJECT_LOCK, 1}, {CMD_RECALL_PROGRAM, 0}, {CMD_RESET_PROGRAMS, 0}, {CMD_DELETE_PROGRAM, 0},
    {CMD_SAVE_PROGRAM, 0}, {CMD_COPY_CHANNEL, 0}, {CMD_LINK, 0}, {CMD_LOGO_LINE, 0}, {CMD_GAIN, 0},
    {CMD_PEQ_BAND, 0},
};

QByteArray randomBytes(QRandomGenerator &random, int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Junk never holds a trailer byte: otherwise it would now and then complete a reply cut short just
// before its end, which is then a whole reply that nobody could tell from a real one.
QByteArray randomJunk(QRandomGenerator &random, int count)
{
    QByteArray bytes = randomBytes(random, count);
    for (char &byte : bytes) {
        while (Frame::replyTrailer.contains(byte))
            byte = char(random.bounded(256));
    }
    return bytes;
}

QByteArray randomReply(QRandomGenerator &random)
{
    const ReplyShape &shape = replyTable[random.bounded(int(std::size(replyTable)))];
    // Mostly the device in use; the others' replies are frames all the same (dispatch sorts them).
    const bool ours = random.bounded(5) > 0;
    return reply(shape.command, randomBytes(random, shape.payloadLength), ours ? model : 0x26, ours ? id : 3);
}

// One stream of a random-stream run: replies mixed with corruptions, and the reads it arrives in.
struct Stream
{
    QList<QByteArray> replies; // the valid replies, in order
    QList<Read> reads;
    int largestRead = 0;
};

Stream randomStream(QRandomGenerator &random)
{
    Stream stream;
    // Now and then a long burst with hardly a pause, so that single reads reach 64 KiB.
    const bool burst = random.bounded(50) == 0;
    const int items = burst ? random.bounded(1000, 4000) : random.bounded(1, 40);
    // What arrives at each moment.
    QList<Read> moments{Read()};
    auto pause = [&moments](qint64 ms) { moments.append(Read{moments.last().atMs + ms, {}}); };
    for (int i = 0; i < items; ++i) {
        QByteArray item;
        switch (random.bounded(10)) {
        case 0: // junk
            item = randomJunk(random, random.bounded(1, 25));
            break;
        case 1: { // a stray sync with whatever LEN follows, never completed
            item = Frame::replySync + randomBytes(random, 4);
            const int claimed = Frame::overhead + quint8(item.at(Frame::LenOffset));
            item += randomJunk(random, random.bounded(claimed - int(item.size())));
            break;
        }
        case 2: { // a reply cut short
            const QByteArray whole = randomReply(random);
            item = whole.left(random.bounded(1, int(whole.size())));
            break;
        }
        case 3: { // a false start whose claimed length ends on trailer bytes inside the reply after it
            QByteArray payload = QByteArray(1, '\0') + randomBytes(random, 65);
            const int at = random.bounded(2, int(payload.size()) - 3);
            payload.replace(at, 3, Frame::replyTrailer);
            payload[at - 1] = char(payload.at(at - 1) | 0x80); // where its checksum falls: never matching
            const QByteArray real = reply(CMD_READ_BLOCK, payload);
            item = Frame::replySync + char(model) + char(id) + char(CMD_READ_LEVELS) + char(at + 6) + real;
            stream.replies.append(real);
            break;
        }
        case 4: { // a reply carrying a sync in its payload
            // Never a start claiming to end on the reply's own trailer: a reply carrying a whole
            // frame cannot be told from a false start that ends on a real frame's trailer.
            int inner = 0;
            do {
                QByteArray payload = QByteArray(1, '\0') + randomBytes(random, 65);
                const int at = random.bounded(1, int(payload.size()) - 3);
                payload.replace(at, 3, Frame::replySync);
                item = reply(CMD_READ_BLOCK, payload);
                inner = Frame::PayloadOffset + at;
            } while (inner + Frame::overhead + quint8(item.at(inner + Frame::LenOffset)) == item.size());
            stream.replies.append(item);
            break;
        }
        default:
            item = randomReply(random);
            stream.replies.append(item);
            break;
        }
        // Now and then an item arrives in two parts, as a bridge or an adapter may split a reply.
        if (!burst && random.bounded(10) == 0) {
            const int at = random.bounded(int(item.size()));
            moments.last().bytes += item.left(at);
            pause(random.bounded(1, 151));
            moments.last().bytes += item.mid(at);
        } else {
            moments.last().bytes += item;
        }
        // Between items: mostly no pause, now and then the pace of replies to requests, and once in
        // a while the line falling silent. A burst pauses only for the silence.
        const int gap = random.bounded(burst ? 2000 : 20);
        if (gap == 0)
            pause(FrameCutter::startWaitMs + random.bounded(100));
        else if (!burst && gap <= 3)
            pause(random.bounded(1, 250));
    }
    for (const Read &moment : std::as_const(moments)) {
        if (moment.bytes.isEmpty())
            stream.reads.append(moment);
        for (qsizetype at = 0; at < moment.bytes.size();) {
            const int limit = std::array{32, 600, 65536}[random.bounded(3)];
            const qsizetype size = qMin<qsizetype>(random.bounded(1, limit + 1), moment.bytes.size() - at);
            stream.reads.append({moment.atMs, moment.bytes.mid(at, size)});
            stream.largestRead = qMax(stream.largestRead, int(size));
            at += size;
        }
    }
    return stream;
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

// Cutting received bytes into reply frames, whatever the line does to them.
class TestFrameCutter : public QObject
{
    Q_OBJECT

private slots:
    void cuts_data();
    void cuts();
    void startsAreGivenUpByTheirAge_data();
    void startsAreGivenUpByTheirAge();
    void splitAtEveryPoint();
    void randomStreams();
};

void TestFrameCutter::cuts_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<QByteArray>>("frames");

    const QByteArray a = reply(CMD_CONNECT, hex("00010000030000"));
    const QByteArray b = reply(CMD_RECALL_PROGRAM, {});
    const QByteArray levels1 = reply(CMD_READ_LEVELS, hex("000102030405060708090a0b"));
    const QByteArray levels2 = reply(CMD_READ_LEVELS, hex("3c3b3a393837363534333231"));

    QTest::newRow("two back to back") << QList<QByteArray>{a + b} << QList<QByteArray>{a, b};
    QTest::newRow("split across reads") << QList<QByteArray>{a.left(5), a.mid(5, 7), a.mid(12)} << QList<QByteArray>{a};
    QTest::newRow("split inside the sync") << QList<QByteArray>{a.left(2), a.mid(2) + b} << QList<QByteArray>{a, b};
    QTest::newRow("half then rest with next") << QList<QByteArray>{a + b.left(4), b.mid(4)} << QList<QByteArray>{a, b};
    QTest::newRow("ten bytes only") << QList<QByteArray>{a.left(10)} << QList<QByteArray>{};

    QTest::newRow("junk before") << QList<QByteArray>{hex("00ff4455") + a} << QList<QByteArray>{a};
    QTest::newRow("junk with sync and trailer pieces")
        << QList<QByteArray>{hex("4455130011223344ff665544") + a + hex("44") + b + hex("4455"), hex("00") + b}
        << QList<QByteArray>{a, b, b};
    QByteArray brokenTrailer = a;
    brokenTrailer[brokenTrailer.size() - 1] = 0x00;
    QTest::newRow("bad trailer resyncs") << QList<QByteArray>{brokenTrailer + b} << QList<QByteArray>{b};
    QTest::newRow("bad checksum still cut") << QList<QByteArray>{withBadChecksum(a)} << QList<QByteArray>{withBadChecksum(a)};

    // A frame start that cannot be completed must not hold back what follows it.
    QTest::newRow("stray sync, reply in the same read") << QList<QByteArray>{straySync + a} << QList<QByteArray>{a};
    QTest::newRow("stray sync, replies in later reads")
        << QList<QByteArray>{straySync, a, b.left(3), b.mid(3)} << QList<QByteArray>{a, b};
    QTest::newRow("stray sync after a reply") << QList<QByteArray>{a + straySync, b} << QList<QByteArray>{a, b};
    QTest::newRow("reply cut short, then replies")
        << QList<QByteArray>{blockReply(4).left(40), a, blockReply(5)} << QList<QByteArray>{a, blockReply(5)};

    // The cut reply claims 77 bytes; its 20 and the 57 that follow end on b's trailer.
    const QByteArray cut = blockReply(3).left(20);
    QTest::newRow("cut reply whose LEN ends on a later trailer")
        << QList<QByteArray>{cut + levels1 + levels2 + b} << QList<QByteArray>{levels1, levels2, b};
    QByteArray forged = cut + levels1 + levels2 + b;
    forgeChecksum(forged, 0, int(cut.size()) - 1);
    QTest::newRow("... and whose checksum matches by chance")
        << QList<QByteArray>{forged} << QList<QByteArray>{levels1, levels2, b};
    QTest::newRow("... arriving in pieces")
        << QList<QByteArray>{forged.left(30), forged.mid(30, 30), forged.mid(60)} << QList<QByteArray>{levels1, levels2, b};

    // Where candidates overlap, the one that validates wins: a whole frame with a bad checksum
    // inside a reply's payload stays payload.
    const QByteArray inner = hex("445566" "48" "01" "50" "00" "7f" "112233");
    const QByteArray carrier = blockReply(6, QByteArray(10, '\x01') + inner + QByteArray(43, '\x02'));
    QTest::newRow("reply carrying a frame-like payload") << QList<QByteArray>{carrier, b} << QList<QByteArray>{carrier, b};
    QTest::newRow("... arriving in pieces")
        << QList<QByteArray>{carrier.left(30), carrier.mid(30), b} << QList<QByteArray>{carrier, b};

    // A false start claiming 23 bytes whose last three are 11 22 33 inside the block reply that
    // follows it: it fits by its trailer alone, the block reply by checksum too.
    const QByteArray falseLevels = hex("445566" "48" "01" "56" "0c");
    QByteArray data(64, '\x05');
    data.replace(4, 3, Frame::replyTrailer);
    const QByteArray blockAfter = blockReply(11, data);
    const QByteArray falseThenBlock = falseLevels + blockAfter;
    QVERIFY(!Frame::checksumMatches(falseThenBlock.left(23)));
    QTest::newRow("false start ending inside a later reply")
        << QList<QByteArray>{falseThenBlock} << QList<QByteArray>{blockAfter};
    QTest::newRow("... its claimed bytes complete in the first read")
        << QList<QByteArray>{falseThenBlock.left(23), falseThenBlock.mid(23)} << QList<QByteArray>{blockAfter};
    // Cut short by the silence, the block reply cannot outdo the start that fits by its trailer.
    QTest::newRow("... and the line falling silent before the reply ends")
        << QList<QByteArray>{falseThenBlock.left(40), silence, blockReply(12)}
        << QList<QByteArray>{falseThenBlock.left(23), blockReply(12)};
    // A reply whose payload holds a sync claiming more than the rest of the reply is not held back.
    QByteArray syncInData(64, '\x06');
    syncInData.replace(60, 3, Frame::replySync);
    const QByteArray syncLate = blockReply(13, syncInData);
    QTest::newRow("reply with a sync near its end, alone") << QList<QByteArray>{syncLate} << QList<QByteArray>{syncLate};

    // More than the 4 KiB a read once was cut to, up to the 64 KiB a read can hold.
    QByteArray many;
    QList<QByteArray> manyFrames;
    for (int i = 0; many.size() + 77 <= 65536; ++i) {
        manyFrames.append(blockReply(i % 26));
        many += manyFrames.last();
    }
    QTest::newRow("read of 7700 bytes") << QList<QByteArray>{many.left(7700)} << manyFrames.mid(0, 100);
    QTest::newRow("read of 64 KiB") << QList<QByteArray>{many} << manyFrames;
    QTest::newRow("64 KiB after a stray sync") << QList<QByteArray>{straySync, many} << manyFrames;
    QList<QByteArray> flood{straySync};
    for (int i = 0; i < 100; ++i)
        flood.append(QByteArray(100, '\0'));
    QTest::newRow("flood after a stray sync") << (flood << b) << QList<QByteArray>{b};

    // The line falls silent: a frame start waiting by then is given up.
    const QByteArray claims27 = hex("445566" "48" "01" "02" "10");
    const QByteArray trailerInside = blockReply(7, QByteArray(8, '\x03') + Frame::replyTrailer + QByteArray(53, '\x04'));
    QTest::newRow("silence gives up a start that later bytes would end on a trailer")
        << QList<QByteArray>{claims27, silence, trailerInside.left(30), trailerInside.mid(30)}
        << QList<QByteArray>{trailerInside};
    QTest::newRow("silence gives up a cut reply sent again whole")
        << QList<QByteArray>{blockReply(8).left(30), silence, blockReply(8)} << QList<QByteArray>{blockReply(8)};
    QTest::newRow("silence with nothing held") << QList<QByteArray>{silence, a, silence, b} << QList<QByteArray>{a, b};
    // A reply cut short and never completed waits only until the next request's reply is there.
    QTest::newRow("cut reply, next reply inside its claim")
        << QList<QByteArray>{blockReply(14).left(20), a} << QList<QByteArray>{a};
    QTest::newRow("cut reply, next reply beyond its claim")
        << QList<QByteArray>{blockReply(14).left(70), a.left(10), a.mid(10)} << QList<QByteArray>{a};
    // With nothing after a frame start but bytes that do not validate, the silence decides.
    QTest::newRow("cut reply, then a reply with a bad checksum, then silence")
        << QList<QByteArray>{blockReply(14).left(20), withBadChecksum(a), silence} << QList<QByteArray>{withBadChecksum(a)};
}

void TestFrameCutter::cuts()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, frames);
    const Cut cut = cutReads(reads);
    QVERIFY(!cut.dueWithNothingToDo);
    QCOMPARE(cut.frames, frames);
    QVERIFY2(cut.mostHeld < heldLimit, qPrintable(QString::number(cut.mostHeld)));
    compareWithOtherSplits(atSilences(reads), cut);
}

// Behind a start that nothing completes, replies whose checksum does not match wait for the start
// to be given up, startWaitMs after its own first byte however steadily they keep coming; a reply
// that began later waits its own time, and one split by a pause is still joined.
void TestFrameCutter::startsAreGivenUpByTheirAge_data()
{
    QTest::addColumn<QList<Read>>("reads");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<qint64>>("releasedAtMs");

    QList<QByteArray> levels;
    for (int i = 0; i < 12; ++i)
        levels.append(withBadChecksum(reply(CMD_READ_LEVELS, QByteArray(12, char(i)))));

    // The stray start claims 266 bytes: only the twelfth reply would complete its claim.
    QList<Read> steady{{0, straySync}};
    for (int i = 0; i < 12; ++i)
        steady.append({100 * (i + 1), levels.at(i)});
    QTest::newRow("stray start, then a reply every 100 ms")
        << steady << levels << QList<qint64>{500, 500, 500, 500, 500, 600, 700, 800, 900, 1000, 1100, 1200};

    const QList<Read> splitAcross{{0, straySync},  {100, levels.at(0)}, {200, levels.at(1)},
                                  {300, levels.at(2)}, {400, levels.at(3).left(10)}, {550, levels.at(3).mid(10)},
                                  {650, levels.at(4)}};
    QTest::newRow("... a reply split by 150 ms as the start is given up")
        << splitAcross << levels.mid(0, 5) << QList<qint64>{500, 500, 500, 550, 650};

    QList<Read> secondStray{{0, straySync}, {100, levels.at(0)}, {200, levels.at(1)}, {250, straySync}};
    for (int i = 2; i < 8; ++i)
        secondStray.append({100 * (i + 1), levels.at(i)});
    QTest::newRow("... a second stray start behind it")
        << secondStray << levels.mid(0, 8) << QList<qint64>{500, 500, 750, 750, 750, 750, 750, 800};

    // A start is given up when its time is over, before the bytes that would have completed it.
    const QByteArray a = reply(CMD_CONNECT, hex("00010000030000"));
    const QByteArray b = reply(CMD_RECALL_PROGRAM, {});
    QTest::newRow("a reply whose rest comes 600 ms later")
        << QList<Read>{{0, a.left(10)}, {600, a.mid(10) + b}} << QList<QByteArray>{b} << QList<qint64>{600};
    QTest::newRow("... split inside its sync")
        << QList<Read>{{0, a.left(2)}, {600, a.mid(2) + b}} << QList<QByteArray>{b} << QList<qint64>{600};
}

void TestFrameCutter::startsAreGivenUpByTheirAge()
{
    QFETCH(QList<Read>, reads);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<qint64>, releasedAtMs);
    const Cut cut = cutReads(reads);
    QVERIFY(!cut.dueWithNothingToDo);
    QCOMPARE(cut.frames, frames);
    QCOMPARE(cut.releasedAtMs, releasedAtMs);
    compareWithOtherSplits(reads, cut);
}

void TestFrameCutter::splitAtEveryPoint()
{
    const QByteArray a = reply(CMD_CONNECT, hex("00010000030000"));
    const QByteArray block = blockReply(9);
    const QByteArray b = reply(CMD_LOGO_LINE, {});
    const QByteArray stream = straySync + a + hex("44ff55") + block + blockReply(2).left(12) + b;
    const QList<QByteArray> expected{a, block, b};
    for (int i = 0; i <= stream.size(); ++i) {
        for (int j = i; j <= stream.size(); ++j) {
            const Cut cut = cutReads({stream.left(i), stream.mid(i, j - i), stream.mid(j)});
            QVERIFY2(cut.frames == expected, qPrintable(QStringLiteral("reads split at %1 and %2").arg(i).arg(j)));
        }
    }
}

// Streams of replies mixed with junk, stray syncs, replies cut short, false starts ending inside
// the reply after them and replies carrying a sync in their payload, split at random points
// and joined into reads of any size up to 64 KiB. They arrive over time: mostly together, now and
// then at the pace of replies, with a part of an item up to 150 ms late, and once in a while after
// the line fell silent, so that waiting starts are given up by their age while more keeps coming.
// Every reply comes out once, in order, the frames are those the same bytes give when all that
// arrives at one moment comes in one read, or when the timer giving up starts runs late, and no
// more than heldLimit bytes are ever held. ORVANTA_CUTTER_STREAMS and ORVANTA_CUTTER_SEED run
// other or more streams.
void TestFrameCutter::randomStreams()
{
    const int streams = environmentNumber("ORVANTA_CUTTER_STREAMS", 10000);
    const quint32 seed = quint32(environmentNumber("ORVANTA_CUTTER_SEED", 17));
    QElapsedTimer clock;
    clock.start();
    int streamsLosing = 0;
    int firstLosing = -1;
    int streamsSplitDependent = 0;
    int firstSplitDependent = -1;
    qint64 replies = 0;
    qint64 bytes = 0;
    int largestRead = 0;
    int mostHeld = 0;
    for (int s = 0; s < streams; ++s) {
        QRandomGenerator random(seed + quint32(s));
        const Stream stream = randomStream(random);
        const Cut cut = cutReads(stream.reads);

        int found = 0;
        for (const QByteArray &frame : cut.frames) {
            if (found < stream.replies.size() && frame == stream.replies.at(found))
                ++found;
        }
        if (found < stream.replies.size() || cut.frames.size() != stream.replies.size()) {
            ++streamsLosing;
            if (firstLosing < 0)
                firstLosing = s;
        }
        if (cutReads(joined(stream.reads)).frames != cut.frames
            || cutReads(stream.reads, Timer::Late).frames != cut.frames) {
            ++streamsSplitDependent;
            if (firstSplitDependent < 0)
                firstSplitDependent = s;
        }
        replies += stream.replies.size();
        for (const Read &read : stream.reads)
            bytes += read.bytes.size();
        largestRead = qMax(largestRead, stream.largestRead);
        mostHeld = qMax(mostHeld, cut.mostHeld);
    }
    qInfo("%d streams from seed %u: %lld replies, %lld bytes, largest read %d, most held %d, %d streams "
          "losing or adding a frame, %d cut otherwise when read whole or with the timer late, %lld ms",
          streams, seed, replies, bytes, largestRead, mostHeld, streamsLosing, streamsSplitDependent,
          clock.elapsed());
    QVERIFY2(streamsLosing == 0, qPrintable(QStringLiteral("%1 streams went wrong, the first is stream %2")
                                                .arg(streamsLosing).arg(firstLosing)));
    QVERIFY2(streamsSplitDependent == 0,
             qPrintable(QStringLiteral("%1 streams were cut otherwise when read whole or with the timer late, "
                                           "the first is stream %2")
                            .arg(streamsSplitDependent).arg(firstSplitDependent)));
    QVERIFY(mostHeld < heldLimit);
    QVERIFY(largestRead > 60000);
}

QTEST_APPLESS_MAIN(TestFrameCutter)
#include "tst_framecutter.moc"
