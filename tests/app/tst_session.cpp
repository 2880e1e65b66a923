#include "AppFixture.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FormChTool.h"
#include "FormGain.h"
#include "Frame.h"
#include "FrameSender.h"
#include "LinkControl.h"
#include "MeterCovers.h"
#include "SimBus.h"
#include "SimHost.h"
#include "TimingSender.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

// The main road against the simulated processors over TCP on 127.0.0.1: the start-up reopens the
// last link, a search lists both processors on it, and a connect loads one of them.
class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startupReopensLastTcpLink();
    void searchListsBothProcessors();
    void searchFramesLeaveInOrderAndPace();
    void connectLoadsTheLiveSettings();
    void loadedAndIdleRunsNoTimer();
    void droppedBlockIsRequestedAgain();
    void blockNeverAnsweredLeavesRecordAsItWas();
    void replyFromAnotherProcessorChangesNothing();
    void straySyncSpoilsOnlyItsOwnMoment_data();
    void straySyncSpoilsOnlyItsOwnMoment();
    void muteReportGoesToItsOwnRecord();
    void metersFallWhileTheProcessorStopsAnswering();
    void metersShowOnlyTheChosenProcessorsLevels();
    void metersFollowTheLevelsDuringAGainDrag();
    void unansweredConnectSendsDisconnect();
    void lateConnectReplyIsNotTaken();
    void lateBlocksAfterAFailedLoadChangeNothing();
    void noConnectionDropsTheLink();

private:
    // Find Online over the link, as the menu runs it: notes when each frame left the application
    // and the search requests the simulator received.
    void search();
    // Searches where the processors are not listed yet, so each test can run on its own.
    void listProcessors();
    void selectSlotOf(const QString &label);
    // Chooses the processor and connects it where it is not connected: a connect reads its settings.
    void selectConnected(const QString &label);
    // Takes the selected device offline, so the next connect starts from scratch.
    void disconnectSelected();
    void connectSelected();
    // Chooses the processor, connected, and shows its gain view in an active window, its meters
    // lit by the levels it reports.
    FormGain *showLitMeters(const QString &label, quint8 model, quint8 id, quint8 level);
    // The level the simulated processor reports on every channel from now on.
    void reportLevel(quint8 model, quint8 id, quint8 level);
    DeviceRecord imageRecord(const ProgramImage &image) const;
    // Replies with this command the simulated processors have written since the log was cleared.
    int repliesWritten(quint8 command) const;

    std::unique_ptr<SimHost> sim;
    std::unique_ptr<AppFixture> app;
    quint16 port = 0;
    // The last search: when each frame left the application, in ms, and the requests received.
    QList<qint64> searchSentMs;
    QList<SimRequest> searchFinds;
};

namespace {

constexpr quint8 model48 = 0x48;
constexpr quint8 model26 = 0x26;

SimFault fault(SimFault::Kind kind, int command, int block = -1, int times = -1, int value = 0)
{
    SimFault f;
    f.kind = kind;
    f.command = command;
    f.block = block;
    f.times = times;
    f.value = value;
    return f;
}

} // namespace

void SessionTest::initTestCase()
{
    sim = std::make_unique<SimHost>();
    sim->bus()->addProcessor(model48, 1);
    sim->bus()->addProcessor(model26, 3);
    sim->bus()->updateProcessor(model48, 1, [](SimProcessor &p) { p.liveImage() = distinctiveImage(1); });
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(2); });
    port = sim->listenTcp();
    QVERIFY(port);
    AppFixture::storeTcpAddress(QStringLiteral("127.0.0.1"), port);
    app = std::make_unique<AppFixture>(QStringLiteral("TCP"));
    // The start-up reopens the last link a moment after the window is built.
    QTRY_COMPARE_WITH_TIMEOUT(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Network OK"), 6000);
}

void SessionTest::cleanupTestCase()
{
    app.reset();
    sim.reset();
}

void SessionTest::init()
{
    sim->bus()->clearFaults();
    app->boxes.clear();
}

void SessionTest::search()
{
    sim->bus()->clearLog();
    // The search's progress display is a tool-tip window, which the offscreen platform cannot raise.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    FrameSender *link = comCtrl->frameSender();
    TimingSender timing(link);
    comCtrl->setFrameSender(&timing);
    app->window()->finddevice();
    comCtrl->setFrameSender(link);
    searchSentMs = timing.sentMs;
    searchFinds = sim->bus()->requestsFor(CMD_FIND);
}

void SessionTest::listProcessors()
{
    if (!hasDeviceRecord(model48, 1) || !hasDeviceRecord(model26, 3))
        search();
}

void SessionTest::selectSlotOf(const QString &label)
{
    listProcessors();
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    for (int i = 0; i < FormChTool::slotCount; ++i) {
        if (list->slotButton(i)->text() == label && !list->slotButton(i)->isHidden()) {
            list->slotButton(i)->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no slot shows %1").arg(label)));
}

void SessionTest::selectConnected(const QString &label)
{
    selectSlotOf(label);
    if (!appState->curDevice->connected)
        connectSelected();
}

void SessionTest::disconnectSelected()
{
    if (appState->curDevice->connected) {
        app->window()->connectdevice();
        QTRY_VERIFY_WITH_TIMEOUT(!appState->curDevice->connected, 3000);
    }
}

void SessionTest::connectSelected()
{
    disconnectSelected();
    app->window()->connectdevice();
}

DeviceRecord SessionTest::imageRecord(const ProgramImage &image) const
{
    DeviceRecord record;
    record.programSlots[0] = image;
    record.unpackImage();
    return record;
}

int SessionTest::repliesWritten(quint8 command) const
{
    const QList<SimWrite> writes = sim->bus()->writes();
    return int(std::count_if(writes.begin(), writes.end(), [command](const SimWrite &write) {
        return write.bytes.startsWith(Frame::replySync) && write.bytes.size() > Frame::CommandOffset
            && Frame::command(write.bytes) == command;
    }));
}

void SessionTest::startupReopensLastTcpLink()
{
    QCOMPARE(int(appState->linkType), 2);
    QCOMPARE(int(tcpDialog->linkMode), 2);
    QVERIFY(tcpDialog->tcpLink->isConnected());
    QVERIFY(app->window()->linkControl()->tcpAction()->isChecked());
    QVERIFY(!app->window()->linkControl()->rs232Action()->isChecked());
    // The link threads run from the reopen on, so a connect needs no search first.
    QCOMPARE(int(comCtrl->linkOpen), 1);
    const QSettings settings = AppFixture::settings();
    QCOMPARE(settings.value(QStringLiteral("TCPSETTING/IP")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.value(QStringLiteral("TCPSETTING/PORT")).toInt(), int(port));
}

void SessionTest::searchListsBothProcessors()
{
    search();
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QStringList labels;
    for (int i = 0; i < FormChTool::slotCount; ++i)
        if (!list->slotButton(i)->isHidden())
            labels << list->slotButton(i)->text();
    QCOMPARE(labels, QStringList({"4IN8OUT:01", "2IN6OUT:03"}));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(int(appState->slotFound[i]), 1);
        QCOMPARE(list->slotButton(i)->styleSheet(), QStringLiteral("color: rgb(0, 200, 200);"));
    }
    QVERIFY(hasDeviceRecord(model48, 1));
    QVERIFY(hasDeviceRecord(model26, 3));
    QCOMPARE(deviceList.size(), 2);
    QVERIFY(app->window()->linkControl()->tcpAction()->isChecked());
}

void SessionTest::searchFramesLeaveInOrderAndPace()
{
    if (searchFinds.isEmpty())
        search();
    const QList<SimRequest> &finds = searchFinds;
    QCOMPARE(finds.size(), 96);
    int i = 0;
    for (quint8 model : {quint8(0x48), quint8(0x26), quint8(0x24)}) {
        for (int id = 1; id <= 32; ++id, ++i) {
            QVERIFY(finds[i].valid);
            QCOMPARE(int(finds[i].model()), int(model));
            QCOMPARE(int(finds[i].id()), id);
        }
    }
    // The pacing is the application's: it shows in when the frames left it. Their arrival times
    // also carry the link's and a busy machine's delays, which may join two frames in one read.
    QCOMPARE(searchSentMs.size(), 96);
    QList<qint64> gaps;
    for (int k = 1; k < searchSentMs.size(); ++k)
        gaps << searchSentMs[k] - searchSentMs[k - 1];
    const qint64 span = searchSentMs.last() - searchSentMs.first();
    QVERIFY2(span >= 95 * 98, qPrintable(QStringLiteral("sweep of %1 ms").arg(span)));
    std::sort(gaps.begin(), gaps.end());
    QVERIFY2(gaps.first() >= 30, qPrintable(QStringLiteral("shortest gap %1 ms").arg(gaps.first())));
    const qint64 median = gaps.at(gaps.size() / 2);
    QVERIFY2(median >= 98 && median <= 140, qPrintable(QStringLiteral("median gap %1 ms").arg(median)));
}

void SessionTest::connectLoadsTheLiveSettings()
{
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    QCOMPARE(int(appState->modelCode), int(model26));
    QCOMPARE(int(appState->deviceId), 3);
    sim->bus()->clearLog();
    connectSelected();

    DeviceRecord *record = findDeviceRecord(model26, 3);
    QCOMPARE(appState->curDevice, record);
    QVERIFY(record->connected);
    QCOMPARE(record->dataSource, QStringLiteral("Online Data"));
    const ProgramImage simImage = sim->bus()->processor(model26, 3).liveImage();
    QVERIFY(record->liveImage == simImage);
    QVERIFY(record->programSlots[0] == simImage);
    const QString difference = firstDifference(*record, imageRecord(simImage));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // A record of the other processor is not touched.
    QVERIFY(findDeviceRecord(model48, 1)->dataSource == QStringLiteral("PC Init Data"));

    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    QCOMPARE(int(appState->slotOnline[1]), 1);
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QCOMPARE(list->slotButton(1)->styleSheet(), QStringLiteral("color: rgb(0, 255, 0);"));
    QVERIFY(list->slotButton(1)->isEnabled());
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Online..."));
    QVERIFY(app->find<QPushButton>(QStringLiteral("pushButton"))->isChecked());
    QVERIFY(app->boxes.isEmpty());
}

// Notes the receivers of the timer events the program's own thread gets, but for Qt's pixmap
// cache: the style's drawing fills it, and it sweeps itself every 10 or 30 s until a sweep frees
// nothing, a tick of Qt's own that lands in the watched second now and then.
class TimerEventCounter : public QObject
{
public:
    TimerEventCounter() { qApp->installEventFilter(this); }
    ~TimerEventCounter() override { qApp->removeEventFilter(this); }
    QSet<QString> receivers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && qstrcmp(watched->metaObject()->className(), "QPMCache") != 0) {
            const QObject *owner = watched->parent();
            receivers << QStringLiteral("%1 %2 in %3")
                             .arg(QLatin1String(watched->metaObject()->className()), watched->objectName(),
                                  owner ? QLatin1String(owner->metaObject()->className()) : QLatin1String("-"));
        }
        return false;
    }
};

// A loaded device with the overview in front and nobody at the controls: nothing ticks.
void SessionTest::loadedAndIdleRunsNoTimer()
{
    selectConnected(QStringLiteral("2IN6OUT:03"));
    QVERIFY(appState->curDevice->connected);
    QCOMPARE(app->find<QMdiArea>(QStringLiteral("mdiArea"))->activeSubWindow(), appState->mainSubWindow);
    QTest::qWait(300); // what the load left behind settles
    TimerEventCounter counter;
    QTest::qWait(1000);
    QVERIFY2(counter.receivers.isEmpty(), qPrintable(counter.receivers.values().join(QStringLiteral(", "))));
}

void SessionTest::droppedBlockIsRequestedAgain()
{
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(5); });
    sim->bus()->addFault(fault(SimFault::Drop, CMD_READ_BLOCK, 7, 1));
    sim->bus()->clearLog();
    connectSelected();

    QList<int> blocks;
    for (const SimRequest &request : sim->bus()->requestsFor(CMD_READ_BLOCK))
        blocks << quint8(request.payload().at(1));
    QCOMPARE(blocks.size(), 27);
    QCOMPARE(blocks.last(), 7);
    DeviceRecord *record = findDeviceRecord(model26, 3);
    QVERIFY(record->liveImage == distinctiveImage(5));
    const QString difference = firstDifference(*record, imageRecord(distinctiveImage(5)));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(app->boxes.isEmpty());
}

void SessionTest::blockNeverAnsweredLeavesRecordAsItWas()
{
    // Its settings were read over this link: a reload that fails leaves them, and the connection.
    selectConnected(QStringLiteral("2IN6OUT:03"));
    disconnectSelected();
    DeviceRecord *record = findDeviceRecord(model26, 3);
    const DeviceRecord before = *record;
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(9); });
    sim->bus()->addFault(fault(SimFault::Drop, CMD_READ_BLOCK, 7));
    sim->bus()->clearLog();
    connectSelected();

    QList<int> blocks;
    for (const SimRequest &request : sim->bus()->requestsFor(CMD_READ_BLOCK))
        blocks << quint8(request.payload().at(1));
    QCOMPARE(blocks.size(), 26 + 11);
    QCOMPARE(blocks.mid(26), QList<int>(11, 7));

    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Critical);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Load Data Failed"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("Please Try Again"));
    QVERIFY(record->liveImage == before.liveImage);
    QVERIFY(record->programSlots[0] == before.programSlots[0]);
    QCOMPARE(record->dataSource, before.dataSource);
    const QString difference = firstDifference(*record, before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Online..."));
}

void SessionTest::replyFromAnotherProcessorChangesNothing()
{
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    disconnectSelected();
    DeviceRecord *record = findDeviceRecord(model26, 3);
    const DeviceRecord before = *record;
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(11); });
    // Every block reply comes back under another processor's id.
    sim->bus()->addFault(fault(SimFault::WrongAddress, CMD_READ_BLOCK, -1, -1, 1));
    connectSelected();

    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Load Data Failed"));
    QVERIFY(record->liveImage == before.liveImage);
    const QString difference = firstDifference(*record, before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void SessionTest::straySyncSpoilsOnlyItsOwnMoment_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("hitConnectSucceeds");
    // A frame start claiming 255 payload bytes that never come.
    QTest::newRow("in place of the connect reply") << "straysync,cmd=0x02,nth=1" << false;
    QTest::newRow("just before the connect reply") << "garbage,cmd=0x02,nth=1,bytes=445566260302ff" << true;
}

void SessionTest::straySyncSpoilsOnlyItsOwnMoment()
{
    QFETCH(QString, fault);
    QFETCH(bool, hitConnectSucceeds);
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    disconnectSelected();
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(13); });
    sim->bus()->addFault(*SimFault::parse(fault));
    sim->bus()->clearLog();

    DeviceRecord *record = findDeviceRecord(model26, 3);
    app->window()->connectdevice();
    QCOMPARE(bool(record->connected), hitConnectSucceeds);
    if (!hitConnectSucceeds) {
        // The next connect, on a clean line, succeeds at once.
        app->window()->connectdevice();
        QVERIFY(record->connected);
    }
    QCOMPARE(sim->bus()->requestsFor(CMD_CONNECT).size(), hitConnectSucceeds ? 1 : 2);
    QVERIFY(record->liveImage == distinctiveImage(13));
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Online..."));
    QVERIFY(app->boxes.isEmpty());
}

void SessionTest::muteReportGoesToItsOwnRecord()
{
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    DeviceRecord *current = findDeviceRecord(model26, 3);
    DeviceRecord *other = findDeviceRecord(model48, 1);
    const ChannelLevel currentBefore = current->levels[3];
    sim->bus()->updateProcessor(model48, 1, [](SimProcessor &p) {
        for (int c = 0; c < 12; ++c)
            p.liveImage().bytes[ImageLayout::level(c)] = 1;
    });
    for (ChannelLevel &level : other->levels)
        level.mute = 0;
    QVERIFY(sim->bus()->sendMuteReport(model48, 1));
    QTRY_COMPARE_WITH_TIMEOUT(int(other->levels[11].mute), 1, 3000);
    QCOMPARE(int(current->levels[3].mute), int(currentBefore.mute));
    QCOMPARE(appState->curDevice, current);
}

void SessionTest::reportLevel(quint8 model, quint8 id, quint8 level)
{
    sim->bus()->updateProcessor(model, id, [level](SimProcessor &p) {
        std::array<quint8, SimProcessor::levelCount> levels;
        levels.fill(level);
        p.setLevels(levels);
    });
}

FormGain *SessionTest::showLitMeters(const QString &label, quint8 model, quint8 id, quint8 level)
{
    selectConnected(label);
    if (!appState->curDevice->connected)
        return nullptr;
    reportLevel(model, id, level);
    app->window()->show();
    app->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(app->window()))
        return nullptr;
    app->find<QPushButton>(QStringLiteral("pushButton_2"))->click();
    auto *gain = app->window()->findChild<FormGain *>(); // the views are built when first asked for
    const int covered = level >= 60 ? 0 : (60 - level) * 2;
    if (!gain || !QTest::qWaitFor([&] { return MeterCovers::allAt(gain, covered); }, 5000))
        return nullptr;
    return gain;
}

void SessionTest::cleanup()
{
    // The next test starts from the overview, where no meter polls. The window stays open: the
    // offscreen platform does not make a window it shows again active.
    if (app->window()->isVisible())
        app->find<QPushButton>(QStringLiteral("pushButton"))->click();
}

// The link stays up and the gain view keeps asking for the levels, but the processor no longer
// answers those requests: its meters fall to their floor, and light again once it answers.
void SessionTest::metersFallWhileTheProcessorStopsAnswering()
{
    const FormGain *gain = showLitMeters(QStringLiteral("2IN6OUT:03"), model26, 3, 60);
    QVERIFY(gain);

    sim->bus()->addFault(fault(SimFault::Drop, CMD_READ_LEVELS));
    QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(gain, MeterCovers::floorHeight), 5000);
    const qsizetype asked = sim->bus()->requestsFor(CMD_READ_LEVELS).size();
    QTRY_VERIFY_WITH_TIMEOUT(sim->bus()->requestsFor(CMD_READ_LEVELS).size() > asked, 5000); // still asking

    sim->bus()->clearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(gain, 0), 5000);
}

// Levels belong to the processor that reported them: the one chosen next shows its meters at the
// floor from the moment it is chosen, however slow it is to answer, and then its own levels.
void SessionTest::metersShowOnlyTheChosenProcessorsLevels()
{
    selectConnected(QStringLiteral("4IN8OUT:01"));
    QVERIFY(appState->curDevice->connected);
    reportLevel(model48, 1, 30);
    const FormGain *gain = showLitMeters(QStringLiteral("2IN6OUT:03"), model26, 3, 60);
    QVERIFY(gain);

    // The processor chosen next does not answer yet. What the meters show is read when the views
    // are told of it, before they reload.
    sim->bus()->addFault(fault(SimFault::Drop, CMD_READ_LEVELS));
    int coverWhenChosen = -1;
    const QMetaObject::Connection told = connect(app->window(), &MainWindow::updategainview, this, [&] {
        const int lit = MeterCovers::firstOtherThan(gain, MeterCovers::floorHeight);
        coverWhenChosen = lit < 0 ? MeterCovers::floorHeight : MeterCovers::coverHeight(gain, lit);
    });
    selectSlotOf(QStringLiteral("4IN8OUT:01"));
    disconnect(told);
    QCOMPARE(coverWhenChosen, MeterCovers::floorHeight);
    QVERIFY(MeterCovers::allAt(gain, MeterCovers::floorHeight));

    sim->bus()->clearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(MeterCovers::allAt(gain, 60), 5000); // its own level, 30
}

// A continuous drag of a gain slider sends a gain on every throttle tick; the level requests go on
// between them, so the meters follow the processor's levels during the drag. The drag is counted in
// the gains the processor saw, not in time: a busy machine only makes it last longer. How long the
// meters wait for a request is a figure of bench/gaindrag.
void SessionTest::metersFollowTheLevelsDuringAGainDrag()
{
    const FormGain *gain = showLitMeters(QStringLiteral("2IN6OUT:03"), model26, 3, 60);
    QVERIFY(gain);
    auto *slider = gain->findChild<QSlider *>(QStringLiteral("vlSliderGain_5"));
    slider->setFocus();
    QVERIFY(slider->hasFocus());
    sim->bus()->clearLog();
    const auto gainsSeen = [&] { return sim->bus()->requestsFor(CMD_GAIN).size(); };
    int position = 0;
    // A step every 8 ms until done() holds; the limit only shows that nothing hung.
    const auto dragUntil = [&](const std::function<bool()> &done) {
        const QDeadlineTimer limit(30000);
        while (!done() && !limit.hasExpired()) {
            slider->setValue(position);
            position = (position + 1) % 521;
            QTest::qWait(8);
        }
        return done();
    };

    QElapsedTimer drag;
    drag.start();
    // The processor reports silence after 30 gains; the drag goes on for 30 more.
    const bool litBeforeTheSilence = dragUntil([&] { return gainsSeen() >= 30 && MeterCovers::allAt(gain, 0); });
    reportLevel(model26, 3, 0);
    const bool fellDuringTheDrag =
        dragUntil([&] { return gainsSeen() >= 60 && MeterCovers::allAt(gain, MeterCovers::floorHeight); });
    const qint64 dragMs = drag.elapsed();

    // The gains the processor saw in a row, without a level request between them. One link
    // carries them all, so they arrive in the order they were sent.
    int gainsInARow = 0;
    int mostGainsInARow = 0;
    int levelRequests = 0;
    for (const SimRequest &request : sim->bus()->requests()) {
        if (request.command() == CMD_READ_LEVELS) {
            ++levelRequests;
            gainsInARow = 0;
        } else if (request.command() == CMD_GAIN) {
            mostGainsInARow = qMax(mostGainsInARow, ++gainsInARow);
        }
    }
    const int gains = int(gainsSeen());
    qInfo("the processor saw %d level requests and %d gains in %lld ms, at most %d gains in a row", levelRequests,
          gains, dragMs, mostGainsInARow);

    // Two or three gains fit in a meter period: the requests go on between them from the start of
    // the drag to its end.
    QVERIFY2(mostGainsInARow <= 4,
             qPrintable(QStringLiteral("%1 gains in a row without a level request").arg(mostGainsInARow)));
    QVERIFY(litBeforeTheSilence);
    QVERIFY(fellDuringTheDrag);
    // The gains keep their throttle: one a tick at the most (a coarse timer may come 10 % early).
    QVERIFY2(gains <= 1 + dragMs / 45, qPrintable(QStringLiteral("%1 gains in %2 ms").arg(gains).arg(dragMs)));
}

void SessionTest::unansweredConnectSendsDisconnect()
{
    selectSlotOf(QStringLiteral("4IN8OUT:01"));
    disconnectSelected();
    sim->bus()->addFault(fault(SimFault::Drop, CMD_CONNECT));
    sim->bus()->clearLog();
    QElapsedTimer timer;
    timer.start();
    connectSelected();
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed >= 1100 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    QVERIFY(sim->bus()->waitForRequests(2, 2000));
    const QList<SimRequest> log = sim->bus()->requests();
    QCOMPARE(int(log.first().command()), int(CMD_CONNECT));
    QCOMPARE(int(log.last().command()), int(CMD_DISCONNECT));
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 0);
    QCOMPARE(int(appState->slotOnline[0]), 0);
    QVERIFY(!appState->curDevice->connected);
    QVERIFY(app->boxes.isEmpty());
}

void SessionTest::lateConnectReplyIsNotTaken()
{
    selectSlotOf(QStringLiteral("4IN8OUT:01"));
    disconnectSelected();
    // The answer comes after the connect gave up, and the disconnect sent then goes unanswered.
    sim->bus()->addFault(fault(SimFault::Delay, CMD_CONNECT, -1, 1, 1600));
    sim->bus()->addFault(fault(SimFault::Drop, CMD_DISCONNECT));
    sim->bus()->clearLog();
    connectSelected();
    QTRY_COMPARE_WITH_TIMEOUT(repliesWritten(CMD_CONNECT), 1, 3000);
    QTest::qWait(300);

    QVERIFY(!findDeviceRecord(model48, 1)->connected);
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Disconnect"));
    QCOMPARE(int(appState->slotOnline[0]), 0);
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 0);
    QVERIFY(app->boxes.isEmpty());

    // The next connect is answered in time and goes through.
    sim->bus()->clearFaults();
    connectSelected();
    QVERIFY(findDeviceRecord(model48, 1)->connected);
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Online..."));
}

void SessionTest::lateBlocksAfterAFailedLoadChangeNothing()
{
    selectSlotOf(QStringLiteral("2IN6OUT:03"));
    disconnectSelected();
    DeviceRecord *record = findDeviceRecord(model26, 3);
    const DeviceRecord before = *record;
    sim->bus()->updateProcessor(model26, 3, [](SimProcessor &p) { p.liveImage() = distinctiveImage(13); });
    // Block 7, and every reply queued behind it, comes long after the load gave up.
    sim->bus()->addFault(fault(SimFault::Delay, CMD_READ_BLOCK, 7, 1, 7000));
    sim->bus()->clearLog();
    connectSelected();
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Load Data Failed"));
    QVERIFY(record->liveImage == before.liveImage);

    const int requested = int(sim->bus()->requestsFor(CMD_READ_BLOCK).size());
    QTRY_COMPARE_WITH_TIMEOUT(repliesWritten(CMD_READ_BLOCK), requested, 5000);
    QTest::qWait(300);
    QVERIFY(record->liveImage == before.liveImage);
    const QString difference = firstDifference(*record, before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(app->boxes.size(), 1);
}

void SessionTest::noConnectionDropsTheLink()
{
    listProcessors();
    app->window()->linkControl()->noConnectionAction()->trigger();
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("DisConnect"));
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].title, QStringLiteral("DisConnect"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("DisConnect"));
    QTRY_VERIFY_WITH_TIMEOUT(!tcpDialog->tcpLink->isConnected(), 2000);
    QCOMPARE(int(comCtrl->linkOpen), 0);
    // No processor can be reached now: none is shown as found, online or connected.
    for (int i = 0; i < FormChTool::slotCount; ++i) {
        QCOMPARE(int(appState->slotFound[i]), 0);
        QCOMPARE(int(appState->slotOnline[i]), 0);
    }
    for (int i = 0; i < deviceList.size(); ++i)
        QCOMPARE(int(deviceList.at(i)->connected), 0);
    // The slots stay; only their marks go.
    QVERIFY(!app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(0)->isHidden());

    // A search now finds the socket down.
    app->window()->finddevice();
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("Can't Find"));
    QVERIFY(!app->window()->linkControl()->tcpAction()->isChecked());
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
