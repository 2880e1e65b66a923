#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "FormEq.h"
#include "FormGain.h"
#include "SimBus.h"
#include "Views.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>

// What the processor reports of its mutes is its state from the moment the report arrives. A
// report that comes while the live settings are read, after the block holding the mutes, is kept
// by the read: the views draw it and the next edit carries it, so nothing undoes the processor's
// own change. Every key that draws a mute draws the report at once, so a click on one changes
// the mute the user sees.
class MuteReportsTest : public QObject, public SimSession
{
    Q_OBJECT

public:
    enum Read { ConnectLoad, RecallReadBack, CopyReadBack };
    Q_ENUM(Read)

private slots:
    void init() { startSim(); }
    void cleanup() { endSession(); }

    void reportDuringALiveReadIsKept_data();
    void reportDuringALiveReadIsKept();
    void everyMuteKeyDrawsAReport_data();
    void everyMuteKeyDrawsAReport();

private:
    // The processor's live mute of the channel, as its own key or another controller sets it.
    void setProcessorMute(int channel, int mute);
    int processorMute(int channel) const;
};

void MuteReportsTest::reportDuringALiveReadIsKept_data()
{
    QTest::addColumn<Read>("read");
    QTest::addColumn<SimSession::Link>("link");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("reported");
    // OUT2 is open in the processor's live settings before each read; the recalled PRESET 01 mutes
    // OUT1, and the report opens it again.
    QTest::newRow("the tool bar's connect, OUT2 muted") << ConnectLoad << Tcp << 5 << 1;
    QTest::newRow("the recall's read-back, OUT1 opened") << RecallReadBack << Tcp << 4 << 0;
    QTest::newRow("the copy's read-back, OUT2 muted") << CopyReadBack << Serial << 5 << 1;
}

// While the read is under way, just after block 3 went out, the channel's mute key is pressed
// on the unit and the processor reports its mutes.
void MuteReportsTest::reportDuringALiveReadIsKept()
{
    QFETCH(Read, read);
    QFETCH(SimSession::Link, link);
    QFETCH(int, channel);
    QFETCH(int, reported);
    storeMutedPreset();
    startWith(link);
    if (read != ConnectLoad) {
        connectAndLoad();
        showSettingsView();
    }
    sim->bus()->addFault(*SimFault::parse(QStringLiteral("panelmute,cmd=0x61,block=3,nth=1,ch=%1").arg(channel)));

    // Where the report came: blocks taken before it, and whether it came at all.
    int blocksTaken = 0;
    int blocksBeforeReport = -1;
    {
        QObject duringTheRead; // ends the watch however this block is left
        connect(comCtrl, &CComCtrl::loadcurprogramdata, &duringTheRead, [&] { ++blocksTaken; });
        connect(comCtrl, &CComCtrl::muterevok, &duringTheRead, [&] { blocksBeforeReport = blocksTaken; });
        switch (read) {
        case ConnectLoad: connectAndLoad(); break;
        case RecallReadBack: runRoad(Recall); break;
        case CopyReadBack: runRoad(ChannelCopy); break;
        }
    }
    QVERIFY2(blocksBeforeReport > 0 && blocksBeforeReport < ProgramImage::blockCount,
             qPrintable(QStringLiteral("report after %1 blocks").arg(blocksBeforeReport)));
    QVERIFY(app->boxes.isEmpty());
    const ProgramImage live = sim->bus()->processor(model, id).liveImage();
    QCOMPARE(int(live.bytes[ImageLayout::level(channel)]), reported);

    // The record holds the processor's settings, the reported mute among them, and the views
    // draw it.
    QVERIFY(record()->connected);
    const QString difference = firstDifference(*record(), live);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (read == ConnectLoad)
        showSettingsView();
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    QCOMPARE(gainViewMute(channel), FormGain::muteStyle(reported));

    // A gain step on the channel carries the reported mute, and the processor keeps it.
    sim->bus()->clearLog();
    formGain->findChild<QPushButton *>(EditorChannels::widgetName(QStringLiteral("btnup"), channel))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!sim->bus()->requestsFor(CMD_GAIN).isEmpty(), 5000);
    for (const SimRequest &gain : sim->bus()->requestsFor(CMD_GAIN))
        QCOMPARE(int(gain.payload().at(1)), reported);
    QCOMPARE(processorMute(channel), reported);
}

void MuteReportsTest::everyMuteKeyDrawsAReport_data()
{
    QTest::addColumn<SimSession::Link>("link");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("overviewKey");
    QTest::addColumn<int>("reported");
    QTest::newRow("IN-A muted by the processor") << Tcp << 0 << QStringLiteral("btninmute1") << 1;
    QTest::newRow("OUT3 opened by the processor") << Serial << 6 << QStringLiteral("btnoutmute_3") << 0;
}

// The PEQ page is in front on the channel when the processor changes its mute and reports it.
// The page's key, and those of the overview and the gain view behind it, draw the report at once;
// the report itself sends nothing and leaves the page's gain and delay where they are. The user's
// click on the page's key then asks for the opposite of what it draws, and the processor does it.
void MuteReportsTest::everyMuteKeyDrawsAReport()
{
    QFETCH(SimSession::Link, link);
    QFETCH(int, channel);
    QFETCH(QString, overviewKey);
    QFETCH(int, reported);
    const int asked = 1 - reported;
    setProcessorMute(channel, asked);
    startWith(link);
    connectAndLoad();
    QVERIFY(record()->connected);

    app->find<QPushButton>(QStringLiteral("pushButton_6"))->click();
    QCOMPARE(frontView(), appState->peqSubWindow);
    formEq->findChild<QPushButton *>(EditorChannels::buttonName(channel))->click();
    auto *pageKey = formEq->findChild<QPushButton *>(QStringLiteral("btngainm"));
    const auto *gainSlider = formEq->findChild<QSlider *>(QStringLiteral("vlSliderGain"));
    const auto *delaySlider = formEq->findChild<QSlider *>(QStringLiteral("sldrdelaymi"));
    QCOMPARE(pageKey->styleSheet(), FormGain::muteStyle(asked));
    const int gainPosition = gainSlider->value();
    const int delayPosition = delaySlider->value();

    sim->bus()->clearLog();
    setProcessorMute(channel, reported);
    QVERIFY(sim->bus()->sendMuteReport(model, id));
    QTRY_COMPARE_WITH_TIMEOUT(pageKey->styleSheet(), FormGain::muteStyle(reported), 5000);
    QCOMPARE(gainViewMute(channel), FormGain::muteStyle(reported));
    const QString overviewSkin = reported ? QStringLiteral("inmuteon.png") : QStringLiteral("inmenudef.png");
    QCOMPARE(app->find<QPushButton>(overviewKey)->styleSheet(),
             QStringLiteral("background-image:url(:/buttons/skin/%1);").arg(overviewSkin));
    QCOMPARE(gainSlider->value(), gainPosition);
    QCOMPARE(delaySlider->value(), delayPosition);
    QCOMPARE(frontView(), appState->peqSubWindow);

    // Everything sent since the report is the click's: the channel's gain frames, carrying the
    // mute asked for.
    pageKey->click();
    QCOMPARE(pageKey->styleSheet(), FormGain::muteStyle(asked));
    QTRY_COMPARE_WITH_TIMEOUT(processorMute(channel), asked, 5000);
    const QList<SimRequest> sent = sim->bus()->requests();
    for (const SimRequest &request : sent) {
        QCOMPARE(int(request.command()), int(CMD_GAIN));
        QCOMPARE(int(request.payload().at(1)), asked);
    }
    QCOMPARE(int(record()->levels[channel].mute), asked);
    QVERIFY(app->boxes.isEmpty());
}

void MuteReportsTest::setProcessorMute(int channel, int mute)
{
    sim->bus()->updateProcessor(model, id, [=](SimProcessor &p) {
        p.liveImage().bytes[ImageLayout::level(channel)] = quint8(mute);
    });
}

int MuteReportsTest::processorMute(int channel) const
{
    return sim->bus()->processor(model, id).liveImage().bytes[ImageLayout::level(channel)];
}

QTEST_MAIN(MuteReportsTest)
#include "tst_mutereports.moc"
