/*
 * Drives the application against simulated processors behind a pseudo-terminal, one test at a time
 * in declaration order, all sharing the simulator and application built once in initTestCase. Each
 * test starts from the state the last one left: the port the RS232 entry opens is the one the
 * search uses, the search's listing gives the slot the connect clicks, and the device that connect
 * loads is the one the last test disconnects first. Request counts are checked against fixed
 * totals after the simulator's log is cleared.
 */
#include "AppFixture.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FormChTool.h"
#include "LinkControl.h"
#include "SimBus.h"
#include "SimHost.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The main road over a serial port: the simulated processors behind a pseudo-terminal set to
// 38400 8N1, opened by the "RS232" entry, searched, connected and loaded.
class SerialSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rs232OpensThePort();
    void searchFindsBothProcessors();
    void connectLoadsOverTheSerialLink();
    void straySyncThenCleanConnectSucceedsAtOnce();

private:
    QString status() const { return app->find<QLabel>(QStringLiteral("comshow"))->text(); }

    std::unique_ptr<SimHost> sim;
    std::unique_ptr<AppFixture> app;
    QString portPath;
};

void SerialSessionTest::initTestCase()
{
    sim = std::make_unique<SimHost>();
    // The search lists the processors as 4IN8OUT:02 and 2IN6OUT:01, in this order, from these
    // models and ids.
    sim->bus()->addProcessor(0x48, 2);
    sim->bus()->addProcessor(0x26, 1);
    // Only the second processor gets distinct settings, so a loaded record can be told from one
    // that was never loaded.
    sim->bus()->updateProcessor(0x26, 1, [](SimProcessor &p) { p.liveImage() = distinctiveImage(3); });
    QString error;
    portPath = sim->openPty(&error);
    QVERIFY2(!portPath.isEmpty(), qPrintable(error));
    app = std::make_unique<AppFixture>();
    // The pseudo-terminal is the only port name the application sees, so the RS232 entry can open
    // nothing else.
    app->portNames().setNames({portPath});
}

void SerialSessionTest::cleanupTestCase()
{
    // The application goes first, while the simulator behind its port still runs.
    app.reset();
    sim.reset();
}

void SerialSessionTest::rs232OpensThePort()
{
    app->window()->linkControl()->rs232Action()->trigger();
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Information);
    QCOMPARE(app->boxes[0].text, QStringLiteral("RS232/USB OK"));
    QCOMPARE(status(), comCtrl->portName() + QStringLiteral(":OK"));
    // The port name may be a short form of the path, so the path is only matched by its end.
    QVERIFY(portPath.endsWith(comCtrl->portName()));
    QCOMPARE(int(appState->linkType), 1);
    QCOMPARE(int(comCtrl->linkOpen), 1);
    QVERIFY(app->window()->linkControl()->rs232Action()->isChecked());
    const QSettings settings = AppFixture::settings();
    QCOMPARE(settings.value(QStringLiteral("TCPSETTING/TCPFLAG")).toString(), QStringLiteral("COM"));

    // The start-up reopen comes 2500 ms after the window: it leaves the link just opened alone.
    QTest::qWait(2700);
    QCOMPARE(app->boxes.size(), 1);
    QVERIFY(app->window()->linkControl()->rs232Action()->isChecked());
    QCOMPARE(int(comCtrl->linkOpen), 1);
    app->boxes.clear();
}

void SerialSessionTest::searchFindsBothProcessors()
{
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    app->window()->finddevice();
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QCOMPARE(list->slotButton(0)->text(), QStringLiteral("4IN8OUT:02"));
    QCOMPARE(list->slotButton(1)->text(), QStringLiteral("2IN6OUT:01"));
    QVERIFY(list->slotButton(2)->isHidden());
    QCOMPARE(status(), comCtrl->portName() + QStringLiteral(":OK"));
    QCOMPARE(int(comCtrl->linkOpen), 1); // the port stays open where processors answered
    // 96 is three models times 32 ids, the count the TCP search test checks one by one; the sweep
    // asks every address even though two processors answered.
    QCOMPARE(sim->bus()->requestsFor(CMD_FIND).size(), 96);
    QVERIFY(app->boxes.isEmpty());
}

void SerialSessionTest::connectLoadsOverTheSerialLink()
{
    // Slot 1 holds the 0x26 processor; the log is cleared after the click so that only the
    // connect's requests are counted.
    app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(1)->click();
    sim->bus()->clearLog();
    QElapsedTimer timer;
    timer.start();
    app->window()->connectdevice();
    const qint64 elapsed = timer.elapsed();

    DeviceRecord *record = findDeviceRecord(0x26, 1);
    QVERIFY(record->connected);
    QCOMPARE(record->dataSource, QStringLiteral("Online Data"));
    QVERIFY(record->liveImage == distinctiveImage(3));
    const QString difference = firstDifference(*record, distinctiveImage(3));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const QList<SimRequest> reads = sim->bus()->requestsFor(CMD_READ_BLOCK);
    // The span runs from the first block request to the last and is only reported, never checked.
    const qint64 loadMs = reads.last().timeMs - reads.first().timeMs;
    qInfo("connect and live load over the serial link: %lld ms in all, block requests over %lld ms "
          "(26 x 200 ms = 5200 ms), %d re-requests",
          elapsed, loadMs, int(reads.size()) - 26);
    // Exactly 26 block requests means none was asked again, so the re-request count printed above
    // is zero whenever this passes.
    QCOMPARE(reads.size(), 26);
    QVERIFY(app->boxes.isEmpty());
}

void SerialSessionTest::straySyncThenCleanConnectSucceedsAtOnce()
{
    DeviceRecord *record = findDeviceRecord(0x26, 1);
    app->window()->connectdevice(); // disconnects the device the last test loaded
    QTRY_VERIFY(!record->connected);
    // The first connect is answered by a frame start claiming 255 payload bytes that never come.
    sim->bus()->addFault(*SimFault::parse(QStringLiteral("straysync,cmd=0x02,nth=1")));
    sim->bus()->clearLog();

    app->window()->connectdevice();
    // The connect hit by the stray frame start returns unconnected.
    QVERIFY(!record->connected);
    // A second connect on the clean line succeeds at once, with no wait for the stray frame's
    // missing bytes.
    app->window()->connectdevice();
    QVERIFY(record->connected);
    QCOMPARE(sim->bus()->requestsFor(CMD_CONNECT).size(), 2);
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    QVERIFY(record->liveImage == distinctiveImage(3));
    QVERIFY(app->boxes.isEmpty());
    // No init clears faults in this suite, so the fault is removed here.
    sim->bus()->clearFaults();
}

QTEST_MAIN(SerialSessionTest)
#include "tst_serialsession.moc"
