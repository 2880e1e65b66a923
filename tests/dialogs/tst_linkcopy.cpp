// The channel link and channel copy dialogs against a simulated processor of each model: the
// frames on the wire, the destination rule within the model's channels, the failures, and the
// read-back of the live settings that follows an acknowledged change.

#include "ChannelGroups.h"
#include "Commands.h"
#include "DialogCopy.h"
#include "DialogLink.h"
#include "DialogTestSupport.h"
#include "FormSetView.h"
#include "Frame.h"
#include "TimingSender.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Returns either dialog through the shared ChannelChangeDialog base, so one test body can drive
// link or copy through the same click and signal.
std::unique_ptr<ChannelChangeDialog> channelChangeDialog(bool link)
{
    if (link)
        return std::make_unique<DialogLink>();
    return std::make_unique<DialogCopy>();
}

} // namespace

// Drives the link and copy dialogs against a simulated processor. Each test creates a fixture for
// one model through start and may set the fixture's device record. It then clicks the dialog's
// radios and buttons and checks several results: the requests the simulated bus recorded, the
// message boxes raised, how many times updataallviews fired, and the record after the read-back.
// cleanup runs after every test and deletes the fixture, so no simulator state carries from one
// test to the next.
class TestLinkCopy : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void linkShowsTheRecordsGroups_data();
    void linkShowsTheRecordsGroups();
    void linkSendsTheMasksAndReadsBack_data();
    void linkSendsTheMasksAndReadsBack();
    void copyDestinationsStayWithinTheModel_data();
    void copyDestinationsStayWithinTheModel();
    void copySendsTheChannelsAndReadsBack_data();
    void copySendsTheChannelsAndReadsBack();
    void changeNeedsAConnection_data();
    void changeNeedsAConnection();
    void copyNeverAcknowledged();
    void changeAcknowledgedOnALaterTry_data();
    void changeAcknowledgedOnALaterTry();
    void readBackMissingABlockChangesNothing();
    void readBackPacing_data();
    void readBackPacing();
    void settingsViewOpensBoth();

private:
    // Tests that need the simulator call this first; the fixture it creates lives until cleanup
    // deletes it.
    void start(quint8 model)
    {
        m_fixture = new SimLinkFixture(model, 1);
    }

    // Null between tests and in tests that never call start; deleting null in cleanup is harmless.
    SimLinkFixture *m_fixture = nullptr;
};

void TestLinkCopy::cleanup()
{
    // Checked while the fixture still exists, so any test that ends with its operation display
    // still present fails here.
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_fixture;
    m_fixture = nullptr;
}

void TestLinkCopy::linkShowsTheRecordsGroups_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    // Each row is named by its model byte. checked lists the radios the record's masks must
    // select, hidden lists the widgets outside the model's channels, and shown lists the widgets
    // inside them.
    QTest::newRow("0x48") << 0x48 << QStringList{"rblinka1", "rblinkb2", "rblinkc2", "rblinkd4", "rblinko22", "rblinko52"}
                          << QStringList{} << QStringList{"rblinkd4", "rblinko88", "label_43", "label_37"};
    // With two inputs and six outputs, radios for a third input and a seventh output are among
    // those that must be hidden.
    QTest::newRow("0x26") << 0x26 << QStringList{"rblinka1", "rblinkb2", "rblinko22", "rblinko52"}
                          << QStringList{"rblinkc3", "rblinkd1", "rblinka3", "label_24", "label_28", "rblinko71",
                                         "rblinko17", "label_36", "label_42", "label_43"}
                          << QStringList{"rblinkb2", "rblinko66", "label_45", "label_35"};
    QTest::newRow("0x24") << 0x24 << QStringList{"rblinka1", "rblinkb2", "rblinko22", "rblinko11"}
                          << QStringList{"rblinkc3", "rblinkd4", "label_25", "label_29", "rblinko51", "rblinko15",
                                         "label_34", "label_44", "label_45"}
                          << QStringList{"rblinko44", "rblinko41", "label_39", "label_33"};
}

void TestLinkCopy::linkShowsTheRecordsGroups()
{
    QFETCH(int, model);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    start(quint8(model));
    // IN-B with IN-C, OUT2 with OUT5; the rest alone.
    const quint8 masks[12] = {1, 6, 6, 8, 1, 0x12, 4, 8, 0x12, 32, 64, 128};
    // The masks are placed in the simulated record before the dialog exists; showLinks is expected
    // to check the radios from them.
    std::copy(std::begin(masks), std::end(masks), m_fixture->current().linkMask);

    DialogLink dialog;
    // The dialog is shown first, because on a hidden dialog every child reports isVisible false
    // and the hidden and shown lists could not be told apart.
    dialog.show();
    dialog.showLinks(quint8(model));
    for (const QString &name : checked)
        QVERIFY2(child<QRadioButton>(&dialog, name)->isChecked(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!child<QWidget>(&dialog, name)->isVisible(), qPrintable(name));
    for (const QString &name : shown)
        QVERIFY2(child<QWidget>(&dialog, name)->isVisible(), qPrintable(name));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Link"));
}

void TestLinkCopy::linkSendsTheMasksAndReadsBack_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QByteArray>("masks");
    // The masks of an untouched grid after the record was zeroed: every channel alone in its own
    // group.
    const QByteArray diagonal = QByteArray::fromHex("010204080102040810204080");
    QTest::newRow("0x48 untouched") << 0x48 << QStringList{} << diagonal;
    // Clicking OUT5's radio in the second row joins it to OUT2, so the second and fifth output
    // masks become 0x12.
    QTest::newRow("0x48 OUT5 beside OUT2") << 0x48 << QStringList{"rblinko52"}
                                           << QByteArray::fromHex("010204080112040812204080");
    // IN-B joins IN-A in Link1, giving both mask 3, and OUT3 joins OUT1, giving both mask 5.
    QTest::newRow("0x26 IN-B and OUT3 into Link1") << 0x26 << QStringList{"rblinkb1", "rblinko31"}
                                                   << QByteArray::fromHex("030304080502050810204080");
    // The hidden channels go out too, as the grid holds them.
    QTest::newRow("0x24 OUT1..OUT4 in Link4") << 0x24 << QStringList{"rblinko14", "rblinko24", "rblinko34"}
                                              << QByteArray::fromHex("01020408" "0f0f0f0f10204080");
}

void TestLinkCopy::linkSendsTheMasksAndReadsBack()
{
    QFETCH(int, model);
    QFETCH(QStringList, clicks);
    QFETCH(QByteArray, masks);
    start(quint8(model));
    // All record masks are zeroed, so the final comparison can pass only through the read-back.
    std::fill(std::begin(m_fixture->current().linkMask), std::end(m_fixture->current().linkMask), quint8(0));
    DialogLink dialog;
    dialog.showLinks(quint8(model));
    QSignalSpy reloads(&dialog, &DialogLink::updataallviews);
    for (const QString &name : clicks)
        click(&dialog, name);

    // pushButton_2 is the Set Link button, as changeNeedsAConnection_data names it.
    click(&dialog, QStringLiteral("pushButton_2"));

    const QList<SimRequest> sent = m_fixture->bus()->requestsFor(CMD_LINK);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().bytes, expectedFrame(quint8(model), 1, CMD_LINK, masks));
    // An acknowledged link is followed by 26 block reads.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    QVERIFY(m_fixture->boxes.isEmpty());
    // The signal fires once, after the read-back has finished.
    QCOMPARE(reloads.size(), 1);
    // The record has the masks only through the read-back of the processor's settings.
    const DeviceRecord &record = m_fixture->current();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.linkMask), 12), masks);
    QCOMPARE(record.dataSource, QStringLiteral("Online Data"));
}

void TestLinkCopy::copyDestinationsStayWithinTheModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("disabled");
    // source is the radio clicked, destination the radio expected to be checked afterwards, and
    // disabled the destination radio matching the source, which must not be selectable.
    QTest::newRow("0x48 IN-D wraps") << 0x48 << "rbcopyd" << "rbcopya1" << "rbcopyd1";
    QTest::newRow("0x48 IN-B") << 0x48 << "rbcopyb" << "rbcopyc1" << "rbcopyb1";
    QTest::newRow("0x48 OUT8 wraps") << 0x48 << "rbcopyout8" << "rbcopyout11" << "rbcopyout81";
    QTest::newRow("0x26 IN-B wraps") << 0x26 << "rbcopyb" << "rbcopya1" << "rbcopyb1";
    QTest::newRow("0x26 OUT6 wraps") << 0x26 << "rbcopyout6" << "rbcopyout11" << "rbcopyout61";
    QTest::newRow("0x26 OUT5") << 0x26 << "rbcopyout5" << "rbcopyout61" << "rbcopyout51";
    QTest::newRow("0x24 IN-B wraps") << 0x24 << "rbcopyb" << "rbcopya1" << "rbcopyb1";
    QTest::newRow("0x24 OUT4 wraps") << 0x24 << "rbcopyout4" << "rbcopyout11" << "rbcopyout41";
}

void TestLinkCopy::copyDestinationsStayWithinTheModel()
{
    QFETCH(int, model);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, disabled);
    // This fixture replaces start, so m_fixture stays null and cleanup only deletes null.
    SetViewFixture world(quint8(model), 1);
    DialogCopy dialog;
    dialog.show();
    dialog.setModelChannels(quint8(model));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Copy"));
    // Fresh: IN-A onto IN-B, OUT1 onto OUT2, never a channel onto itself.
    QVERIFY(child<QRadioButton>(&dialog, "rbcopya")->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, "rbcopyb1")->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, "rbcopyout21")->isChecked());
    QVERIFY(!child<QRadioButton>(&dialog, "rbcopya1")->isEnabled());
    QVERIFY(!child<QRadioButton>(&dialog, "rbcopyout11")->isEnabled());

    // After the click, the destination radio is expected to follow nextCopyDestination within the
    // model's visible channels.
    click(&dialog, source);

    QRadioButton *offered = child<QRadioButton>(&dialog, destination);
    QVERIFY(offered->isChecked());
    QVERIFY(offered->isVisible());
    QVERIFY(!child<QRadioButton>(&dialog, disabled)->isEnabled());
    const ModelChannels shown = modelChannels(quint8(model));
    // Hidden exactly when the model lacks that channel: for 0x26, outputs is 6, so rbcopyout7 is
    // hidden and rbcopyout51 is visible.
    QCOMPARE(child<QRadioButton>(&dialog, "rbcopyc1")->isVisible(), shown.inputs > 2);
    QCOMPARE(child<QRadioButton>(&dialog, "rbcopyout7")->isVisible(), shown.outputs > 6);
    QCOMPARE(child<QRadioButton>(&dialog, "rbcopyout51")->isVisible(), shown.outputs > 4);
}

void TestLinkCopy::copySendsTheChannelsAndReadsBack_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination"); // empty: the one offered
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("payload");
    // The payload is the source byte, then the destination byte; inputs count from 0 and outputs
    // from 0x10, so OUT3 onto OUT6 is 0x12, 0x15.
    QTest::newRow("0x48 OUT3 onto OUT6") << 0x48 << "rbcopyout3" << "rbcopyout61" << "inputcopy_2" << QByteArray("\x12\x15", 2);
    QTest::newRow("0x48 IN-B onto IN-A") << 0x48 << "rbcopyb" << "rbcopya1" << "inputcopy" << QByteArray("\x01\x00", 2);
    // An empty destination keeps the radio the dialog offers after the source click, here OUT1 for
    // the last output.
    QTest::newRow("0x48 OUT8 offered OUT1") << 0x48 << "rbcopyout8" << "" << "inputcopy_2" << QByteArray("\x17\x10", 2);
    QTest::newRow("0x26 OUT6 offered OUT1") << 0x26 << "rbcopyout6" << "" << "inputcopy_2" << QByteArray("\x15\x10", 2);
    QTest::newRow("0x26 IN-B offered IN-A") << 0x26 << "rbcopyb" << "" << "inputcopy" << QByteArray("\x01\x00", 2);
    QTest::newRow("0x24 OUT4 offered OUT1") << 0x24 << "rbcopyout4" << "" << "inputcopy_2" << QByteArray("\x13\x10", 2);
    QTest::newRow("0x24 IN-A offered IN-B") << 0x24 << "rbcopya" << "" << "inputcopy" << QByteArray("\x00\x01", 2);
}

void TestLinkCopy::copySendsTheChannelsAndReadsBack()
{
    QFETCH(int, model);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, button);
    QFETCH(QByteArray, payload);
    start(quint8(model));
    // A gain only the source has, so the read-back shows the copy arrived.
    const int sourceChannel = payload.at(0) >= 0x10 ? 4 + payload.at(0) - 0x10 : payload.at(0);
    const int targetChannel = payload.at(1) >= 0x10 ? 4 + payload.at(1) - 0x10 : payload.at(1);
    m_fixture->current().levels[sourceChannel].gain = 123;
    // The test waits up to two seconds for the one request this causes, before the dialog exists.
    sendGain(sourceChannel);
    m_fixture->bus()->waitForRequests(1, 2000);

    DialogCopy dialog;
    dialog.setModelChannels(quint8(model));
    QSignalSpy reloads(&dialog, &DialogCopy::updataallviews);
    // Cleared after the request has gone out, so the target's gain can reach 123 only through the
    // copy and the read-back.
    m_fixture->current().levels[sourceChannel].gain = 0; // only the read-back may bring it
    click(&dialog, source);
    if (!destination.isEmpty())
        click(&dialog, destination);

    click(&dialog, button);

    const QList<SimRequest> sent = m_fixture->bus()->requestsFor(CMD_COPY_CHANNEL);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().bytes, expectedFrame(quint8(model), 1, CMD_COPY_CHANNEL, payload));
    QVERIFY(m_fixture->boxes.isEmpty());
    QCOMPARE(reloads.size(), 1);
    QCOMPARE(m_fixture->current().levels[targetChannel].gain, 123);
}

void TestLinkCopy::changeNeedsAConnection_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("button");
    QTest::newRow("Input Copy") << false << "inputcopy";
    QTest::newRow("Output Copy") << false << "inputcopy_2";
    QTest::newRow("Set Link") << true << "pushButton_2";
}

// A dialog left open after its connection ended answers at once, and sends nothing.
void TestLinkCopy::changeNeedsAConnection()
{
    QFETCH(bool, link);
    QFETCH(QString, button);
    start(0x48);
    // The record says not connected while the fixture still exists, as it would for a dialog left
    // open after a disconnect.
    m_fixture->current().connected = 0;
    const std::unique_ptr<ChannelChangeDialog> dialog = channelChangeDialog(link);

    click(dialog.get(), button);

    // The copy buttons and the link button all raise this same title.
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Can't Copy Data")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Connect First"));
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Critical);
    // A short wait gives any late request time to reach the bus before the zero count is checked.
    QTest::qWait(200); // room for a request that should not be on its way
    QCOMPARE(m_fixture->bus()->requestCount(), 0);
}

void TestLinkCopy::copyNeverAcknowledged()
{
    start(0x48);
    // With this fault the copy request is never acknowledged; the count of four below means one
    // first try and three more.
    m_fixture->bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x55")));
    DialogCopy dialog;
    dialog.setModelChannels(0x48);
    QSignalSpy reloads(&dialog, &DialogCopy::updataallviews);

    click(&dialog, QStringLiteral("inputcopy"));

    QCOMPARE(m_fixture->bus()->requestsFor(CMD_COPY_CHANNEL).size(), 4);
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Copy Data Failed")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("please try again"));
    // With no acknowledgement, no read-back begins.
    QVERIFY(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).isEmpty());
    QCOMPARE(reloads.size(), 0);
    // The processor may have copied all the same: the record's settings are in doubt, and the
    // connection ends.
    QVERIFY(!m_fixture->current().connected);
    // The disconnect is polled for up to five seconds instead of being checked at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->bus()->requestsFor(CMD_DISCONNECT).size(), 1, 5000);
}

void TestLinkCopy::changeAcknowledgedOnALaterTry_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("link") << true;
    QTest::newRow("copy") << false;
}

// The request goes out again until the processor acknowledges it, though the first one already put
// the record's settings in doubt; the read-back then makes them the processor's again.
void TestLinkCopy::changeAcknowledgedOnALaterTry()
{
    QFETCH(bool, link);
    start(0x48);
    const quint8 command = link ? CMD_LINK : CMD_COPY_CHANNEL;
    // The fault text builds the command in hex and drops two replies, so the third try gets
    // through.
    m_fixture->bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x%1,times=2").arg(command, 0, 16)));
    const std::unique_ptr<ChannelChangeDialog> dialog = channelChangeDialog(link);
    QSignalSpy reloads(dialog.get(), &ChannelChangeDialog::updataallviews);

    click(dialog.get(), link ? QStringLiteral("pushButton_2") : QStringLiteral("inputcopy"));

    QCOMPARE(m_fixture->bus()->requestsFor(command).size(), 3);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    QVERIFY(m_fixture->boxes.isEmpty());
    QCOMPARE(reloads.size(), 1);
    QVERIFY(m_fixture->current().connected);
    // After the read-back, the record again holds the processor's values, even though earlier
    // tries had put them in doubt.
    QVERIFY(m_fixture->current().holdsProcessorValues());
}

void TestLinkCopy::readBackMissingABlockChangesNothing()
{
    start(0x48);
    // Replies for block 7 are dropped on every try.
    m_fixture->bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x61,block=7")));
    std::fill(std::begin(m_fixture->current().linkMask), std::end(m_fixture->current().linkMask), quint8(0));
    const ProgramImage before = m_fixture->current().programSlots[0];
    DialogLink dialog;
    dialog.showLinks(0x48);
    QSignalSpy reloads(&dialog, &DialogLink::updataallviews);
    click(&dialog, QStringLiteral("rblinkb1"));

    click(&dialog, QStringLiteral("pushButton_2"));

    QCOMPARE(m_fixture->bus()->requestsFor(CMD_LINK).size(), 1);
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Load Data Failed")});
    QCOMPARE(reloads.size(), 0);
    // The read stopped at the missing block: nothing was unpacked or copied onward.
    QCOMPARE(m_fixture->current().linkMask[0], quint8(0));
    QVERIFY(m_fixture->current().programSlots[0].bytes == before.bytes);
    // Blocks 0 to 6 are read once each, then block 7 is tried three times before the read stops.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).size(), 7 + 3);
    // The processor holds the new links, the record does not: the connection ends.
    QVERIFY(!m_fixture->current().connected);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->bus()->requestsFor(CMD_DISCONNECT).size(), 1, 5000);

    // The dialog stays open; Set Link again has nobody to ask.
    click(&dialog, QStringLiteral("pushButton_2"));
    QCOMPARE(m_fixture->boxTitles(),
             (QStringList{QStringLiteral("Load Data Failed"), QStringLiteral("Can't Copy Data")}));
    QCOMPARE(m_fixture->boxes.last().text, QStringLiteral("Please Connect First"));
    // Still one link request: the second click is refused before anything is sent.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_LINK).size(), 1);
}

void TestLinkCopy::readBackPacing_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<int>("lostReplies"); // replies to block 3 that never come; -1: all of them
    QTest::addColumn<int>("pauseMs");     // after each block request, before its try is timed
    QTest::addColumn<int>("tryMs");
    QTest::addColumn<QList<int>>("progress");

    // The acknowledgement's try, then 30 + 2b (link) or 20 + 2b (copy) for block b, then 80, 90, done.
    const auto values = [](QList<int> start, int first, int lastBlock, QList<int> end) {
        // For example, values({1, 24}, 30, 25, {90, 100}) gives 1, 24, 30, 32 and so on up to 80,
        // then 90 and 100.
        for (int b = 0; b <= lastBlock; ++b)
            start << first + 2 * b;
        return start + end;
    };
    // One lost reply to block 3 adds a retry but no extra progress value, so every block 0 to 25
    // appears once.
    QTest::newRow("link, block 3 asked twice") << true << 1 << 120 << 4000 << values({1, 24}, 30, 25, {90, 100});
    QTest::newRow("copy, block 3 asked twice") << false << 1 << 150 << 2000 << values({0, 16}, 20, 25, {80, 90, 100});
    // A block that never comes stops the read. The copy shows each block's value after every
    // try, the last failed one included; the link only once a block arrived.
    QTest::newRow("link, block 3 lost") << true << -1 << 120 << 4000 << values({1, 24}, 30, 2, {100});
    // With block 3 lost, the copy shows 0, 16, 20, 22, 24, 26, 100, and the link shows 1, 24, 30,
    // 32, 34, 100.
    QTest::newRow("copy, block 3 lost") << false << -1 << 150 << 2000 << values({0, 16}, 20, 3, {100});
}

void TestLinkCopy::readBackPacing()
{
    QFETCH(bool, link);
    QFETCH(int, lostReplies);
    QFETCH(int, pauseMs);
    QFETCH(int, tryMs);
    QFETCH(QList<int>, progress);
    start(0x48);
    m_fixture->bus()->addFault(
        *SimFault::parse(QStringLiteral("drop,cmd=0x61,block=3,times=%1").arg(lostReplies)));

    FrameSender *const wire = comCtrl->frameSender();
    // The timing sender stands between the controller and the wire and keeps every frame with its
    // send time; the scope guard puts the wire sender back however the test ends.
    TimingSender timing(wire);
    comCtrl->setFrameSender(&timing);
    const auto sendDirectly = qScopeGuard([wire] { comCtrl->setFrameSender(wire); });

    // The list of top-level widgets before the dialog exists, so that only progress dialogs
    // created with it are watched.
    const QWidgetList before = QApplication::topLevelWidgets();
    std::unique_ptr<QDialog> dialog;
    if (link)
        dialog = std::make_unique<DialogLink>();
    else
        dialog = std::make_unique<DialogCopy>();
    QList<int> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog *>(widget) && !before.contains(widget))
            connect(widget->findChild<QProgressBar *>(), &QProgressBar::valueChanged, this,
                    [&shown](int value) { shown << value; });
    }

    click(dialog.get(), link ? QStringLiteral("pushButton_2") : QStringLiteral("inputcopy"));

    QCOMPARE(shown, progress);
    // The block reads as they left the application: when, and which block.
    QList<qint64> readMs;
    QList<int> blocks;
    QList<qint64> blockThree;
    for (int i = 0; i < timing.frames.size(); ++i) {
        if (Frame::command(timing.frames[i]) != CMD_READ_BLOCK)
            continue;
        readMs << timing.sentMs[i];
        // Byte 1 of a block read's payload is the block number.
        blocks << quint8(Frame::payload(timing.frames[i]).at(1));
        if (blocks.last() == 3)
            blockThree << timing.sentMs[i];
    }
    if (lostReplies < 0) {
        QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Load Data Failed")});
        // Three tries at block 3, and no request for any later block.
        QCOMPARE(blockThree.size(), 3);
        QCOMPARE(blocks.last(), 3); // nothing asked after it
    } else {
        QVERIFY(m_fixture->boxes.isEmpty());
        QCOMPARE(blockThree.size(), 2);
        // 26 blocks plus the one repeated request for block 3.
        QCOMPARE(blocks.size(), 27);
    }
    // A try lasts the pause, the whole timeout and at most one poll of 150 ms; a few ms less where
    // two clocks round apart. Above, a busy machine may hold the application back a while: the
    // bound leaves room for that, but not for another dialog's timeout.
    const qint64 retry = blockThree.at(1) - blockThree.at(0);
    // For the link row, 120 + 4000 gives a lower bound of 4115 ms and an upper bound under 5270
    // ms.
    QVERIFY2(retry >= pauseMs + tryMs - 5 && retry < pauseMs + tryMs + 150 + 1000,
             qPrintable(QString::number(retry)));
    // A block answered at once is followed by the next after the pause.
    const qint64 next = readMs.at(1) - readMs.at(0);
    // Blocks 0 and 1 are both answered at once, so their gap is at least the pause.
    QVERIFY2(next >= pauseMs - 5, qPrintable(QString::number(next)));
}

void TestLinkCopy::settingsViewOpensBoth()
{
    // A 0x26 fixture, so both dialogs opened from the view must hide a seventh output.
    start(0x26);
    FormSetView view;
    view.refreshdata();
    QSignalSpy reloads(&view, &FormSetView::updataallviews);

    // The handler drives the modal dialog that the following button click opens; the count checked
    // after the click shows it ran within that call.
    whenModalOpens([](QWidget *dialog) {
        QVERIFY(qobject_cast<DialogLink *>(dialog));
        QVERIFY(!child<QWidget>(dialog, "rblinko71")->isVisible());
        click(dialog, QStringLiteral("pushButton_2"));
    });
    child<QPushButton>(&view, "pushButton_21")->click();
    QCOMPARE(reloads.size(), 1); // relayed from the dialog

    whenModalOpens([](QWidget *dialog) {
        QVERIFY(qobject_cast<DialogCopy *>(dialog));
        QVERIFY(!child<QWidget>(dialog, "rbcopyout7")->isVisible());
        click(dialog, QStringLiteral("rbcopyout6"));
        click(dialog, QStringLiteral("inputcopy_2"));
    });
    child<QPushButton>(&view, "pushButton1")->click();
    QCOMPARE(reloads.size(), 2);
    // OUT6 onto the offered OUT1 gives 0x15, 0x10, the same payload as the 0x26 row of the copy
    // data.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_COPY_CHANNEL).first().payload(), QByteArray("\x15\x10", 2));
    // Dialogs of one run are gone with it.
    QVERIFY(view.findChildren<QDialog *>().isEmpty());
}

QTEST_MAIN(TestLinkCopy)
#include "tst_linkcopy.moc"
