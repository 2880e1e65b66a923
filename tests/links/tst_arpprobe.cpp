#include "ArpFrame.h"
#include "CAdapterProbe.h"
#include "PacketCapture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <thread>

// The ARP exchange: the request frame, the reply it waits for, and real exchanges over a veth pair
// inside the test's own network namespace: answered, unanswered, and cut short.
class tst_ArpProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requestFrameByteForByte();
    void replyMatching_data();
    void replyMatching();
    void exchangeOverVethPair();
    void withoutCaptureRightsTheReasonOnceOnTheDebugOutput();
    void silentPeerEndsAtTheBound();
    void destroyedPromptly_data();
    void destroyedPromptly();
    void withoutRouteEndsAtOnce();

private:
    QString openPeer(PacketCapture *peer) const;

    QString m_noVethPair; // why the veth pair is missing, empty when it is there
};

namespace {

const QByteArray probeMac = QByteArray::fromHex("0f0f0f0f0f0f");

// An ARP frame as a peer would send it.
QByteArray arpFrame(quint16 operation, const QByteArray &senderMac, quint32 senderIp, quint32 targetIp,
                    const QByteArray &etherType = QByteArray::fromHex("0806"))
{
    auto address = [](quint32 ip) {
        const char bytes[] = {char(ip >> 24), char(ip >> 16), char(ip >> 8), char(ip)};
        return QByteArray(bytes, 4);
    };
    return probeMac + senderMac + etherType + QByteArray::fromHex("000108000604") + char(0) + char(operation)
        + senderMac + address(senderIp) + probeMac + address(targetIp);
}

// The first ARP request that reaches peer within timeoutMs, or nothing.
QByteArray awaitRequest(PacketCapture &peer, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray frame;
    while (!deadline.hasExpired()) {
        if (peer.next(&frame, 10) == PacketCapture::Read::Frame && frame.size() >= ArpFrame::length
            && frame.mid(12, 2) == QByteArray::fromHex("0806") && frame.at(21) == 1)
            return frame.left(ArpFrame::length);
    }
    return {};
}

bool run(const QStringList &command, QString *error)
{
    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = command.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(process.readAllStandardError()).trimmed() + process.errorString();
        return false;
    }
    return true;
}

} // namespace

void tst_ArpProbe::initTestCase()
{
    // The test adds interfaces and flushes the routes: it must be in the network namespace of its
    // own that every test enters before main(), never on this computer's network.
    QFile ownNamespace(QStringLiteral("/proc/self/net/dev"));
    QVERIFY(ownNamespace.open(QIODevice::ReadOnly));
    const QString interfaces = QString::fromLatin1(ownNamespace.readAll());
    QVERIFY2(interfaces.count(QLatin1Char(':')) == 1, qPrintable(interfaces)); // loopback only

    // The probe's side, orv0, carries the default route; the test answers on orv1, or stays silent.
    // The kernel is told not to answer on orv1 for the address of orv0, so the only reply is the test's.
    const QList<QStringList> setup = {
        {"ip", "link", "add", "orv0", "type", "veth", "peer", "name", "orv1"},
        {"ip", "addr", "add", "10.9.0.1/24", "dev", "orv0"},
        {"ip", "addr", "add", "10.9.0.7/24", "dev", "orv0"},
        {"ip", "link", "set", "orv0", "up"},
        {"ip", "link", "set", "orv1", "up"},
        {"ip", "route", "add", "default", "via", "10.9.0.2", "dev", "orv0"},
        {"sysctl", "-qw", "net.ipv4.conf.orv1.arp_ignore=8"},
    };
    QString error;
    for (const QStringList &command : setup) {
        if (!run(command, &error)) {
            m_noVethPair = QStringLiteral("cannot build the veth pair: ") + error;
            return;
        }
    }
}

// Captures on the test's side of the veth pair; empty, or why it cannot.
QString tst_ArpProbe::openPeer(PacketCapture *peer) const
{
    if (!m_noVethPair.isEmpty())
        return m_noVethPair;
    QString error;
    if (!peer->open(QStringLiteral("orv1"), &error))
        return QStringLiteral("no capture rights: ") + error;
    return {};
}

void tst_ArpProbe::requestFrameByteForByte()
{
    const QByteArray expected = QByteArray::fromHex(
        "ffffffffffff" "0f0f0f0f0f0f" "0806"   // Ethernet: broadcast, made-up source, ARP
        "0001" "0800" "06" "04" "0001"         // Ethernet, IPv4, 6, 4, request
        "0f0f0f0f0f0f" "64646464"              // sender: made-up MAC, 100.100.100.100
        "000000000000" "c0a8020a");            // target: unknown MAC, 192.168.2.10
    const QByteArray frame = ArpFrame::probeRequest(0xC0A8020A);
    QCOMPARE(frame.size(), ArpFrame::length);
    QCOMPARE(frame.toHex(), expected.toHex());
}

void tst_ArpProbe::replyMatching_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("matches");

    const QByteArray mac = QByteArray::fromHex("021122334455");
    const quint32 own = 0x0A090001;
    QTest::newRow("reply to the probe") << arpFrame(2, mac, own, ArpFrame::probeSenderIp) << true;
    QTest::newRow("reply to another host") << arpFrame(2, mac, own, 0x0A090002) << false;
    QTest::newRow("request naming the probe") << arpFrame(1, mac, own, ArpFrame::probeSenderIp) << false;
    QTest::newRow("the probe's own request") << ArpFrame::probeRequest(own) << false;
    QTest::newRow("not ARP") << arpFrame(2, mac, own, ArpFrame::probeSenderIp, QByteArray::fromHex("0800")) << false;
    QTest::newRow("cut short") << arpFrame(2, mac, own, ArpFrame::probeSenderIp).left(41) << false;
}

void tst_ArpProbe::replyMatching()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, matches);
    QCOMPARE(ArpFrame::isProbeReply(frame), matches);
    if (matches)
        QCOMPARE(ArpFrame::senderMac(frame).toHex(), QByteArray("021122334455"));
}

void tst_ArpProbe::exchangeOverVethPair()
{
    PacketCapture peer;
    if (const QString whyNot = openPeer(&peer); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    // The peer waits for the probe's request, answers first with frames the probe must skip, then
    // with the reply.
    const QByteArray answerMac = QByteArray::fromHex("02aabbccddee");
    QByteArray seenRequest;
    std::thread responder([&] {
        seenRequest = awaitRequest(peer, CAdapterProbe::timeBoundMs);
        if (seenRequest.isEmpty())
            return;
        const quint32 asked = quint32(quint8(seenRequest.at(38))) << 24 | quint32(quint8(seenRequest.at(39))) << 16
            | quint32(quint8(seenRequest.at(40))) << 8 | quint8(seenRequest.at(41));
        QString ignored;
        peer.send(arpFrame(2, QByteArray::fromHex("02000000dead"), asked, 0x0A090009), &ignored);
        peer.send(arpFrame(1, QByteArray::fromHex("02000000beef"), asked, ArpFrame::probeSenderIp), &ignored);
        peer.send(arpFrame(2, answerMac, asked, ArpFrame::probeSenderIp), &ignored);
    });

    CAdapterProbe probe;
    const bool finished = probe.waitForFinished(CAdapterProbe::timeBoundMs + 1000);
    responder.join();
    QVERIFY(finished);
    QCOMPARE(probe.findings().ipText, QStringLiteral("10.9.0.7")); // the last IPv4 address of the adapter
    QCOMPARE(probe.findings().maskText, QStringLiteral("255.255.255.0"));
    QCOMPARE(seenRequest.toHex(), ArpFrame::probeRequest(0x0A090007).toHex());
    QCOMPARE(probe.findings().mac.toHex(), answerMac.toHex());
}

void tst_ArpProbe::withoutCaptureRightsTheReasonOnceOnTheDebugOutput()
{
    if (!m_noVethPair.isEmpty())
        QSKIP(qPrintable(m_noVethPair));

    // The exchanges of the application's two link objects, in a process that has lost the rights
    // to capture: an ordinary user's start. The adapter is found; capturing on it is refused.
    auto runWithoutRights = [](bool linkDebug, QByteArray *out, QString *err) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("orvanta.link.debug=%1").arg(linkDebug ? "true" : "false"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("setpriv"), {"--bounding-set", "-net_raw,-net_admin", "--", ARPPROBE_ONCE, "2"});
        if (!probe.waitForStarted(5000))
            return false;
        if (!probe.waitForFinished(CAdapterProbe::timeBoundMs + 3000) || probe.exitCode() != 0)
            return false;
        *out = probe.readAllStandardOutput();
        *err = QString::fromLocal8Bit(probe.readAllStandardError());
        return true;
    };

    QByteArray out;
    QString err;
    if (!runWithoutRights(false, &out, &err))
        QSKIP("setpriv is not available");
    QCOMPARE(out, QByteArray("ip=10.9.0.7 mac=\nip=10.9.0.7 mac=\n"));
    QCOMPARE(err, QString()); // nothing for a user who did not ask

    QVERIFY(runWithoutRights(true, &out, &err));
    QVERIFY2(!err.contains(QLatin1String("not supported")), qPrintable(err));
    const QStringList reasons = err.split(QLatin1Char('\n')).filter(QLatin1String("capture"));
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons[0].contains(QLatin1String("capture on orv0 refused:"))
                 && reasons[0].contains(QLatin1String("not permitted")),
             qPrintable(reasons[0]));
}

void tst_ArpProbe::silentPeerEndsAtTheBound()
{
    PacketCapture peer;
    if (const QString whyNot = openPeer(&peer); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    QElapsedTimer timer;
    timer.start();
    CAdapterProbe probe;
    const QByteArray request = awaitRequest(peer, CAdapterProbe::timeBoundMs);
    // A read that waits for a frame would wait for ever here; a busy machine only ends the probe late.
    QVERIFY(probe.waitForFinished(2 * CAdapterProbe::timeBoundMs));
    const qint64 elapsed = timer.elapsed();
    // The request went out, so the probe waited for an answer that never came, up to its bound.
    QCOMPARE(request.toHex(), ArpFrame::probeRequest(0x0A090007).toHex());
    QVERIFY2(elapsed >= CAdapterProbe::timeBoundMs - 10, qPrintable(QStringLiteral("finished after %1 ms").arg(elapsed)));
    QVERIFY(probe.findings().mac.isEmpty());
}

void tst_ArpProbe::destroyedPromptly_data()
{
    QTest::addColumn<bool>("afterRequest");
    QTest::newRow("at once") << false;
    QTest::newRow("while waiting for the reply") << true;
}

void tst_ArpProbe::destroyedPromptly()
{
    QFETCH(bool, afterRequest);
    PacketCapture peer;
    if (const QString whyNot = openPeer(&peer); !whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));

    auto probe = std::make_unique<CAdapterProbe>();
    if (afterRequest) {
        QVERIFY(!awaitRequest(peer, CAdapterProbe::timeBoundMs).isEmpty());
        QVERIFY(!probe->waitForFinished(0)); // nobody answers: still waiting
    }
    QElapsedTimer timer;
    timer.start();
    probe.reset();
    // Well before the probe would end by its bound: the destructor did not wait it out.
    QVERIFY2(timer.elapsed() < CAdapterProbe::timeBoundMs / 2,
             qPrintable(QStringLiteral("destroyed after %1 ms").arg(timer.elapsed())));
}

void tst_ArpProbe::withoutRouteEndsAtOnce()
{
    QString ignored;
    run({"ip", "route", "flush", "table", "main"}, &ignored);
    QElapsedTimer timer;
    timer.start();
    CAdapterProbe probe;
    QVERIFY(probe.waitForFinished(CAdapterProbe::timeBoundMs));
    QVERIFY(timer.elapsed() < 500);
    QVERIFY(probe.findings().mac.isEmpty());
}

QTEST_MAIN(tst_ArpProbe)
#include "tst_arpprobe.moc"
