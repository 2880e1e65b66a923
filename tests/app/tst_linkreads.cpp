#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "FormSetView.h"
#include "ProgramNumbers.h"
#include "SimBus.h"
#include "Views.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The live settings and the program list of a processor belong to the link they were read over:
// over the next link another processor may answer at the same address.
class LinkReadsTest : public QObject, public SimSession
{
    Q_OBJECT

private slots:
    void init() { startSim(); }
    void cleanup() { endSession(); }

    void connectReadsTheSettingsAgainOverTheNextLink_data();
    void connectReadsTheSettingsAgainOverTheNextLink();
    void readFailingOverTheOpenLinkEndsTheConnection_data();
    void readFailingOverTheOpenLinkEndsTheConnection();
    void settingsViewConnectReadsSettingsNeverRead_data();
    void settingsViewConnectReadsSettingsNeverRead();
    void settingsViewConnectOnTheSameLinkOnlyConnects_data();
    void settingsViewConnectOnTheSameLinkOnlyConnects();
    void listLostWithItsLinkInTheLastPauseIsReadAgain();

private:
    // 4IN8OUT:01 connected and read over the simulator, its list read in the settings view; then
    // the link closed and TCP opened to `other`.
    void readThenMoveTo(const OtherPeer &other);
    // The settings view's Connect, pressed, until the processor is connected and nothing is busy.
    void connectFromSettingsView();
    // Connects 4IN8OUT:01 to `peer` by the settings view's Connect or the tool bar's key, a gain
    // edit tried the moment the processor accepts, on a channel whose mute the record holds
    // otherwise. Nothing may be called "Online Data" or sent before the settings are read; then the
    // record holds `peer`'s live settings, the settings view in front lists `present`, read over
    // this link, and a gain frame carries the processor's own mute.
    void connectReadingFrom(SimBus *peer, const QStringList &present, bool fromSettingsView);
};

namespace {

// The first channel whose mute the record holds otherwise than the processor: a frame that
// carries the record's mute there would change the processor. -1 when every mute agrees.
int channelMutedOtherwise(const DeviceRecord &record, const ProgramImage &live)
{
    for (int c = 0; c < DeviceRecord::channelCount; ++c) {
        if (record.levels[c].mute != live.bytes[ImageLayout::level(c)])
            return c;
    }
    return -1;
}

} // namespace

void LinkReadsTest::readThenMoveTo(const OtherPeer &other)
{
    startWith(Tcp);
    connectAndLoad();
    showSettingsView();
    QCOMPARE(programsPresent(), QStringList(userPrograms, QStringLiteral("no")));
    closeLink(NoConnection);
    reopenTcp(other.port);
}

void LinkReadsTest::connectFromSettingsView()
{
    settingsViewKey("btnconnect")->click();
    QTRY_VERIFY_WITH_TIMEOUT(record()->connected && !DeviceBusy::isBusy(), 15000);
}

void LinkReadsTest::connectReadingFrom(SimBus *peer, const QStringList &present, bool fromSettingsView)
{
    const ProgramImage live = peer->processor(model, id).liveImage();
    const int channel = channelMutedOtherwise(*record(), live);
    QVERIFY(channel >= 0);
    const quint8 mute = live.bytes[ImageLayout::level(channel)];
    QCOMPARE(settingsViewKey("btnconnect")->text(), QStringLiteral("Connect"));

    QString shownWhenAccepted;
    {
        QObject whileConnecting; // ends the watch on the acceptance however this block is left
        connect(comCtrl, &CComCtrl::connectok, &whileConnecting, [&] {
            shownWhenAccepted = dataShown();
            sendGain(channel);
        });
        if (fromSettingsView) {
            connectFromSettingsView();
        } else {
            connectAndLoad();
            showSettingsView();
        }
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(shownWhenAccepted != QLatin1String("Online Data"), "settings not read over this link shown as online");

    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    QVERIFY(peer->requestsFor(CMD_READ_BLOCK).size() >= ProgramImage::blockCount);
    const QString difference = firstDifference(*record(), live);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(frontView(), appState->setSubWindow);
    QCOMPARE(peer->requestsFor(CMD_READ_PROGRAM_NAME).size(), allPrograms);
    QCOMPARE(programsPresent(), present);
    QVERIFY(record()->programListLoaded);

    // A gain frame carries the channel's mute: the one this processor holds, left as it was.
    record()->levels[channel].gain = 321;
    sendGain(channel);
    QTRY_VERIFY_WITH_TIMEOUT(!peer->requestsFor(CMD_GAIN).isEmpty(), 5000);
    for (const SimRequest &gain : peer->requestsFor(CMD_GAIN))
        QCOMPARE(quint8(gain.payload().at(1)), mute);
    QCOMPARE(peer->processor(model, id).liveImage().bytes[ImageLayout::level(channel)], mute);
}

void LinkReadsTest::connectReadsTheSettingsAgainOverTheNextLink_data()
{
    QTest::addColumn<bool>("fromSettingsView");
    QTest::newRow("the settings view's Connect") << true;
    QTest::newRow("the tool bar's connect") << false;
}

void LinkReadsTest::readFailingOverTheOpenLinkEndsTheConnection_data()
{
    QTest::addColumn<bool>("fromSettingsView");
    QTest::addColumn<bool>("readBefore"); // over the first link, which then closed
    QTest::newRow("the settings view's Connect") << true << true;
    QTest::newRow("the tool bar's connect") << false << true;
    QTest::newRow("the settings view's Connect, never read") << true << false;
    QTest::newRow("the tool bar's connect, never read") << false << false;
}

// 4IN8OUT:01 is read over one TCP peer; the link then goes to another peer, whose 4IN8OUT:01 holds
// other settings and programs 1 to 3. However it is connected there, its settings are read before
// they are called "Online Data" or an edit sends from them, and the settings view in front reads
// its list: nothing of the first processor passes for the second one's.
void LinkReadsTest::connectReadsTheSettingsAgainOverTheNextLink()
{
    QFETCH(bool, fromSettingsView);
    OtherPeer other;
    QVERIFY(other.port != 0);
    readThenMoveTo(other);
    QCOMPARE(frontView(), appState->setSubWindow);
    connectReadingFrom(other.host.bus(), OtherPeer::programsPresent(), fromSettingsView);
}

void LinkReadsTest::settingsViewConnectReadsSettingsNeverRead_data()
{
    QTest::addColumn<bool>("linkChanged");
    QTest::newRow("first connect") << false;
    QTest::newRow("after a link change") << true;
}

// A processor whose settings were never read holds the record's defaults, which are not its own:
// the settings view's Connect reads them, and its list, as for settings read over a closed link.
// After a link change, with the list read over the first link, the next processor's list is read.
void LinkReadsTest::settingsViewConnectReadsSettingsNeverRead()
{
    QFETCH(bool, linkChanged);
    OtherPeer other;
    QVERIFY(other.port != 0);
    startWith(Tcp);
    showSettingsView();
    QCOMPARE(app->boxes.size(), 1); // Please Connect First
    app->boxes.clear();
    SimBus *peer = sim->bus();
    QStringList present(userPrograms, QStringLiteral("no"));
    if (linkChanged) {
        connectFromSettingsView();
        formSetView->findChild<QPushButton *>(QStringLiteral("btn_ref"))->click();
        QCOMPARE(programsPresent(), present);
        closeLink(NoConnection);
        reopenTcp(other.port);
        app->boxes.clear(); // DisConnect
        peer = other.host.bus();
        present = OtherPeer::programsPresent();
    }
    peer->clearLog();
    connectReadingFrom(peer, present, true);
    if (QTest::currentTestFailed())
        return;
    for (const auto &box : app->boxes)
        QFAIL(qPrintable(box.title + QLatin1String(": ") + box.text));
}

// The settings could not be read over the open link: what the record holds is still the first
// processor's, or its defaults, so the connection is not kept, and the window shows it ended when
// the user is told to try again.
void LinkReadsTest::readFailingOverTheOpenLinkEndsTheConnection()
{
    QFETCH(bool, fromSettingsView);
    QFETCH(bool, readBefore);
    OtherPeer other;
    QVERIFY(other.port != 0);
    if (readBefore) {
        readThenMoveTo(other);
    } else {
        startWith(Tcp);
        reopenTcp(other.port);
        showSettingsView();
    }
    other.host.bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x61,block=7")));
    noteTheWindowAtEachBox();

    if (fromSettingsView)
        settingsViewKey("btnconnect")->click();
    else
        connectAndLoad();
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceBusy::isBusy(), 15000);

    QVERIFY(!other.host.bus()->requestsFor(CMD_CONNECT).isEmpty());
    QVERIFY(!record()->connected);
    QCOMPARE(int(appState->slotOnline[0]), 0);
    QCOMPARE(status(), QStringLiteral("Disconnect"));
    QCOMPARE(settingsViewKey("btnconnect")->text(), QStringLiteral("Connect"));
    QCOMPARE(dataShown(), QStringLiteral("PC Init Data"));
    QCOMPARE(boxesSeen.size(), 1);
    QCOMPARE(boxesSeen[0].title, QStringLiteral("Load Data Failed"));
    // The window showed the connection ended before the box came.
    QCOMPARE(boxesSeen[0].status, QStringLiteral("Disconnect"));
    QVERIFY2(!boxesSeen[0].slotDrawnOnline, "slot drawn online while the box is up");
    QTRY_VERIFY_WITH_TIMEOUT(!other.host.bus()->requestsFor(CMD_DISCONNECT).isEmpty(), 5000);
}

void LinkReadsTest::settingsViewConnectOnTheSameLinkOnlyConnects_data()
{
    QTest::addColumn<bool>("refusedFirst");
    QTest::newRow("after a disconnect") << false;
    QTest::newRow("after a refused connect") << true;
}

// On the link its settings were read over, the settings view's Connect only connects: the record's
// settings and list are that processor's, and the connect reply brings them online.
void LinkReadsTest::settingsViewConnectOnTheSameLinkOnlyConnects()
{
    QFETCH(bool, refusedFirst);
    startWith(Tcp);
    connectAndLoad();
    settingsViewKey("btnconnect")->click(); // Disconnect
    QTRY_VERIFY_WITH_TIMEOUT(!record()->connected, 5000);
    if (refusedFirst) {
        sim->bus()->addFault(*SimFault::parse(QStringLiteral("refuseconnect,times=1")));
        QSignalSpy replies(comCtrl, &CComCtrl::connectok);
        settingsViewKey("btnconnect")->click();
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 5000);
        QVERIFY(!record()->connected);
    }
    settingsViewConnectOnlyConnects();
}

// The link goes down just after the last program name came, while the read pauses before it ends:
// the list is not taken as read, and the processor at that address over the next link is asked for
// its own.
void LinkReadsTest::listLostWithItsLinkInTheLastPauseIsReadAgain()
{
    OtherPeer other;
    QVERIFY(other.port != 0);
    startWith(Tcp);
    connectAndLoad();
    sim->bus()->addFault(*SimFault::parse(
        QStringLiteral("hangupafter,cmd=0x%1,nth=%2,ms=50").arg(CMD_READ_PROGRAM_NAME, 0, 16).arg(allPrograms)));
    showSettingsView();
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), allPrograms);
    QTRY_VERIFY_WITH_TIMEOUT(droppedAt >= 0, 5000);
    QVERIFY(!record()->connected);
    QVERIFY(!record()->programListLoaded);

    reopenTcp(other.port);
    connectAndLoad();
    showSettingsView();
    QCOMPARE(other.host.bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), allPrograms);
    QCOMPARE(programsPresent(), OtherPeer::programsPresent());
}

QTEST_MAIN(LinkReadsTest)
#include "tst_linkreads.moc"
