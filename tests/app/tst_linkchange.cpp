#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "LinkControl.h"
#include "MySerialPort.h"
#include "ProgramNumbers.h"
#include "SimBus.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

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

QTEST_MAIN(LinkChangeTest)
#include "tst_linkchange.moc"
