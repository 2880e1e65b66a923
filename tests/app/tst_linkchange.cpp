#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "FormGain.h"
#include "LinkControl.h"
#include "MeterCovers.h"
#include "MySerialPort.h"
#include "ProgramNumbers.h"
#include "SendThrottle.h"
#include "SimBus.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

namespace {

// The first request of the log that is not a search frame, described; empty when there is none.
QString firstBesidesTheSearch(const QList<SimRequest> &requests)
{
    for (const SimRequest &request : requests)
        if (request.command() != CMD_FIND)
            return request.describe();
    return {};
}

void reportLevels(SimBus *bus, quint8 level)
{
    bus->updateProcessor(SimSession::model, SimSession::id, [level](SimProcessor &p) {
        std::array<quint8, SimProcessor::levelCount> levels;
        levels.fill(level);
        p.setLevels(levels);
    });
}

} // namespace

// The link moves to another peer or port, where another processor may answer at the same address:
// nothing read or connected over the old link is taken for what the new one reaches.
class LinkChangeTest : public QObject, public SimSession
{
    Q_OBJECT

private slots:
    void init() { startSim(); }
    void cleanup() { endSession(); }

    void programListIsReadAgainOverTheNextLink_data();
    void programListIsReadAgainOverTheNextLink();
    void serialSearchEndingOnAnotherPortEndsTheOldLink_data();
    void serialSearchEndingOnAnotherPortEndsTheOldLink();
    void probedPortsReceiveNothingForTheRecords_data();
    void probedPortsReceiveNothingForTheRecords();
};

void LinkChangeTest::programListIsReadAgainOverTheNextLink_data()
{
    QTest::addColumn<Link>("over");
    QTest::addColumn<Close>("close");
    QTest::newRow("No Connection over TCP") << Tcp << NoConnection;
    QTest::newRow("TCP link lost") << Tcp << LinkLost;
    QTest::newRow("TCP/IP chosen over RS232") << Serial << TcpChosenOverSerialConnects;
    QTest::newRow("Find Online over RS232, no processor answers") << Serial << SearchFindsNothing;
}

// 4IN8OUT:01 is read over one link, where it holds no user program; the link then goes to another
// peer whose 4IN8OUT:01 holds programs 1 to 3. After the connect there, the settings view reads
// that processor's own list: nothing is shown absent that it holds, nor empty that holds a program.
void LinkChangeTest::programListIsReadAgainOverTheNextLink()
{
    QFETCH(Link, over);
    QFETCH(Close, close);
    OtherPeer other;
    QVERIFY(other.port != 0);

    startWith(over);
    connectAndLoad();
    showSettingsView();
    const qsizetype namesRead = sim->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size();
    QVERIFY(namesRead > 0);
    QCOMPARE(programsPresent(), QStringList(userPrograms, QStringLiteral("no")));

    closeLink(close, other.port);
    QVERIFY(!record()->connected);
    if (close != TcpChosenOverSerialConnects)
        reopenTcp(other.port);
    QCOMPARE(status(), QStringLiteral("Network OK"));
    connectAndLoad();
    QVERIFY(record()->connected);
    showSettingsView();

    QCOMPARE(other.host.bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), namesRead);
    QCOMPARE(programsPresent(), OtherPeer::programsPresent());
    QVERIFY(record()->programListLoaded);
}

void LinkChangeTest::serialSearchEndingOnAnotherPortEndsTheOldLink_data()
{
    QTest::addColumn<bool>("oldPortAnswers");
    QTest::newRow("processors found on another port") << false;
    QTest::newRow("processors found on the same port") << true;
}

// Find Online over the serial port stops at the first port where processors answer. Where that is
// another port than the one the connected processor was reached through, that processor is not
// reached any more: it is shown not connected, and one at its address on the new port receives no
// edit meant for it. Where it is the same port, the connection stands.
void LinkChangeTest::serialSearchEndingOnAnotherPortEndsTheOldLink()
{
    QFETCH(bool, oldPortAnswers);
    SimHost other;
    other.bus()->addProcessor(model, id);
    const QString otherPty = other.openPty();
    QVERIFY(!otherPty.isEmpty());

    startWith(Serial);
    const QString oldPort = comCtrl->portName();
    connectAndLoad();
    showSettingsView();
    QVERIFY(record()->connected && record()->programListLoaded);
    // The adapter in use was swapped for another, or is still the one listed.
    app->portNames().setNames({oldPortAnswers ? oldPort : otherPty});
    app->boxes.clear();

    app->window()->finddevice();
    const QString foundOn = oldPortAnswers ? oldPort : otherPty;
    QCOMPARE(comCtrl->portName(), foundOn);
    QCOMPARE(status(), foundOn + QStringLiteral(":OK"));
    QCOMPARE(int(comCtrl->linkOpen), 1);
    QVERIFY(comCtrl->serialPort->isOpen());
    QCOMPARE(int(appState->slotFound[0]), 1);
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(bool(record()->connected), oldPortAnswers);
    QCOMPARE(int(appState->slotOnline[0]), oldPortAnswers ? 1 : 0);
    QCOMPARE(bool(record()->programListLoaded), oldPortAnswers);
    QCOMPARE(droppedAt >= 0, !oldPortAnswers);
    QCOMPARE(app->find<QPushButton>(QStringLiteral("btnExcel"))->toolTip(),
             oldPortAnswers ? QStringLiteral("Disonnect Device") : QStringLiteral("Connect  Device"));

    // An edit goes to the processor connected, and to no other.
    const qsizetype oldGains = sim->bus()->requestsFor(CMD_GAIN).size();
    record()->levels[0].gain = 321;
    sendGain(0);
    if (oldPortAnswers)
        QTRY_COMPARE_WITH_TIMEOUT(sim->bus()->requestsFor(CMD_GAIN).size(), oldGains + 1, 5000);
    else
        QTest::qWait(200); // room for a frame that should not be on its way
    QCOMPARE(other.bus()->requestsFor(CMD_GAIN).size(), 0);
    if (!oldPortAnswers)
        QCOMPARE(sim->bus()->requestsFor(CMD_GAIN).size(), oldGains);
}

void LinkChangeTest::probedPortsReceiveNothingForTheRecords_data()
{
    QTest::addColumn<bool>("endsOnTheSamePort");
    QTest::newRow("same port") << true;
    QTest::newRow("another port") << false;
}

// The gain view polls the levels of 4IN8OUT:01 over port A when Find Online probes port B, where
// another 4IN8OUT:01 answers at the same address, and then, where B's processor ignores the search,
// A again. While the ports are probed nothing goes out for the record: the processors see nothing
// but the search, the meters rest at their floor, and a gain and a mute changed meanwhile wait.
// A search that ends on A goes on polling there and sends them there; one that ends on B ends the
// old link, and nothing is polled or sent there.
void LinkChangeTest::probedPortsReceiveNothingForTheRecords()
{
    QFETCH(bool, endsOnTheSamePort);
    constexpr int litCover = 60; // a level of 30
    SimHost other;
    other.bus()->addProcessor(model, id);
    reportLevels(other.bus(), 60);
    if (endsOnTheSamePort)
        other.bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x01")));
    const QString portB = other.openPty();
    QVERIFY(!portB.isEmpty());

    startWith(Serial);
    const QString portA = comCtrl->portName();
    connectAndLoad();
    QVERIFY(record()->connected);
    reportLevels(sim->bus(), 30);
    app->window()->show();
    app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app->window()));
    app->find<QPushButton>(QStringLiteral("pushButton_2"))->click();
    auto *gain = app->window()->findChild<FormGain *>();
    QVERIFY(gain);
    QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(gain, litCover), 5000);

    app->portNames().setNames(endsOnTheSamePort ? QStringList{portB, portA} : QStringList{portB});
    app->boxes.clear();
    // Two channels linked to no other, so each edit is one frame for its own channel.
    constexpr int stepped = 2;
    constexpr int muted = 3;
    const int gainBefore = record()->levels[stepped].gain;
    const quint8 muteBefore = record()->levels[muted].mute;
    // Looked at while the search probes (its busy cursor is up); once B has seen the search, the
    // user steps IN-C's gain up and mutes IN-D.
    int samples = 0;
    int litChannel = -1;
    bool edited = false;
    QTimer sampler;
    sampler.setInterval(50);
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (!QGuiApplication::overrideCursor())
            return;
        ++samples;
        if (litChannel < 0)
            litChannel = MeterCovers::firstOtherThan(gain, MeterCovers::floorHeight);
        if (!edited && !other.bus()->requestsFor(CMD_FIND).isEmpty()) {
            edited = true;
            gain->findChild<QPushButton *>(QStringLiteral("btnup_3"))->click();
            gain->findChild<QPushButton *>(QStringLiteral("btngainm_4"))->click();
        }
    });
    sampler.start();
    app->window()->finddevice();
    sampler.stop();

    QCOMPARE(comCtrl->portName(), endsOnTheSamePort ? portA : portB);
    QCOMPARE(firstBesidesTheSearch(other.bus()->requests()), QString());
    QVERIFY(samples > 0 && edited);
    QVERIFY2(litChannel < 0, qPrintable(QStringLiteral("channel %1 lit while the ports were probed").arg(litChannel + 1)));
    QCOMPARE(record()->levels[stepped].gain, gainBefore + 1);
    QCOMPARE(int(record()->levels[muted].mute), muteBefore ? 0 : 1);
    QVERIFY(app->boxes.isEmpty());

    if (endsOnTheSamePort) {
        QVERIFY(record()->connected);
        // While A was probed, A too saw nothing but the search.
        const QList<SimRequest> atA = sim->bus()->requests();
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < atA.size(); ++i) {
            if (atA.at(i).command() == CMD_FIND) {
                last = i;
                if (first < 0)
                    first = i;
            }
        }
        QVERIFY(first >= 0);
        QCOMPARE(firstBesidesTheSearch(atA.mid(first, last - first + 1)), QString());

        // Polling goes on over A, and the edits made during the search reach its processor.
        const qsizetype levelRequests = sim->bus()->requestsFor(CMD_READ_LEVELS).size();
        QTRY_VERIFY_WITH_TIMEOUT(sim->bus()->requestsFor(CMD_READ_LEVELS).size() > levelRequests, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(gain, litCover), 5000);
        const auto holdsTheEdits = [&] {
            const SimProcessor processor = sim->bus()->processor(model, id);
            const ProgramImage &live = processor.liveImage();
            return live.field15(ImageLayout::level(stepped) + 1) == gainBefore + 1
                   && live.bytes[ImageLayout::level(muted)] == (muteBefore ? 0 : 1);
        };
        QTRY_VERIFY_WITH_TIMEOUT(holdsTheEdits(), 5000);
    } else {
        QVERIFY(!record()->connected);
        QCOMPARE(int(appState->slotOnline[0]), 0);
        // The edits still held find no connected processor, and no meter is polled.
        QTRY_VERIFY_WITH_TIMEOUT(!gain->findChild<SendThrottle *>()->hasPending(), 5000);
        QVERIFY(!gain->findChild<QTimer *>(QStringLiteral("meterTimer"))->isActive());
        QVERIFY(MeterCovers::allAt(gain, MeterCovers::floorHeight));
        // Frames leave in order: once this one is in, whatever was sent before it is too.
        const qsizetype finds = other.bus()->requestsFor(CMD_FIND).size();
        comCtrl->sendFrame(model, id, CMD_FIND, QStringLiteral("00"));
        QTRY_COMPARE_WITH_TIMEOUT(other.bus()->requestsFor(CMD_FIND).size(), finds + 1, 5000);
    }
    QCOMPARE(firstBesidesTheSearch(other.bus()->requests()), QString());
}

QTEST_MAIN(LinkChangeTest)
#include "tst_linkchange.moc"
