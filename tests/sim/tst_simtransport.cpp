// The simulator on its worker thread, reached the way the application reaches a processor:
// a TCP connection to 127.0.0.1 and a pseudo-terminal opened as a serial port.

#include "Commands.h"
#include "SimBus.h"
#include "SimTestSupport.h"
#include "SimHost.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Limit, in milliseconds, for each blocking wait in these tests.
constexpr int timeoutMs = 3000;

template <typename Device>
QByteArray exchange(Device &device, const QByteArray &request, int replySize)
{
    device.write(request);
    device.waitForBytesWritten(timeoutMs);
    return readBytes(device, replySize);
}

QByteArray blockPayload(const ProgramImage &image, int program, int b)
{
    // The expected block-read payload: program byte, block byte, then blockSize bytes of that
    // block of the image.
    return QByteArray(1, char(program)) + char(b)
           + QByteArray(reinterpret_cast<const char *>(image.block(b)), ProgramImage::blockSize);
}

int replySize(int payloadSize)
{
    // Payload sizes used here: 0 for plain acknowledgements, 7 for connect, 12 for levels and mute
    // reports, 22 for a name, and 66 for a block read (two address bytes plus 64 data bytes).
    return Frame::overhead + payloadSize;
}

} // namespace

class TestSimTransport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tcpSearchConnectAndBlockRead();
    void tcpParameterShowsInALaterBlockRead();
    void tcpProgramSaveNameRecall();
    void answersWhileTheTestThreadBlocks();
    void requestSignalReachesTheTestThread();
    void splitReplyArrivesInTwoReads();
    void eachConnectionIsAClientOfItsOwn();
    void muteReportFromTheTestThread();
    void ptyWithAFileDescriptor();
    void ptyWithASerialPort();
    void ptyGreetsANewProcessClean();
    void hangUpDropsTheLinkInsteadOfTheReply();
    void hangUpComesAfterTheRepliesQueued_data();
    void hangUpComesAfterTheRepliesQueued();

private:
    QTcpSocket *connectTcp();

    // Created in init and deleted in cleanup, so each test starts with fresh processors and no
    // faults.
    SimHost *m_host = nullptr;
    quint16 m_port = 0;
    // The sockets belong to the test. cleanup deletes them before the host.
    QList<QTcpSocket *> m_sockets;
};

void TestSimTransport::init()
{
    // Two processors: model 0x48 with id 1, and model 0x24 with id 7.
    m_host = new SimHost;
    m_host->bus()->addProcessor(0x48, 1);
    m_host->bus()->addProcessor(0x24, 7);
    QString error;
    // Port 0 lets the system pick a free port. A result of 0 means listening failed, and error
    // says why.
    m_port = m_host->listenTcp(0, &error);
    QVERIFY2(m_port != 0, qPrintable(error));
}

void TestSimTransport::cleanup()
{
    // Sockets go first, while the host they are connected to still exists.
    qDeleteAll(m_sockets);
    m_sockets.clear();
    delete m_host;
    m_host = nullptr;
}

void TestSimTransport::hangUpDropsTheLinkInsteadOfTheReply()
{
    // With nth=2 the fault skips the first matching read and hangs up on the second.
    m_host->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x61,nth=2")));
    const QByteArray read = requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0000"));

    QTcpSocket &socket = *connectTcp();
    // The first read gets its full reply.
    QCOMPARE(exchange(socket, read, replySize(66)).size(), replySize(66));
    socket.write(read);
    QVERIFY(socket.waitForDisconnected(timeoutMs));
    // The second read gets no reply; the connection is closed with nothing to read.
    QVERIFY(socket.readAll().isEmpty());

    // The terminal goes for good: its side reads the end of its data, and nothing else.
    m_host->bus()->clearFaults();
    // Without nth, the hang-up hits the first matching request on the terminal.
    m_host->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x61")));
    const QString path = m_host->openPty();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, read.constData(), read.size()), ssize_t(read.size()));
    pollfd hungUp{fd, POLLIN, 0};
    QVERIFY(::poll(&hungUp, 1, timeoutMs) > 0);
    // On a pseudo-terminal the hang-up shows as POLLHUP. read then returns 0 or -1 instead of
    // data.
    QVERIFY(hungUp.revents & POLLHUP);
    char buffer[256];
    QVERIFY(::read(fd, buffer, sizeof buffer) <= 0);
    ::close(fd);
}

// A reply held back by a delay, a split or a batch still goes out whole before the link drops, and
// so does the reply after which the link is to go down.
void TestSimTransport::hangUpComesAfterTheRepliesQueued_data()
{
    // Each row pairs a reply-shaping fault with a hang-up. The last row instead hangs up 100 ms
    // after the first reply is sent.
    QTest::addColumn<QString>("shaping");
    QTest::addColumn<QString>("hangUp");
    const QString second = QStringLiteral("hangup,cmd=0x61,nth=2");
    QTest::newRow("delayed") << QStringLiteral("delay,cmd=0x61,ms=300") << second;
    QTest::newRow("split") << QStringLiteral("split,cmd=0x61,ms=300") << second;
    QTest::newRow("coalesced") << QStringLiteral("coalesce,cmd=0x61,count=2") << second;
    QTest::newRow("after the first reply") << QString() << QStringLiteral("hangupafter,cmd=0x61,nth=1,ms=100");
}

void TestSimTransport::hangUpComesAfterTheRepliesQueued()
{
    QFETCH(QString, shaping);
    QFETCH(QString, hangUp);
    if (!shaping.isEmpty())
        m_host->bus()->addFault(*SimFault::parse(shaping));
    m_host->bus()->addFault(*SimFault::parse(hangUp));
    const QByteArray read = requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0000"));

    QTcpSocket &socket = *connectTcp();
    // Both reads go out at once. Exactly one full block-read reply must arrive before the link
    // drops.
    socket.write(read + read);
    QByteArray received;
    // Collects data until the socket leaves the connected state or a wait times out. The readAll
    // after the loop picks up bytes that came with the disconnect.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(timeoutMs))
        received += socket.readAll();
    received += socket.readAll();
    QCOMPARE(received.size(), replySize(66));
    QCOMPARE(Frame::command(received), quint8(CMD_READ_BLOCK));
    // The link either has already dropped or must drop within the timeout.
    QVERIFY(socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(timeoutMs));
}

QTcpSocket *TestSimTransport::connectTcp()
{
    // The socket is recorded before connecting, so cleanup deletes it even if connecting fails.
    auto *socket = new QTcpSocket;
    m_sockets.append(socket);
    socket->connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket->waitForConnected(timeoutMs))
        qFatal("cannot connect to the simulator: %s", qPrintable(socket->errorString()));
    return socket;
}

void TestSimTransport::tcpSearchConnectAndBlockRead()
{
    QTcpSocket &socket = *connectTcp();
    // Finds go to ids 1 to 8 of model 0x24. Only id 7 exists, so a single empty FIND reply is
    // read.
    for (quint8 id = 1; id <= 8; ++id)
        socket.write(requestFrame(0x24, id, CMD_FIND));
    QCOMPARE(readBytes(socket, replySize(0)), replyFrame(0x24, 7, CMD_FIND));

    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_CONNECT), replySize(7)),
             replyFrame(0x48, 1, CMD_CONNECT, bytes("01000000000000")));
    for (int b : {0, 13, 25}) {
        QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_READ_BLOCK, QByteArray(1, 0) + char(b)), replySize(66)),
                 replyFrame(0x48, 1, CMD_READ_BLOCK, blockPayload(defaultProgramImage(), 0, b)));
    }
    QVERIFY(m_host->bus()->processor(0x48, 1).connected());
    // Every request is counted, including the seven finds nobody answered.
    QCOMPARE(m_host->bus()->requestCount(), 8 + 1 + 3);
}

void TestSimTransport::tcpParameterShowsInALaterBlockRead()
{
    QTcpSocket &socket = *connectTcp();
    // Channel 0x10 is OUT1, channel index 4. Routing code 0x17 is OUT8, stored at routes + 7.
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_GAIN, bytes("10012c01")), replySize(0)),
             replyFrame(0x48, 1, CMD_GAIN));
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_ROUTING, bytes("170a")), replySize(0)),
             replyFrame(0x48, 1, CMD_ROUTING));

    const int gain = ImageLayout::level(4);
    QByteArray reply = exchange(socket, requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0000")), replySize(66));
    // A reply's payload starts at Frame::PayloadOffset. Two address bytes come before the block
    // data.
    QCOMPARE(reply.mid(Frame::PayloadOffset + 2 + gain, 3), bytes("012c01"));
    const int route = ImageLayout::routes + 7;
    // A layout offset splits into block route / 64 and position route % 64 within that block.
    reply = exchange(socket, requestFrame(0x48, 1, CMD_READ_BLOCK, QByteArray(1, 0) + char(route / 64)), replySize(66));
    QCOMPARE(reply.at(Frame::PayloadOffset + 2 + route % 64), '\x0a');
}

void TestSimTransport::tcpProgramSaveNameRecall()
{
    QTcpSocket &socket = *connectTcp();
    const QByteArray name = QByteArray("Live set").leftJustified(20, ' ');
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_SAVE_PROGRAM, QByteArray(1, 7) + name), replySize(0)),
             replyFrame(0x48, 1, CMD_SAVE_PROGRAM));
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_READ_PROGRAM_NAME, bytes("07")), replySize(22)),
             replyFrame(0x48, 1, CMD_READ_PROGRAM_NAME, bytes("0701") + name));
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_RECALL_PROGRAM, bytes("07")), replySize(0)),
             replyFrame(0x48, 1, CMD_RECALL_PROGRAM));
    // Connect now reports program 07, the one just recalled.
    QCOMPARE(exchange(socket, requestFrame(0x48, 1, CMD_CONNECT), replySize(7)),
             replyFrame(0x48, 1, CMD_CONNECT, bytes("01000000000700")));
}

void TestSimTransport::answersWhileTheTestThreadBlocks()
{
    QTcpSocket &socket = *connectTcp();
    socket.write(requestFrame(0x48, 1, CMD_FIND));
    socket.write(requestFrame(0x48, 1, CMD_READ_LEVELS));
    QVERIFY(socket.waitForBytesWritten(timeoutMs));

    // waitForRequests blocks this thread without running its events. Any reply that arrives must
    // have been written by the simulator's own thread.
    QVERIFY(m_host->bus()->waitForRequests(2, timeoutMs)); // blocks this thread, no events
    // Still without events here: the replies are written however long the bus takes.
    const QDeadlineTimer limit(timeoutMs);
    // Polls writes() with plain sleeps, still without processing events, for up to timeoutMs.
    while (m_host->bus()->writes().size() < 2 && !limit.hasExpired())
        QThread::msleep(10);
    QCOMPARE(m_host->bus()->writes().size(), 2);

    // FIND replies with no payload. READ_LEVELS replies with twelve zero levels, since no levels
    // were set.
    QCOMPARE(readBytes(socket, 2 * replySize(0) + 12),
             replyFrame(0x48, 1, CMD_FIND) + replyFrame(0x48, 1, CMD_READ_LEVELS, QByteArray(12, '\0')));
}

void TestSimTransport::requestSignalReachesTheTestThread()
{
    QList<SimRequest> seen;
    QThread *receiverThread = nullptr;
    // The queued connection runs the lambda in the test thread, from the events that QTRY_COMPARE
    // processes.
    connect(m_host->bus(), &SimBus::requestReceived, this, [&](const SimRequest &request) {
        seen.append(request);
        receiverThread = QThread::currentThread();
    }, Qt::QueuedConnection);

    QTcpSocket &socket = *connectTcp();
    // The gain step in this payload is out of range. The request is still signalled with its exact
    // bytes and an error text.
    const QByteArray bad = requestFrame(0x48, 1, CMD_GAIN, bytes("00009002"));
    socket.write(bad);
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(receiverThread, QThread::currentThread());
    QCOMPARE(seen.first().bytes, bad);
    QCOMPARE(seen.first().error, QStringLiteral("gain step 656 is outside 0..520"));
}

void TestSimTransport::splitReplyArrivesInTwoReads()
{
    // A gap long enough that only a reader held up for most of a second finds both parts at once.
    m_host->bus()->addFault(*SimFault::parse(QStringLiteral("split,ms=1000,at=20")));
    QTcpSocket &socket = *connectTcp();
    QElapsedTimer clock;
    clock.start();
    socket.write(requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0001")));
    const QByteArray first = readBytes(socket, 20);
    QCOMPARE(first.size(), 20);
    // Nothing more arrives within 50 ms of the first part.
    QVERIFY(!socket.waitForReadyRead(50));
    const QByteArray rest = readBytes(socket, replySize(66) - 20);
    // 990 rather than 1000 leaves room for timer slack.
    QVERIFY2(clock.elapsed() >= 990, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(first + rest, replyFrame(0x48, 1, CMD_READ_BLOCK, blockPayload(defaultProgramImage(), 0, 1)));
}

void TestSimTransport::eachConnectionIsAClientOfItsOwn()
{
    // The first client's half frame does not mix with the second client's bytes, and each
    // hears only the replies to its own requests.
    const QByteArray connect = requestFrame(0x48, 1, CMD_CONNECT);
    QTcpSocket &first = *connectTcp();
    // Only the first six bytes of the connect go out. The second client's full exchange comes
    // between the two halves.
    first.write(connect.left(6));
    QVERIFY(first.waitForBytesWritten(timeoutMs));
    QTcpSocket &second = *connectTcp();
    QCOMPARE(exchange(second, requestFrame(0x48, 1, CMD_FIND), replySize(0)), replyFrame(0x48, 1, CMD_FIND));
    QCOMPARE(exchange(first, connect.mid(6), replySize(7)), replyFrame(0x48, 1, CMD_CONNECT, bytes("01000000000000")));
    // The second client does not receive the reply meant for the first.
    QVERIFY(!second.waitForReadyRead(100));

    const QList<SimRequest> log = m_host->bus()->requests();
    // Exactly two valid requests, one per client. The interrupted connect counts once.
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(0).valid && log.at(1).valid);
    QVERIFY(log.at(0).client != log.at(1).client);

    // An unsolicited report goes to both.
    QVERIFY(m_host->bus()->sendMuteReport(0x48, 1));
    const QByteArray report = replyFrame(0x48, 1, CMD_MUTE_REPORT, QByteArray(12, '\1'));
    QCOMPARE(readBytes(first, report.size()), report);
    QCOMPARE(readBytes(second, report.size()), report);
}

void TestSimTransport::muteReportFromTheTestThread()
{
    QTcpSocket &socket = *connectTcp();
    // An unsolicited report goes to the clients the server has taken on; a first exchange
    // makes sure this one is among them.
    QCOMPARE(exchange(socket, requestFrame(0x24, 7, CMD_FIND), replySize(0)), replyFrame(0x24, 7, CMD_FIND));
    // updateProcessor edits the processor through the bus. Zeroing the first byte of level(1)
    // makes report byte 1 read 00.
    m_host->bus()->updateProcessor(0x24, 7, [](SimProcessor &p) { p.liveImage().bytes[ImageLayout::level(1)] = 0; });
    QVERIFY(m_host->bus()->sendMuteReport(0x24, 7));
    QCOMPARE(readBytes(socket, replySize(12)), replyFrame(0x24, 7, CMD_MUTE_REPORT, bytes("010001010101010101010101")));
}

void TestSimTransport::ptyWithAFileDescriptor()
{
    QString error;
    const QString path = m_host->openPty(&error);
    // On failure the path is empty, and error is printed as the reason.
    QVERIFY2(path.startsWith(QLatin1String("/dev/pts/")), qPrintable(error));

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    const QByteArray request = requestFrame(0x48, 1, CMD_READ_BLOCK, bytes("0019"));
    QCOMPARE(::write(fd, request.constData(), request.size()), ssize_t(request.size()));

    const QByteArray expected = replyFrame(0x48, 1, CMD_READ_BLOCK, blockPayload(defaultProgramImage(), 0, 25));
    QByteArray received;
    QDeadlineTimer deadline(timeoutMs);
    // Reads until the whole reply is in or the deadline passes. Each poll waits only for the time
    // that is left.
    while (received.size() < expected.size() && !deadline.hasExpired()) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, int(deadline.remainingTime())) > 0) {
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
        }
    }
    ::close(fd);
    QCOMPARE(received.toHex(' '), expected.toHex(' '));
    // The bus logs the request exactly as written.
    QCOMPARE(m_host->bus()->requests().first().bytes, request);

    // The terminal is raw: nothing echoes, nothing is translated.
    termios settings{};
    // The first descriptor is already closed, so the terminal's settings are read through a new
    // one.
    const int again = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(::tcgetattr(again, &settings) == 0);
    ::close(again);
    // ECHO, ICANON and OPOST are all off, and the output speed is 38400.
    QCOMPARE(settings.c_lflag & (ECHO | ICANON), tcflag_t(0));
    QCOMPARE(settings.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(cfgetospeed(&settings), speed_t(B38400));
}

void TestSimTransport::ptyWithASerialPort()
{
    const QString path = m_host->openPty();
    QVERIFY(!path.isEmpty());

    QSerialPort port;
    port.setPortName(path);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    // Sets 38400 baud, 8 data bits, no parity, one stop bit and no flow control.
    QVERIFY(port.setBaudRate(QSerialPort::Baud38400));
    QVERIFY(port.setDataBits(QSerialPort::Data8));
    QVERIFY(port.setParity(QSerialPort::NoParity));
    QVERIFY(port.setStopBits(QSerialPort::OneStop));
    QVERIFY(port.setFlowControl(QSerialPort::NoFlowControl));

    QCOMPARE(exchange(port, requestFrame(0x24, 7, CMD_CONNECT), replySize(7)),
             replyFrame(0x24, 7, CMD_CONNECT, bytes("01000000000000")));
    // A request split over two writes is still one request.
    const QByteArray gain = requestFrame(0x24, 7, CMD_GAIN, bytes("11019001"));
    // The first four bytes go out alone, and a 30 ms pause comes before the rest.
    port.write(gain.left(4));
    port.waitForBytesWritten(timeoutMs);
    QTest::qWait(30);
    QCOMPARE(exchange(port, gain.mid(4), replySize(0)), replyFrame(0x24, 7, CMD_GAIN));
    // The two writes are counted as one GAIN request.
    QCOMPARE(m_host->bus()->requestsFor(CMD_GAIN).size(), 1);
    port.close();
}

void TestSimTransport::ptyGreetsANewProcessClean()
{
    const QString path = m_host->openPty();
    QVERIFY(!path.isEmpty());
    const QByteArray name = QFile::encodeName(path);

    // A process leaves half a request and a reply it never read; a report comes while nobody listens.
    int fd = ::open(name.constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    const QByteArray find = requestFrame(0x48, 1, CMD_FIND);
    // One full FIND, then the first five bytes of another that never completes.
    QCOMPARE(::write(fd, find.constData(), find.size()), ssize_t(find.size()));
    QCOMPARE(::write(fd, find.constData(), 5), ssize_t(5));
    QVERIFY(m_host->bus()->waitForRequests(1, timeoutMs));
    QTest::qWait(50);
    ::close(fd);
    QTest::qWait(50);
    // The report goes out while no process has the terminal open.
    QVERIFY(m_host->bus()->sendMuteReport(0x48, 1));
    QTest::qWait(50);

    // The next process finds none of it.
    fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    const QByteArray levels = requestFrame(0x48, 1, CMD_READ_LEVELS);
    QCOMPARE(::write(fd, levels.constData(), levels.size()), ssize_t(levels.size()));
    QVERIFY(m_host->bus()->waitForRequests(2, timeoutMs));
    QTest::qWait(100);
    char buffer[256];
    // n can be -1 when nothing is waiting. qMax turns that into an empty result.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // Only the READ_LEVELS reply may arrive, with none of the earlier FIND reply or the mute
    // report.
    QCOMPARE(QByteArray(buffer, int(qMax<ssize_t>(n, 0))).toHex(' '),
             replyFrame(0x48, 1, CMD_READ_LEVELS, QByteArray(12, '\0')).toHex(' '));
    const QList<SimRequest> log = m_host->bus()->requests();
    // Two requests only, and the second is valid: the five stale bytes did not join the new
    // request.
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(1).valid);
}

QTEST_GUILESS_MAIN(TestSimTransport)
#include "tst_simtransport.moc"
