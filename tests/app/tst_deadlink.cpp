#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FormChTool.h"
#include "FormGain.h"
#include "FrameSender.h"
#include "LinkControl.h"
#include "MySerialPort.h"
#include "MeterCovers.h"
#include "ProgramImage.h"
#include "SimBus.h"
#include "Views.h"
#include "WaitMs.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

// A processor that goes away while it is in use (switched off, cable pulled, adapter unplugged),
// played by the simulator's hang-up fault: the application shows the link down at once, says so
// once, and reconnects through the "Remote" menu.
class DeadLinkTest : public QObject, public SimSession
{
    Q_OBJECT

private slots:
    void init() { startSim(); }
    void cleanup() { endSession(); }

    void tcpGoneMidLoad();
    void tcpGoneMidEdit();
    void serialGoneMidLoad();
    void everyCloseShowsTheDevicesOffline_data();
    void everyCloseShowsTheDevicesOffline();

private:
    void reconnect(Link link);
    // The moment the simulator hung up (on the request given), on the test's clock.
    qint64 hungUpAt(quint8 command, int index) const;
    void verifyShownDown(qint64 hungUp);
    // The gain view in front, its meters lit by the processor's levels.
    void lightTheMeters();
    void verifyMetersAtFloor();
};

void DeadLinkTest::reconnect(Link link)
{
    sim->bus()->clearFaults();
    app->boxes.clear();
    if (link == Tcp) {
        // The menu entry is free again: one choice opens the dialog, and its OK connects.
        QVERIFY(!this->link()->tcpAction()->isChecked());
        chooseTcp(sim->listenTcp());
        QCOMPARE(status(), QStringLiteral("Network OK"));
    } else {
        QVERIFY(!this->link()->rs232Action()->isChecked());
        openSerial();
    }
    QCOMPARE(app->boxes.size(), 1); // the link menu's own "OK" box
    app->boxes.clear();
    connectAndLoad();
    QVERIFY(record()->connected);
    QCOMPARE(record()->dataSource, QStringLiteral("Online Data"));
    QCOMPARE(status(), QStringLiteral("Online..."));
    QVERIFY(app->boxes.isEmpty());
}

qint64 DeadLinkTest::hungUpAt(quint8 command, int index) const
{
    const QList<SimRequest> requests = sim->bus()->requestsFor(command);
    return index < requests.size() ? requests.at(index).timeMs + simOffset : -1;
}

void DeadLinkTest::verifyShownDown(qint64 hungUp)
{
    QVERIFY(hungUp >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(droppedAt >= 0, 2000);
    qInfo("shown down %lld ms after the hang-up", droppedAt - hungUp);
    QVERIFY2(droppedAt - hungUp < 1000, qPrintable(QStringLiteral("shown down %1 ms after the hang-up").arg(droppedAt - hungUp)));

    // As after "No Connection": the label, the list without found or online marks, the link closed.
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    QCOMPARE(int(comCtrl->linkOpen), 0);
    QVERIFY(!comCtrl->frameSender()->canSend());
    QCOMPARE(int(appState->slotOnline[0]), 0);
    QCOMPARE(int(appState->slotFound[0]), 0);
    QCOMPARE(app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(0)->styleSheet(),
             QStringLiteral("color: rgb(140, 140, 255);"));
    QVERIFY(!record()->connected);
    QVERIFY(!link()->rs232Action()->isChecked());
    QVERIFY(!link()->tcpAction()->isChecked());

    // One notice that does not wait for the user, and no other box, however much is tried.
    for (int channel = 0; channel < 4; ++channel) {
        record()->levels[channel].gain = 100 + channel;
        sendGain(channel);
        waitMs(20);
    }
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Notice);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Link Lost"));
}

void DeadLinkTest::lightTheMeters()
{
    sim->bus()->updateProcessor(model, id, [](SimProcessor &processor) {
        std::array<quint8, SimProcessor::levelCount> full;
        full.fill(60);
        processor.setLevels(full);
    });
    app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    app->find<QPushButton>(QStringLiteral("pushButton_2"))->click(); // the Gain view button
    QVERIFY(formGain && formGain->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(formGain, 0), 3000);
}

void DeadLinkTest::verifyMetersAtFloor()
{
    const int channel = MeterCovers::firstOtherThan(formGain, MeterCovers::floorHeight);
    QVERIFY2(channel < 0, qPrintable(QStringLiteral("meter %1 shows a level: %2 px of %3 covered")
                                         .arg(channel)
                                         .arg(MeterCovers::coverHeight(formGain, qMax(channel, 0)))
                                         .arg(MeterCovers::floorHeight)));
}

void DeadLinkTest::tcpGoneMidLoad()
{
    startWith(Tcp);
    sim->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x61,nth=10")));
    const qint64 started = clock.elapsed();
    connectAndLoad();
    // The load stops with the link, without a box of its own and without waiting out its tries: a
    // load that went on would pause 200 ms after each of its blocks, however fast the machine.
    QVERIFY2(clock.elapsed() - started < ProgramImage::blockCount * 200,
             qPrintable(QString::number(clock.elapsed() - started)));
    verifyShownDown(hungUpAt(CMD_READ_BLOCK, 9));
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 10);
    QVERIFY(record()->dataSource != QLatin1String("Online Data"));

    reconnect(Tcp);
    QVERIFY(record()->liveImage == distinctiveImage(5));
}

void DeadLinkTest::tcpGoneMidEdit()
{
    startWith(Tcp);
    connectAndLoad();
    QCOMPARE(status(), QStringLiteral("Online..."));
    QVERIFY(app->boxes.isEmpty());

    sim->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x50,nth=3")));
    for (int i = 0; i < 20; ++i) {
        record()->levels[0].gain = 200 + i;
        sendGain(0);
        waitMs(50);
    }
    verifyShownDown(hungUpAt(CMD_GAIN, 2));
    QCOMPARE(sim->bus()->requestsFor(CMD_GAIN).size(), 3);

    // What was typed after the link went is not kept as sent: a new load shows the processor's own.
    reconnect(Tcp);
    QVERIFY(record()->liveImage == sim->bus()->processor(model, id).liveImage());
    QCOMPARE(record()->levels[0].gain, 202); // the third edit reached it; its answer did not come
}

void DeadLinkTest::serialGoneMidLoad()
{
    startWith(Serial);
    sim->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x61,nth=10")));
    connectAndLoad();
    verifyShownDown(hungUpAt(CMD_READ_BLOCK, 9));

    reconnect(Serial); // the adapter comes back as another terminal
    QVERIFY(record()->liveImage == distinctiveImage(5));
}

// However the link closes, from the menu, by itself or at the end of a search that found nothing,
// no device stays shown online and nothing edited afterwards is taken for sent: the records, the
// slots, the status, the connect button and the gain view's meters all say offline. Only the menu
// checks and the boxes differ.
void DeadLinkTest::everyCloseShowsTheDevicesOffline_data()
{
    QTest::addColumn<Link>("over");
    QTest::addColumn<Close>("close");
    QTest::addColumn<QString>("boxTitle"); // none: no box
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<bool>("tcpChecked");
    QTest::addColumn<bool>("tcpUp"); // the new TCP link, on which no device is connected yet
    const QString disconnect = QStringLiteral("DisConnect");
    QTest::newRow("TCP/IP unchecked")
        << Tcp << TcpUnchecked << disconnect << disconnect << disconnect << false << false;
    QTest::newRow("RS232 chosen while TCP is the link")
        << Tcp << SerialChosenOverTcp << QStringLiteral("RS232/USB") << QStringLiteral("RS232/USB Fail")
        << QStringLiteral("Can't Open") << false << false;
    QTest::newRow("RS232 unchecked") << Serial << SerialUnchecked << QStringLiteral("RS232/USB")
                                     << QStringLiteral("RS232/USB Fail!") << disconnect << false << false;
    QTest::newRow("No Connection over TCP")
        << Tcp << NoConnection << disconnect << disconnect << disconnect << true << false;
    QTest::newRow("No Connection over RS232")
        << Serial << NoConnection << disconnect << disconnect << disconnect << false << false;
    QTest::newRow("TCP link lost")
        << Tcp << LinkLost << QStringLiteral("Link Lost") << QString() << disconnect << false << false;
    QTest::newRow("serial link lost")
        << Serial << LinkLost << QStringLiteral("Link Lost") << QString() << disconnect << false << false;
    // The serial link ends as soon as TCP/IP is chosen over it, whether TCP then connects or not:
    // no device reached over the port is shown connected over TCP.
    QTest::newRow("TCP/IP chosen over RS232, connected")
        << Serial << TcpChosenOverSerialConnects << QStringLiteral("TCP/IP") << QStringLiteral("TCP/IP OK!")
        << QStringLiteral("Network OK") << true << true;
    QTest::newRow("TCP/IP chosen over RS232, not connected")
        << Serial << TcpChosenOverSerialFails << QStringLiteral("TCP/IP") << QStringLiteral("TCP/IP DisConnect!")
        << disconnect << false << false;
    // A search that ends with nothing found leaves no port open, and says so without a box.
    QTest::newRow("Find Online over RS232, no processor answers")
        << Serial << SearchFindsNothing << QString() << QString() << QStringLiteral("Can't Open") << false << false;
    QTest::newRow("Find Online over RS232, the port does not open")
        << Serial << SearchOpensNoPort << QString() << QString() << QStringLiteral("Can't Open") << false << false;
}

void DeadLinkTest::everyCloseShowsTheDevicesOffline()
{
    QFETCH(Link, over);
    QFETCH(Close, close);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QString, statusAfter);
    QFETCH(bool, tcpChecked);
    QFETCH(bool, tcpUp);
    startWith(over);
    connectAndLoad();
    QCOMPARE(status(), QStringLiteral("Online..."));
    QCOMPARE(int(appState->slotOnline[0]), 1);
    record()->programListLoaded = 1; // as once the settings view has read it
    lightTheMeters();
    app->boxes.clear();

    closeLink(close);

    const int boxes = boxTitle.isNull() ? 0 : 1;
    QCOMPARE(app->boxes.size(), boxes);
    if (boxes) {
        QCOMPARE(app->boxes[0].title, boxTitle);
        if (!boxText.isNull())
            QCOMPARE(app->boxes[0].text, boxText);
    }
    QCOMPARE(status(), statusAfter);
    QCOMPARE(link()->tcpAction()->isChecked(), tcpChecked);
    QVERIFY(!comCtrl->serialPort->isOpen());
    if (tcpUp) {
        QVERIFY(tcpDialog->tcpLink->isConnected());
        QCOMPARE(int(comCtrl->linkOpen), 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!tcpDialog->tcpLink->isConnected(), 2000);
        QCOMPARE(int(comCtrl->linkOpen), 0);
    }

    for (int i = 0; i < deviceList.size(); ++i)
        QVERIFY2(!deviceList.at(i)->connected, qPrintable(QStringLiteral("record %1 still connected").arg(i)));
    // The list read over the link that ended is read again after the next connect.
    QVERIFY(!record()->programListLoaded);
    for (int slot = 0; slot < FormChTool::slotCount; ++slot) {
        QCOMPARE(int(appState->slotOnline[slot]), 0);
        QCOMPARE(int(appState->slotFound[slot]), 0);
    }
    QCOMPARE(app->find<QPushButton>(QStringLiteral("btnonlinetype"))->styleSheet(),
             QStringLiteral("background-image:url(:/buttons/skin/aoutline.png);"));
    QCOMPARE(app->find<QPushButton>(QStringLiteral("btnExcel"))->toolTip(), QStringLiteral("Connect  Device"));
    QVERIFY(droppedAt >= 0); // the views were told
    verifyMetersAtFloor();

    // An edit now reaches nothing and claims nothing, and no late level lights a meter again.
    const int gainsBefore = sim->bus()->requestsFor(CMD_GAIN).size();
    record()->levels[0].gain = 123;
    sendGain(0);
    QTest::qWait(200); // room for a frame that should not be on its way
    QCOMPARE(sim->bus()->requestsFor(CMD_GAIN).size(), gainsBefore);
    QCOMPARE(app->boxes.size(), boxes);
    verifyMetersAtFloor();
}

QTEST_MAIN(DeadLinkTest)
#include "tst_deadlink.moc"
