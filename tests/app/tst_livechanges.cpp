#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "FormGain.h"
#include "FormSetView.h"
#include "ProgramNumbers.h"
#include "SimBus.h"
#include "Views.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// A recall, Reset, a channel copy or link masks replace the processor's live settings as a whole.
// What the record held before is the processor's again only once the settings are read back: a
// road that ends without that read-back ends the connection, so nothing passes the old values for
// the processor's, and the next connect reads them. And whenever a connect loads with the
// settings view in front, its list is read before its program keys act.
class LiveChangesTest : public QObject, public SimSession
{
    Q_OBJECT

private slots:
    void init() { startSim(); }
    void cleanup() { endSession(); }

    void roadWithoutReadBackEndsTheConnection_data();
    void roadWithoutReadBackEndsTheConnection();
    void completeReadBackKeepsTheConnection();
    void settingsViewBroughtForwardDuringALoadReadsItsList_data();
    void settingsViewBroughtForwardDuringALoadReadsItsList();

private:
    // IN-B, open on the processor before every road and muted by the recall, Reset and copy.
    static constexpr int watched = 1;
};

void LiveChangesTest::roadWithoutReadBackEndsTheConnection_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<SimSession::Link>("link");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("nextFromSettingsView");
    const QString readBackFails = QStringLiteral("drop,cmd=0x61,block=7");
    const QString loadFailed = QStringLiteral("Load Data Failed");
    QTest::newRow("recall, read-back fails") << Recall << Tcp << readBackFails << loadFailed << false;
    QTest::newRow("recall, its answer lost")
        << Recall << Tcp << QStringLiteral("drop,cmd=0x62") << QStringLiteral("This Program Load Failed") << true;
    QTest::newRow("reset, read-back fails") << Reset << Tcp << readBackFails << loadFailed << true;
    QTest::newRow("channel copy, read-back fails") << ChannelCopy << Serial << readBackFails << loadFailed << false;
    QTest::newRow("link masks, read-back fails") << LinkMasks << Tcp << readBackFails << loadFailed << true;
}

// 4IN8OUT:01 is connected and read, IN-A muted and IN-B open. The road changes the processor's
// live settings (PRESET 01 and the default program mute every channel; the copy mutes IN-B), but
// its read-back, or the recall's answer, never comes. After the road's one box nothing shows or
// sends the old values as the processor's: the window shows the record offline from the moment
// the box comes, a gain step on IN-B sends nothing, and the processor's mutes stay as the command
// left them. The next connect reads the settings, and the views show the processor's.
void LiveChangesTest::roadWithoutReadBackEndsTheConnection()
{
    QFETCH(Road, road);
    QFETCH(SimSession::Link, link);
    QFETCH(QString, fault);
    QFETCH(QString, box);
    QFETCH(bool, nextFromSettingsView);
    storeMutedPreset();
    startWith(link);
    connectAndLoad();
    showSettingsView();
    QCOMPARE(record()->levels[watched].mute, quint8(0));
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    noteTheWindowAtEachBox();
    sim->bus()->addFault(*SimFault::parse(fault));
    sim->bus()->clearLog();

    runRoad(road);

    const ProgramImage left = sim->bus()->processor(model, id).liveImage();
    if (road != LinkMasks)
        QCOMPARE(left.bytes[ImageLayout::level(watched)], quint8(1));
    QCOMPARE(record()->levels[watched].mute, quint8(0)); // the old value, still held
    QCOMPARE(boxesSeen.size(), 1);
    QCOMPARE(boxesSeen[0].title, box);
    QCOMPARE(boxesSeen[0].status, QStringLiteral("Disconnect"));
    QVERIFY2(!boxesSeen[0].slotDrawnOnline, "slot drawn online while the box is up");
    QVERIFY(!record()->connected);
    QCOMPARE(int(appState->slotOnline[0]), 0);
    QCOMPARE(status(), QStringLiteral("Disconnect"));
    QCOMPARE(dataShown(), QStringLiteral("PC Init Data"));
    QCOMPARE(settingsViewKey("btnconnect")->text(), QStringLiteral("Connect"));
    QTRY_COMPARE_WITH_TIMEOUT(sim->bus()->requestsFor(CMD_DISCONNECT).size(), 1, 5000);

    // A gain step on IN-B, and its builder asked directly: nothing goes out.
    formGain->findChild<QPushButton *>(QStringLiteral("btnup_2"))->click();
    sendGain(watched);
    QTest::qWait(500); // room for a throttled gain frame that should not be on its way
    QVERIFY(sim->bus()->requestsFor(CMD_GAIN).isEmpty());
    QCOMPARE(sim->bus()->processor(model, id).liveImage().bytes, left.bytes);

    sim->bus()->clearFaults();
    sim->bus()->clearLog();
    boxesSeen.clear();
    if (nextFromSettingsView) {
        settingsViewKey("btnconnect")->click();
        QTRY_VERIFY_WITH_TIMEOUT(record()->connected && !DeviceBusy::isBusy(), 20000);
    } else {
        connectAndLoad();
    }
    QVERIFY(sim->bus()->requestsFor(CMD_READ_BLOCK).size() >= ProgramImage::blockCount);
    const QString difference = firstDifference(*record(), left);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    QCOMPARE(gainViewMute(watched), FormGain::muteStyle(left.bytes[ImageLayout::level(watched)]));
    QVERIFY(boxesSeen.isEmpty());
}

// A recall whose read-back completes leaves the values the processor's: the connection stays, and
// after a Disconnect the settings view's Connect only connects.
void LiveChangesTest::completeReadBackKeepsTheConnection()
{
    storeMutedPreset();
    startWith(Tcp);
    connectAndLoad();
    showSettingsView();
    runRoad(Recall);
    QVERIFY(app->boxes.isEmpty());
    QVERIFY(record()->connected);
    QCOMPARE(record()->levels[watched].mute, quint8(1));
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));

    settingsViewKey("btnconnect")->click(); // Disconnect
    QTRY_VERIFY_WITH_TIMEOUT(!record()->connected, 5000);
    settingsViewConnectOnlyConnects();
}

void LiveChangesTest::settingsViewBroughtForwardDuringALoadReadsItsList_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("the tool bar's Set key") << QStringLiteral("btnSet");
    QTest::newRow("the Setting view button") << QStringLiteral("pushButton_7");
}

// The tool bar's connect loads a processor never connected; while "Load Data..." runs the user
// brings the settings view forward, whose own list read finds the device busy. The list is read
// once the load is over, so its program keys act on the processor's programs.
void LiveChangesTest::settingsViewBroughtForwardDuringALoadReadsItsList()
{
    QFETCH(QString, key);
    sim->bus()->updateProcessor(model, id,
                                [](SimProcessor &p) { p.storeProgram(2, distinctiveImage(2), "Stage left"); });
    startWith(Tcp);
    {
        QObject duringTheLoad; // ends the watch however this block is left
        connect(comCtrl, &CComCtrl::loadcurprogramdata, &duringTheLoad, [&] {
            if (frontView() != appState->setSubWindow)
                app->find<QPushButton>(key)->click();
        });
        connectAndLoad();
    }
    QVERIFY(!DeviceBusy::isBusy());
    QCOMPARE(frontView(), appState->setSubWindow);
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), allPrograms);
    QStringList present(userPrograms, QStringLiteral("no"));
    present[1] = QStringLiteral("have");
    QCOMPARE(programsPresent(), present);
    QVERIFY(app->boxes.isEmpty());

    // Its Load Program recalls that program.
    formSetView->findChild<QTableWidget *>(QStringLiteral("progwidget"))->selectRow(1);
    settingsViewKey("btn_loadprogram")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceBusy::isBusy(), 30000);
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(sim->bus()->requestsFor(CMD_RECALL_PROGRAM).size(), 1);
    QCOMPARE(record()->programName(), QStringLiteral("Stage left          "));
}

QTEST_MAIN(LiveChangesTest)
#include "tst_livechanges.moc"
