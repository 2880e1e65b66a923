// The orvanta-sim program: its options, its control lines, and the program itself serving a
// TCP port on 127.0.0.1 and a pseudo-terminal.

#include "Commands.h"
#include "SimBus.h"
#include "SimCommandLine.h"
#include "SimTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Tests the simulator's command-line front end in two ways. SimCommandLine::parse and
// runControlLine are called directly to check options, error texts and control-line answers, and
// the built program is started with QProcess for an end-to-end check. The process test reads the
// announced TCP port and pseudo-terminal path from standard output, exchanges request frames over
// both, clears a fault through standard input, and finally checks the verbose transcript for
// masked lock passwords. timeoutMs bounds every wait in the process tests.
constexpr int timeoutMs = 5000;

using Devices = QList<QPair<quint8, quint8>>;

} // namespace

class TestSimCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parsesOptions();
    void refusesBadOptions_data();
    void refusesBadOptions();
    void controlLines_data();
    void controlLines();
    void programServesTcpAndPty();
    void programRefusesBadArguments();

private:
    // Reads the program's output up to a line matching `pattern` and returns its first capture;
    // every line read is kept in m_transcript.
    QString readLine(QProcess &process, const QRegularExpression &pattern);

    // Keeps every line readLine() consumes. Those lines are gone from the process buffer by the
    // time the final transcript check reads the rest of the output.
    QByteArray m_transcript;
};

// Repeated --device and --programs options accumulate, and device fields accept hex or decimal, so
// 38:32 becomes model 0x26 id 32.
void TestSimCommandLine::parsesOptions()
{
    SimCommandLine commandLine;
    QVERIFY(commandLine.parse({"orvanta-sim", "--tcp", "5000", "--pty", "--device", "0x48:1", "--device", "38:32",
                               "--programs", "1,2", "--programs", "30", "--fault", "drop,cmd=0x61,block=7",
                               "--fault", "delay,ms=80", "--verbose", "--control"}));
    const SimCommandLine::Options &options = commandLine.options();
    QCOMPARE(options.tcpPort, 5000);
    QVERIFY(options.pty);
    QCOMPARE(options.devices, (Devices{{0x48, 1}, {0x26, 32}}));
    QCOMPARE(options.userPrograms, (QList<int>{1, 2, 30}));
    QCOMPARE(options.faults.size(), 2);
    QCOMPARE(options.faults.at(0).toString(), QStringLiteral("drop,cmd=0x61,block=7"));
    QCOMPARE(options.faults.at(1).toString(), QStringLiteral("delay,ms=80"));
    QVERIFY(options.verbose);
    QVERIFY(options.control);

    // A second parse on the same object starts from defaults: no TCP port (-1), the single device
    // 0x48:1, and no faults.
    QVERIFY(commandLine.parse({"orvanta-sim", "--pty"}));
    QCOMPARE(commandLine.options().tcpPort, -1);
    QCOMPARE(commandLine.options().devices, (Devices{{0x48, 1}}));
    QVERIFY(commandLine.options().faults.isEmpty());

    // --help alone parses successfully; no serving option is required.
    QVERIFY(commandLine.parse({"orvanta-sim", "--help"}));
    QVERIFY(commandLine.options().help);
    QVERIFY(SimCommandLine::helpText().contains(QLatin1String("--device <MODEL:ID>")));
}

// Each row's arguments are prefixed with the program name and must fail parse with this exact
// error text. The --serial row also shows that an unknown option is reported ahead of the
// nothing-to-serve check.
void TestSimCommandLine::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing to serve") << QStringList{"--device", "0x48:1"} << "Nothing to serve: give --tcp PORT, --pty or both.";
    QTest::newRow("port") << QStringList{"--tcp", "70000"} << "Invalid TCP port: 70000";
    QTest::newRow("model") << QStringList{"--pty", "--device", "0x44:1"}
                           << "Invalid device (MODEL:ID, model 0x48, 0x26 or 0x24, id 1..32): 0x44:1";
    QTest::newRow("id") << QStringList{"--pty", "--device", "0x24:33"}
                        << "Invalid device (MODEL:ID, model 0x48, 0x26 or 0x24, id 1..32): 0x24:33";
    QTest::newRow("program") << QStringList{"--pty", "--programs", "1,31"} << "Invalid user program (1..30): 31";
    QTest::newRow("fault") << QStringList{"--pty", "--fault", "drop,ms=3"} << "Invalid fault \"drop,ms=3\": ms=3 does not fit a drop fault";
    QTest::newRow("unknown option") << QStringList{"--serial"} << "Unknown option 'serial'.";
    QTest::newRow("stray argument") << QStringList{"--pty", "5000"} << "Unexpected argument: 5000";
}

void TestSimCommandLine::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    SimCommandLine commandLine;
    QVERIFY(!commandLine.parse(QStringList{"orvanta-sim"} + arguments));
    QCOMPARE(commandLine.errorText(), error);
}

// Each line runs against a bus that already holds one delay fault, so faultCount is 1 when the
// line leaves faults alone, 2 after adding one, and 0 after clear. levels needs exactly twelve
// comma-separated values, each 0..60, and a blank line answers with an empty string.
void TestSimCommandLine::controlLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("faultCount");

    QTest::newRow("fault") << "fault drop,cmd=0x56" << "fault drop,cmd=0x56" << 2;
    QTest::newRow("bad fault") << "fault drop,cmd" << "error: \"cmd\" is not key=value" << 1;
    QTest::newRow("clear") << "clear" << "faults cleared" << 0;
    QTest::newRow("list") << "faults" << "fault delay,ms=5" << 1;
    QTest::newRow("mute") << "mute 0x48:1" << "mute report sent" << 1;
    QTest::newRow("mute, no device") << "mute 0x48:2" << "error: no such device" << 1;
    QTest::newRow("levels") << "levels 0x48:1 1,2,3,4,5,6,7,8,9,10,11,60" << "levels set" << 1;
    QTest::newRow("too few levels") << "levels 0x48:1 1,2,3" << "error: give 12 levels 0..60, comma-separated" << 1;
    QTest::newRow("level too high") << "levels 0x48:1 1,2,3,4,5,6,7,8,9,10,11,61" << "error: give 12 levels 0..60, comma-separated" << 1;
    QTest::newRow("blank") << "   " << "" << 1;
    QTest::newRow("unknown") << "reboot" << "error: unknown command (try \"help\")" << 1;
}

void TestSimCommandLine::controlLines()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    QFETCH(int, faultCount);

    SimBus bus;
    bus.addProcessor(0x48, 1);
    bus.addFault(*SimFault::parse(QStringLiteral("delay,ms=5")));
    QCOMPARE(SimCommandLine::runControlLine(bus, line), answer);
    QCOMPARE(bus.faults().size(), faultCount);
    // Only a successful levels line is checked for the stored values, the last of the twelve being
    // 60.
    if (line.startsWith(QLatin1String("levels")) && answer == QLatin1String("levels set"))
        QCOMPARE(bus.processor(0x48, 1).levels().back(), quint8(60));
}

// Drains complete lines, then blocks in waitForReadyRead for the time left, until the deadline
// expires. It returns an empty string on timeout, so callers test isEmpty(). Lines are trimmed
// before matching, and the matching line is consumed as well, so consecutive calls must follow the
// order of the output.
QString TestSimCommandLine::readLine(QProcess &process, const QRegularExpression &pattern)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QByteArray raw = process.readLine();
            m_transcript += raw;
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            const QRegularExpressionMatch match = pattern.match(line);
            if (match.hasMatch())
                return match.captured(1);
        }
        process.waitForReadyRead(int(deadline.remainingTime()));
    }
    return {};
}

// Port 0 lets the system pick a free port, which the program announces on standard output before
// the pty path. The reads below must follow that order, because readLine consumes what it passes
// over.
void TestSimCommandLine::programServesTcpAndPty()
{
    QProcess sim;
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    sim.start(QStringLiteral(ORVANTA_SIM_PROGRAM),
              {"--tcp", "0", "--pty", "--device", "0x26:3", "--programs", "2", "--fault", "drop,cmd=0x02", "--verbose",
               "--control"});
    QVERIFY(sim.waitForStarted(timeoutMs));
    // Kills and reaps the process on any exit from the test, including the early return of a
    // failed check.
    const auto stop = qScopeGuard([&sim] {
        sim.kill();
        sim.waitForFinished(timeoutMs);
    });

    const QString port = readLine(sim, QRegularExpression(QStringLiteral("^tcp 127\\.0\\.0\\.1:(\\d+)$")));
    QVERIFY(!port.isEmpty());
    const QString pty = readLine(sim, QRegularExpression(QStringLiteral("^pty (/dev/pts/\\d+)$")));
    QVERIFY(!pty.isEmpty());

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port.toUInt()));
    QVERIFY(socket.waitForConnected(timeoutMs));
    // The find to id 1 gets no reply because only id 3 is configured, so exactly one reply's worth
    // of bytes is read.
    socket.write(requestFrame(0x26, 1, CMD_FIND) + requestFrame(0x26, 3, CMD_FIND));
    QCOMPARE(readBytes(socket, Frame::overhead), replyFrame(0x26, 3, CMD_FIND));
    socket.write(requestFrame(0x26, 3, CMD_READ_PROGRAM_NAME, bytes("02")));
    QCOMPARE(readBytes(socket, Frame::overhead + 22),
             replyFrame(0x26, 3, CMD_READ_PROGRAM_NAME, QByteArray("\x02\x01USER 02", 9).leftJustified(22, ' ')));

    // The connect reply is dropped until the fault is cleared from standard input.
    socket.write(requestFrame(0x26, 3, CMD_CONNECT));
    // The drop,cmd=0x02 fault from the arguments withholds the connect reply, and 300 ms of
    // silence is taken as the drop.
    QVERIFY(!socket.waitForReadyRead(300));
    sim.write("clear\n");
    QCOMPARE(readLine(sim, QRegularExpression(QStringLiteral("^(faults cleared)$"))), QStringLiteral("faults cleared"));
    socket.write(requestFrame(0x26, 3, CMD_CONNECT));
    QCOMPARE(readBytes(socket, Frame::overhead + 7), replyFrame(0x26, 3, CMD_CONNECT, bytes("01000000000000")));

    // The same bus answers on the pseudo-terminal.
    const int fd = ::open(QFile::encodeName(pty).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    const QByteArray find = requestFrame(0x26, 3, CMD_FIND);
    QCOMPARE(::write(fd, find.constData(), find.size()), ssize_t(find.size()));
    pollfd ready{fd, POLLIN, 0};
    QVERIFY(::poll(&ready, 1, timeoutMs) > 0);
    // The short wait after poll gives the rest of the reply time to arrive, so a single read gets
    // the whole frame.
    QTest::qWait(50);
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    QCOMPARE(QByteArray(buffer, int(n)), replyFrame(0x26, 3, CMD_FIND));
    QVERIFY(!socket.waitForReadyRead(100)); // the reply was for the pseudo-terminal alone

    // The verbose log shows requests and writes, with lock passwords masked.
    socket.write(requestFrame(0x26, 3, CMD_DEVICE_LOCK, QByteArray("\x81hunter2 ", 9)));
    QCOMPARE(readBytes(socket, Frame::overhead + 1), replyFrame(0x26, 3, CMD_DEVICE_LOCK, bytes("01")));
    sim.write("faults\n");
    QVERIFY(!readLine(sim, QRegularExpression(QStringLiteral("^(no faults)$"))).isEmpty());

    // terminate() lets the program end and flush its output, which is then appended to the
    // transcript. Standard error must stay empty throughout.
    sim.terminate();
    QVERIFY(sim.waitForFinished(timeoutMs));
    const QByteArray output = m_transcript + sim.readAllStandardOutput();
    QVERIFY(!output.contains(QByteArray("hunter2").toHex(' ')));
    QVERIFY(output.contains("b1 b2 b3 26 03 10 09 ** ** ** ** ** ** ** ** ** ** a4 a5 a6"));
    QVERIFY(output.contains("-> 44 55 66 26 03 10 01 01"));
    QVERIFY(sim.readAllStandardError().isEmpty());
}

// An invalid device id makes the program exit with code 2 and write an error, prefixed by the
// program name, to standard error.
void TestSimCommandLine::programRefusesBadArguments()
{
    QProcess sim;
    sim.start(QStringLiteral(ORVANTA_SIM_PROGRAM), {"--tcp", "0", "--device", "0x48:0"});
    QVERIFY(sim.waitForFinished(timeoutMs));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardError().startsWith("orvanta-sim: Invalid device"));
}

QTEST_GUILESS_MAIN(TestSimCommandLine)
#include "tst_simcommandline.moc"
