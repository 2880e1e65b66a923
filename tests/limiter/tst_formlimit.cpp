/*
 * Drives the limiter editor through its widgets and checks three things: the values written into
 * the device record, the frames that reach the recording sender, and the display copies kept in
 * AppState. Before each test, init builds a fresh LimitFixture, loads the record into the controls
 * and clears the recorded frames. Sending is observed only by stepping the throttle by hand with
 * tick() or drain(). Channel indexes 0..3 are IN-A..IN-D and 4..11 are OUT1..OUT8. As the expected
 * lists pair them, inputs go out under their index and outputs under 0x10 plus their output number
 * minus one, e.g. OUT5 (index 8) as 0x14.
 */
#include "LimitFixture.h"
#include "Commands.h"
#include "EditorChannels.h"
#include "LimiterScale.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

// Editing the limiter: what each control writes into the record, what reaches the wire and when,
// linked channels, typed values and keys.
class TestFormLimit : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and released by cleanup around every test, so no record, link or pending
    // change carries from one test to the next.
    LimitFixture f;

    // The view shown and active, so the keyboard focus is real.
    void activate()
    {
        f.view->show();
        // Key clicks and focus changes only act as they would for a user once the window is really
        // active; qWaitForWindowActive fails the test if that never happens.
        QApplication::setActiveWindow(f.view);
        QVERIFY(QTest::qWaitForWindowActive(f.view));
    }

    // Sets only the inputs' link flag and gives each listed channel the same mask, e.g.
    // linkInputs(0x03, {0, 1}) ties IN-A to IN-B while the outputs stay unlinked.
    void linkInputs(quint8 mask, std::initializer_list<int> channels)
    {
        f.state->inputsLinked = 1;
        for (int ch : channels)
            f.record->linkMask[ch] = mask;
    }

private slots:
    void init()
    {
        f.setUp();
        // Loads the fixture's record into every control before the test touches anything.
        f.view->updatelimitview(0);
        // Whatever the load produced is discarded, so each test counts only the frames it causes
        // itself.
        f.sender().frames.clear();
    }
    void cleanup() { f.tearDown(); }

    // One step on OUT1's attack: the whole setting of OUT1, at the fifth tick.
    void stepSendsChannelFrameByteForByte()
    {
        // The fixture starts every channel at attack 10, so one up step gives 11 on record index
        // 4; the step also selects that channel.
        f.button("btndelaymiup_5")->click();
        QCOMPARE(int(f.record->limiters[4].attack), 11);
        QCOMPARE(f.view->selectedChannel(), 4);
        QVERIFY(f.button("btnout1")->isChecked());
        // With a single change pending, the first four ticks stay silent.
        for (int i = 0; i < 4; ++i)
            f.throttle->tick();
        QVERIFY(f.frames().isEmpty());
        f.throttle->tick();
        // The whole frame is compared, wrapper and all, not just its payload, so any change to the
        // framing fails here.
        QCOMPARE(f.frames(),
                 QList<QByteArray>{QByteArray::fromHex("b1b2b3" "48" "01" "30" "06" "10" "00" "50" "02" "0b" "01"
                                                       "25" "a4a5a6")});
        // Draining afterwards adds nothing: the change goes out once and is not repeated.
        f.drain();
        QCOMPARE(f.frames().size(), 1);
    }

    void fourChangesGoAtTheNextTick()
    {
        // Four steps on one channel give a single frame at the very first tick, unlike the single
        // step above, which waits for the fifth tick.
        for (int i = 0; i < 4; ++i)
            f.button("btndelaymidown_13")->click(); // OUT1 threshold 80 -> 76
        f.throttle->tick();
        QCOMPARE(f.frames().size(), 1);
        // Only one payload goes out, built from the final threshold, so the intermediate steps
        // never reach the wire.
        QCOMPARE(Frame::payload(f.frames().first()), QByteArray::fromHex("10004c020a01"));
    }

    // Edits of several channels inside one throttle window: every channel reaches the processor,
    // one frame a tick, each with the values it holds when its frame is built.
    void burstOverChannelsLosesNothing()
    {
        f.button("btndelayinmiup_5")->click();   // IN-A attack 11
        // Release is already 1, its lower end, so this step changes nothing and queues nothing.
        f.button("btndelaymedown_7")->click();   // OUT3 release stays 1: nothing to count
        f.button("btndelaymeup_7")->click();     // OUT3 release 2
        f.button("btndelayinmiup_5")->click();   // IN-A attack 12
        f.button("btndelayfeup_12")->click();    // OUT8 ratio 3
        // Four changes are pending over three channels; this tick sends the first of them, IN-A.
        f.throttle->tick();                      // 4 changes pending: the first goes now
        // IN-A is changed again after its frame has gone, so it is queued anew behind the other
        // channels instead of being merged into the frame already sent.
        f.button("btndelayinmiup_5")->click();   // IN-A again, after its frame
        const int ticks = f.drain();
        // Three more frames need three ticks; drain would abort on any tick that sent two.
        QCOMPARE(ticks, 3);
        QCOMPARE(f.sentChannels(), (QList<int>{0x00, 0x12, 0x17, 0x00}));
        const QList<QByteArray> sent = f.frames();
        // The first IN-A frame already holds both earlier attack steps because it is built at the
        // tick, not at the click; the fourth frame holds the step made afterwards.
        QCOMPARE(Frame::payload(sent[0]), QByteArray::fromHex("000050020c01"));
        QCOMPARE(Frame::payload(sent[1]), QByteArray::fromHex("120050020a02"));
        QCOMPARE(Frame::payload(sent[2]), QByteArray::fromHex("170050030a01"));
        QCOMPARE(Frame::payload(sent[3]), QByteArray::fromHex("000050020d01"));
    }

    // A change is sent for the channel it was made on, whatever is selected when it goes out.
    void changeIsSentForItsOwnChannel()
    {
        f.button("btndelaymiup_6")->click(); // OUT2
        // Selecting IN-A before anything is sent must not move the queued OUT2 change onto IN-A.
        emit f.button("btnina")->pressed();
        QCOMPARE(f.view->selectedChannel(), 0);
        f.drain();
        QCOMPARE(f.sentChannels(), QList<int>{0x11});
    }

    void nothingGoesWhileDisconnectedOrWithoutChange()
    {
        // While disconnected the OUT1 step queues nothing at all: after reconnecting, only the
        // IN-A change below is sent.
        f.record->connected = 0;
        f.button("btndelaymiup_5")->click();
        f.drain();
        QVERIFY(f.frames().isEmpty());
        f.record->connected = 1;
        f.button("btndelayinmidown_5")->click(); // IN-A attack 10 -> 9
        // A step down and back up leaves the value as it was, but the channel stays marked and one
        // frame still goes out.
        f.button("btndelayinmiup_5")->click();   // back to 10: still sent once
        f.drain();
        QCOMPARE(f.sentChannels(), QList<int>{0x00});
        // Steps at the ends of the ranges change and count nothing.
        f.sender().frames.clear();
        f.slider("sldrlimita")->setValue(100);
        f.slider("sldrlimitb")->setValue(20);
        f.slider("sldrlimitc")->setValue(9);
        f.slider("sldrlimitd")->setValue(80);
        for (const char *name : {"btndelaymiup_5", "btndelaymeup_5", "btndelayfeup_5", "btndelaymiup_13"})
            f.button(name)->click();
        // The same for the inputs, at the lower ends their down buttons move toward: release 1,
        // ratio 0, threshold 0, attack 1.
        f.slider("sldrlimitinb")->setValue(1);
        f.slider("sldrlimitinc")->setValue(0);
        f.slider("sldrlimitind")->setValue(0);
        f.slider("sldrlimitina")->setValue(1);
        for (const char *name : {"btndelayinmidown_5", "btndelayinmedown_5", "btndelayinfedown_5",
                                 "btndelayinmidown_13"})
            f.button(name)->click();
        QVERIFY(!f.throttle->hasPending());
    }

    // A reload shows the record and sends nothing, and leaves every display copy and the overview
    // in step, also where a control already held the record's value.
    void reloadShowsRecordAndSendsNothing()
    {
        for (int ch = 0; ch < 12; ++ch)
            f.record->limiters[ch] = {0, 80, 2, 10, 1};
        // Judged by the controls checked below, a setting is {knee, threshold, ratio, attack,
        // release}; IN-B and OUT2 differ from the rest.
        f.record->limiters[1] = {3, 41, 7, 55, 9};
        f.record->limiters[5] = {1, 0, 9, 100, 20};
        // Display copies in AppState that disagree with the record; the reload has to overwrite
        // them.
        f.state->limitRatio[0] = 7;        // stale copies
        f.state->limitThreshold[11] = 3;
        QSignalSpy overview(f.view, &FormLimit::updatelimitvalues);
        f.view->updatelimitview(0);
        QCOMPARE(f.slider("sldrlimitina1")->value(), 55);
        QCOMPARE(f.slider("sldrlimitinb1")->value(), 9);
        QCOMPARE(f.slider("sldrlimitinc1")->value(), 7);
        QCOMPARE(f.slider("sldrlimitind_2")->value(), 41);
        QCOMPARE(f.combo("comboxlimit2")->currentIndex(), 3);
        QCOMPARE(f.edit("Editdelayinmi_6")->text(), QString("55ms"));
        // Release steps are 50 ms each, so 9 shows 450ms; thresholds are 0.5 dB per step from -20,
        // so 41 gives 0.5dBu and 0 gives -20.0dBu.
        QCOMPARE(f.edit("Editdelayinme_6")->text(), QString("450ms"));
        QCOMPARE(f.edit("Editdelayinfe_6")->text(), QString("20:1"));
        QCOMPARE(f.edit("Editlimitinhold_2")->text(), QString("0.5dBu"));
        QCOMPARE(f.edit("Editlimithold_2")->text(), QString("-20.0dBu"));
        QCOMPARE(f.edit("Editdelayfe_6")->text(), QString("128:1"));
        QCOMPARE(f.edit("Editdelaymi_12")->text(), QString("10ms"));
        // The stale copies now follow the record: channel 0 ratio 2, channel 11 threshold 80.
        QCOMPARE(f.state->limitRatio[0], 2);
        QCOMPARE(f.state->limitThreshold[11], 80);
        QCOMPARE(f.state->limitThreshold[1], 41);
        QCOMPARE(f.state->limitRatio[5], 9);
        QSet<int> shown;
        for (const QList<QVariant> &args : overview)
            shown << args.at(0).toInt();
        // The overview hears about all twelve channels, including those whose controls already
        // held the record's values.
        QCOMPARE(shown.size(), 12);
        // Without links the last channel whose controls changed is selected, and on the curve.
        QCOMPARE(f.view->selectedChannel(), 5);
        QVERIFY(f.button("btnout2")->isChecked());
        QCOMPARE(f.curve->ratioIndex(), 9);
        QCOMPARE(f.curve->thresholdDb(), -20.0f);
        QCOMPARE(f.curve->knee(), 1);
        // The send suppression flag is cleared again once the reload ends.
        QCOMPARE(f.state->suppressLimitSend, quint8(0));
        f.drain(10);
        // Extra ticks past the drain show that the reload left nothing queued for later either.
        for (int i = 0; i < 10; ++i)
            f.throttle->tick();
        QVERIFY(f.frames().isEmpty());
    }

    // Ticks during the reload hold wait: a change made before the reload, and one made while it
    // waits, both go out afterwards.
    void reloadHoldKeepsPendingChanges()
    {
        f.button("btndelaymiup_5")->click(); // OUT1 attack 11
        // A zero-delay timer only fires while events are processed. drain processes none, so the
        // OUT2 frame expected below requires this click to run while updatelimitview is still
        // running.
        QTimer::singleShot(0, f.view, [this] { f.button("btndelaymeup_6")->click(); }); // OUT2 release
        f.view->updatelimitview(0);
        // The OUT1 change made before the reload is held back for as long as the reload lasts.
        QVERIFY(f.frames().isEmpty());
        f.drain();
        QCOMPARE(f.sentChannels(), (QList<int>{0x10, 0x11}));
        QCOMPARE(Frame::payload(f.frames().at(0)), QByteArray::fromHex("100050020b01"));
        QCOMPARE(Frame::payload(f.frames().at(1)), QByteArray::fromHex("110050020a02"));
    }

    void linkedChange_data()
    {
        QTest::addColumn<bool>("groupLinked");
        QTest::addColumn<QString>("stepButton");
        // Each row's group shares one mask, and its first index decides which link flag applies.
        QTest::addColumn<QList<int>>("group");      // channel indexes with the shared mask
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("sliders");   // the same parameter's slider of each channel
        QTest::addColumn<int>("value");             // the new value
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("sent");
        // The selected column is the highest channel of each linked group; the single frame sent
        // belongs to that channel, not to one frame per channel.
        QTest::newRow("IN-A attack drives IN-B")
            << true << "btndelayinmiup_5" << QList<int>{0, 1} << 0x03
            << QStringList{"sldrlimitina", "sldrlimitina1"} << 11 << 1 << QList<int>{0x01};
        QTest::newRow("inputs flag clear: IN-A alone")
            << false << "btndelayinmiup_5" << QList<int>{0, 1} << 0x03
            << QStringList{"sldrlimitina", "sldrlimitina1"} << 11 << 0 << QList<int>{0x00};
        QTest::newRow("OUT2 release drives OUT5")
            << true << "btndelaymeup_6" << QList<int>{5, 8} << 0x12
            << QStringList{"sldrlimitb1", "sldrlimitb4"} << 2 << 8 << QList<int>{0x14};
        QTest::newRow("OUT3 threshold drives OUT1 and OUT2")
            << true << "btndelaymidown_15" << QList<int>{4, 5, 6} << 0x07
            << QStringList{"sldrlimitd", "sldrlimitd_2", "sldrlimitd_3"} << 79 << 6 << QList<int>{0x12};
        QTest::newRow("OUT1 ratio drives OUT2")
            << true << "btndelayfeup_5" << QList<int>{4, 5} << 0x03
            << QStringList{"sldrlimitc", "sldrlimitc1"} << 3 << 5 << QList<int>{0x11};
    }
    void linkedChange()
    {
        QFETCH(bool, groupLinked);
        QFETCH(QString, stepButton);
        QFETCH(QList<int>, group);
        QFETCH(int, mask);
        QFETCH(QStringList, sliders);
        QFETCH(int, value);
        QFETCH(int, selected);
        QFETCH(QList<int>, sent);
        // Groups whose first index is below 4 are inputs.
        const bool inputs = group.first() < 4;
        (inputs ? f.state->inputsLinked : f.state->outputsLinked) = groupLinked;
        for (int ch : group)
            f.record->linkMask[ch] = quint8(mask);

        f.button(stepButton)->click();
        // When linked, every slider of the group takes the value; otherwise only the stepped
        // channel moves and its partner keeps its old value.
        if (groupLinked) {
            for (const QString &name : sliders)
                QCOMPARE(f.slider(name)->value(), value);
        } else {
            QCOMPARE(f.slider(sliders[0])->value(), value);
            QVERIFY(f.slider(sliders[1])->value() != value);
        }
        QCOMPARE(f.view->selectedChannel(), selected);
        f.drain();
        QCOMPARE(f.sentChannels(), sent);
    }

    void linkedRecordsHoldTheValue()
    {
        f.state->outputsLinked = 1;
        // OUT2 and OUT5 share mask 0x12 and start from the same release 3.
        f.record->linkMask[5] = f.record->linkMask[8] = 0x12;
        f.record->limiters[5].release = f.record->limiters[8].release = 3;
        f.view->updatenewdata();
        // Focus is set both before and after activation, so the slider holds the keyboard focus
        // when the key arrives.
        f.slider("sldrlimitb1")->setFocus();
        activate();
        f.slider("sldrlimitb1")->setFocus();
        // A key step counts as a user change, unlike setValue, so it spreads over the link group.
        QTest::keyClick(f.slider("sldrlimitb1"), Qt::Key_Right); // a user drag step to 4
        QCOMPARE(int(f.record->limiters[5].release), 4);
        QCOMPARE(int(f.record->limiters[8].release), 4);
        QCOMPARE(f.slider("sldrlimitb4")->value(), 4);
        // Both records now hold 4, but only OUT5, the last channel of the group, is selected and
        // sent.
        QCOMPARE(f.view->selectedChannel(), 8);
        f.drain();
        QCOMPARE(f.sentChannels(), QList<int>{0x14});
    }

    // A reload never spreads a value over linked channels, and counts nothing.
    void reloadLeavesLinkedChannelsApart()
    {
        linkInputs(0x03, {0, 1});
        // Linked channels deliberately holding different values, which the reload must keep apart.
        f.record->limiters[0] = {2, 30, 4, 30, 5};
        f.record->limiters[1] = {5, 60, 8, 60, 10};
        activate();
        f.slider("sldrlimitina")->setFocus(); // a reload is no user change, focus or not
        f.view->updatenewdata();
        QCOMPARE(f.slider("sldrlimitina")->value(), 30);
        QCOMPARE(f.slider("sldrlimitina1")->value(), 60);
        // Knee indexes come from the record as they are: 2 on IN-A, 5 on IN-B.
        QCOMPARE(f.combo("comboxlimit")->currentIndex(), 2);
        QCOMPARE(f.combo("comboxlimit2")->currentIndex(), 5);
        QCOMPARE(int(f.record->limiters[0].threshold), 30);
        QCOMPARE(int(f.record->limiters[1].threshold), 60);
        // Neither the reload nor the focused slider left anything to send.
        QVERIFY(!f.throttle->hasPending());
    }

    // A reload selects a linked channel only where its control selects its own channel in a link
    // group (IN-D's attack; the thresholds of OUT2, OUT3 and OUT5..OUT8); without links every
    // channel whose control changed is selected.
    void reloadSelectsLinkedChannels_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("selected");
        const int start = 1; // IN-B, selected before the reload
        // Only the rows listed in the comment above move the selection off IN-B; every other row
        // keeps start.
        QTest::newRow("IN-D attack") << true << 3 << int(LimiterScale::Attack) << 3;
        QTest::newRow("IN-D release") << true << 3 << int(LimiterScale::Release) << start;
        QTest::newRow("IN-D threshold") << true << 3 << int(LimiterScale::Threshold) << start;
        QTest::newRow("IN-C attack") << true << 2 << int(LimiterScale::Attack) << start;
        QTest::newRow("OUT1 threshold") << true << 4 << int(LimiterScale::Threshold) << start;
        QTest::newRow("OUT2 threshold") << true << 5 << int(LimiterScale::Threshold) << 5;
        QTest::newRow("OUT3 threshold") << true << 6 << int(LimiterScale::Threshold) << 6;
        QTest::newRow("OUT4 threshold") << true << 7 << int(LimiterScale::Threshold) << start;
        QTest::newRow("OUT5 threshold") << true << 8 << int(LimiterScale::Threshold) << 8;
        QTest::newRow("OUT8 threshold") << true << 11 << int(LimiterScale::Threshold) << 11;
        QTest::newRow("OUT5 ratio") << true << 8 << int(LimiterScale::Ratio) << start;
        QTest::newRow("OUT5 attack") << true << 8 << int(LimiterScale::Attack) << start;
        QTest::newRow("IN-C attack, unlinked") << false << 2 << int(LimiterScale::Attack) << 2;
        QTest::newRow("OUT4 threshold, unlinked") << false << 7 << int(LimiterScale::Threshold) << 7;
    }
    void reloadSelectsLinkedChannels()
    {
        QFETCH(bool, linked);
        QFETCH(int, channel);
        QFETCH(int, param);
        QFETCH(int, selected);
        f.state->inputsLinked = f.state->outputsLinked = linked;
        for (int ch = 0; ch < 12; ++ch)
            f.record->linkMask[ch] = ch < 4 ? 0x0F : 0xFF;
        f.state->limitEditChannel = 2;
        // The test expects IN-B selected after this, which is the start value the data rows use.
        f.view->updatelimit();
        QCOMPARE(f.view->selectedChannel(), 1);
        LimiterSetting &setting = f.record->limiters[channel];
        // Indexed by the LimiterScale parameter value, so this array must list its fields in the
        // same order as that enum.
        quint8 *const bytes[] = {&setting.attack, &setting.release, &setting.ratio, &setting.threshold};
        *bytes[param] = 5;

        f.view->updatenewdata();
        QCOMPARE(f.view->selectedChannel(), selected);
        QVERIFY(f.button(EditorChannels::buttonName(selected))->isChecked());
        // The curve follows the newly selected channel, converted with thresholdLevel, e.g. step 5
        // gives -17.5 dB.
        QCOMPARE(f.curve->thresholdDb(), LimiterScale::thresholdLevel(int(f.record->limiters[selected].threshold)));
        QVERIFY(!f.throttle->hasPending());
    }

    void kneeChoice()
    {
        QComboBox *knee = f.combo("comboxlimit7"); // OUT3
        // Four Down keys move the knee from OFF at index 0 to index 4, named S-KN3; index 6 is
        // S-KN5.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(knee, Qt::Key_Down);
        QCOMPARE(knee->currentText(), QString("S-KN3"));
        QCOMPARE(int(f.record->limiters[6].knee), 4);
        QCOMPARE(f.view->selectedChannel(), 6);
        QCOMPARE(f.curve->knee(), 4);
        f.drain();
        QCOMPARE(f.sentChannels(), QList<int>{0x12});
        // Home returns to index 0, which is written to the record at once.
        QTest::keyClick(knee, Qt::Key_Home);
        QCOMPARE(int(f.record->limiters[6].knee), 0);
    }

    void linkedKneeChoice()
    {
        linkInputs(0x07, {0, 1, 2});
        // End picks the last index, 6. It spreads to IN-B and IN-C through mask 0x07, while IN-D
        // stays outside the group.
        QTest::keyClick(f.combo("comboxlimit"), Qt::Key_End); // IN-A: "S-KN5"
        for (const char *name : {"comboxlimit", "comboxlimit2", "comboxlimit3"})
            QCOMPARE(f.combo(name)->currentIndex(), 6);
        for (int ch : {0, 1, 2})
            QCOMPARE(int(f.record->limiters[ch].knee), 6);
        QCOMPARE(f.combo("comboxlimit4")->currentIndex(), 0);
        QCOMPARE(f.view->selectedChannel(), 2);
        f.drain();
        // One frame for the group, sent for IN-C, the last linked channel, which is also the one
        // selected.
        QCOMPARE(f.sentChannels(), QList<int>{0x02});
        QCOMPARE(Frame::payload(f.frames().first()), QByteArray::fromHex("020650020a01"));
    }

    // Typed values, confirmed with Return or left by moving the focus: numbers are clamped into
    // range, anything else is refused and the edit shows the value in effect again. Leaving an
    // edit, the attack and output threshold edits take what was typed; the release and input
    // threshold edits drop it and show the value in effect again.
    void typedValues_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("sliderName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("leaving");
        QTest::newRow("attack") << "Editdelaymi_5" << "sldrlimita" << "35 ms" << 35 << "35ms" << false;
        QTest::newRow("attack above") << "Editdelayinmi_6" << "sldrlimitina1" << "150" << 100 << "100ms" << false;
        QTest::newRow("attack below") << "Editdelaymi_8" << "sldrlimita3" << "-7" << 1 << "1ms" << false;
        QTest::newRow("attack garbage") << "Editdelaymi_5" << "sldrlimita" << "abc" << 10 << "10ms" << false;
        QTest::newRow("attack empty") << "Editdelaymi_12" << "sldrlimita7" << "" << 10 << "10ms" << false;
        // Upper-case units are refused: the value in effect stays and is shown again.
        QTest::newRow("attack unit upper case") << "Editdelayinmi_6" << "sldrlimitina1" << "35MS" << 10 << "10ms" << false;
        QTest::newRow("release unit upper case") << "Editdelayme_9" << "sldrlimitb4" << "250MS" << 1 << "50ms" << false;
        // 275 ms lies between steps 5 and 6 and lands on step 5, shown as 250ms.
        QTest::newRow("release") << "Editdelayme_5" << "sldrlimitb" << "275" << 5 << "250ms" << false;
        QTest::newRow("release above") << "Editdelayinme_8" << "sldrlimitinb3" << "5000" << 20 << "1000ms" << false;
        QTest::newRow("release garbage") << "Editdelayme_9" << "sldrlimitb4" << "1 2" << 1 << "50ms" << false;
        QTest::newRow("threshold") << "Editlimitinhold" << "sldrlimitind" << "-10.5 dBu" << 19 << "-10.5dBu" << false;
        // 10.7 dBu lies between steps 61 and 62 and lands on 61, shown as 10.5dBu.
        QTest::newRow("threshold between steps") << "Editlimithold_3" << "sldrlimitd_3" << "10.7" << 61 << "10.5dBu" << false;
        QTest::newRow("threshold below") << "Editlimithold_8" << "sldrlimitd_8" << "-30" << 0 << "-20.0dBu" << false;
        QTest::newRow("threshold garbage") << "Editlimithold" << "sldrlimitd" << "5DBU!" << 80 << "20.0dBu" << false;
        QTest::newRow("threshold unit upper case") << "Editlimitinhold_2" << "sldrlimitind_2" << "5DBU" << 80 << "20.0dBu" << false;
        // 25 dBu is clamped to step 80, which is already set, so no frame is expected.
        QTest::newRow("threshold unchanged") << "Editlimitinhold_4" << "sldrlimitind_4" << "25" << 80 << "20.0dBu" << false;
        // The edit is left without Return; whether the typed text is taken depends on the edit, as
        // listed in the comment above.
        QTest::newRow("left, IN-A threshold: dropped") << "Editlimitinhold" << "sldrlimitind" << "12" << 80 << "20.0dBu" << true;
        QTest::newRow("left, IN-D threshold: dropped") << "Editlimitinhold_4" << "sldrlimitind_4" << "12" << 80 << "20.0dBu" << true;
        QTest::newRow("left, OUT1 threshold: taken") << "Editlimithold" << "sldrlimitd" << "12" << 64 << "12.0dBu" << true;
        QTest::newRow("left, OUT8 threshold: taken") << "Editlimithold_8" << "sldrlimitd_8" << "12" << 64 << "12.0dBu" << true;
        QTest::newRow("left, IN-A release: dropped") << "Editdelayinme_5" << "sldrlimitinb" << "300" << 1 << "50ms" << true;
        QTest::newRow("left, OUT8 release: dropped") << "Editdelayme_12" << "sldrlimitb7" << "300" << 1 << "50ms" << true;
        QTest::newRow("left, OUT1 attack: taken") << "Editdelaymi_5" << "sldrlimita" << "12" << 12 << "12ms" << true;
        QTest::newRow("left, IN-D attack: taken") << "Editdelayinmi_8" << "sldrlimitina3" << "12" << 12 << "12ms" << true;
    }
    void typedValues()
    {
        QFETCH(QString, editName);
        QFETCH(QString, sliderName);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(bool, leaving);
        activate();
        QLineEdit *edit = f.edit(editName);
        const int before = f.slider(sliderName)->value();
        edit->setFocus();
        edit->selectAll();
        // Deleting the selection first makes typed the whole content of the edit.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        if (leaving)
            f.button("btnina")->setFocus();
        else
            QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.slider(sliderName)->value(), value);
        QCOMPARE(edit->text(), shown);
        f.drain();
        // Exactly one frame when the slider's value actually changed, none when it stayed where it
        // was.
        QCOMPARE(f.frames().size(), value == before ? 0 : 1);
    }

    void arrowKeysStepTheEditsSlider()
    {
        activate();
        // Starts one step below the top, so the first Up reaches 80 and the second has nowhere
        // left to go.
        f.slider("sldrlimitd")->setValue(79);
        QLineEdit *threshold = f.edit("Editlimithold");
        threshold->setFocus();
        QTest::keyClick(threshold, Qt::Key_Up);
        QCOMPARE(f.slider("sldrlimitd")->value(), 80);
        QTest::keyClick(threshold, Qt::Key_Up);
        QCOMPARE(f.slider("sldrlimitd")->value(), 80);
        // With Shift held the step is still one, down to 79, shown as 19.5dBu.
        QTest::keyClick(threshold, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.slider("sldrlimitd")->value(), 79);
        QCOMPARE(threshold->text(), QString("19.5dBu"));

        // IN-C attack at its lower end: Down leaves it there and queues nothing.
        f.slider("sldrlimitina2")->setValue(1);
        f.edit("Editdelayinmi_7")->setFocus();
        QTest::keyClick(f.edit("Editdelayinmi_7"), Qt::Key_Down);
        QCOMPARE(f.slider("sldrlimitina2")->value(), 1);
        f.edit("Editdelayme_12")->setFocus();
        // OUT8 release goes from 1 to 2; this is the second channel in the expected frames.
        QTest::keyClick(f.edit("Editdelayme_12"), Qt::Key_Up);
        QCOMPARE(f.slider("sldrlimitb7")->value(), 2);

        // No edit focused: the keys reach the view and change nothing.
        f.button("btnout1")->setFocus();
        // With a button focused, the keys reach the view and no slider moves.
        QTest::keyClick(f.view, Qt::Key_Up);
        QCOMPARE(f.slider("sldrlimitd")->value(), 79);
        f.drain();
        // OUT1 is sent even though it ended at 79, where it started, since its steps marked it;
        // IN-C is absent because it never changed.
        QCOMPARE(f.sentChannels(), (QList<int>{0x10, 0x17}));
    }

    void thresholdFeedsOverview()
    {
        QSignalSpy overview(f.view, &FormLimit::updatelimitvalues);
        QSlider *threshold = f.slider("sldrlimitd_5"); // OUT5
        const QList<int> steps = {0, 40, 41, 80};
        const QStringList texts = {"-20.0dBu", "0.0dBu", "0.5dBu", "20.0dBu"};
        for (int i = 0; i < steps.size(); ++i) {
            threshold->setValue(steps[i]);
            QCOMPARE(f.edit("Editlimithold_5")->text(), texts[i]);
            // The display copy for OUT5, index 8, follows every step, with 0.5 dB per step from
            // -20 dBu.
            QCOMPARE(f.state->limitThreshold[8], steps[i]);
            // Each threshold step emits one overview signal carrying the channel index.
            QCOMPARE(overview.takeFirst().at(0).toInt(), 8);
        }
        f.slider("sldrlimitc4")->setValue(0);
        QCOMPARE(f.edit("Editdelayfe_9")->text(), QString("1.2:1"));
        QCOMPARE(f.state->limitRatio[8], 0);
        f.slider("sldrlimitc4")->setValue(9);
        QCOMPARE(f.edit("Editdelayfe_9")->text(), QString("128:1"));
        // Ratio changes update the edit text and the display copy, but emit no overview signal.
        QVERIFY(overview.isEmpty());
        // The curve shows OUT5, selected by these changes.
        QCOMPARE(f.curve->ratioIndex(), 9);
        QCOMPARE(f.curve->thresholdDb(), 20.0f);
    }

    // Dragging the curve's handles sets the selected channel's sliders, as a user change.
    void curveHandlesDriveSliders()
    {
        // The pixel positions below are the ones expected at this view size.
        f.view->resize(1014, 1000);
        // Sets OUT2 to step 40, 0 dB, and selects it; the resulting frames are discarded.
        f.slider("sldrlimitd_2")->setValue(40); // OUT2 at 0 dB, selected
        QCOMPARE(f.view->selectedChannel(), 5);
        f.sender().frames.clear();
        QTest::mousePress(f.curve, Qt::LeftButton, {}, QPoint(180, 103));
        QTest::mouseMove(f.curve, QPoint(206, 77)); // 5.78 dB
        // The pointer stands at 5.78 dB, but the slider lands on step 50 and the curve is set back
        // to that step's level, 5.0 dB.
        QCOMPARE(f.slider("sldrlimitd_2")->value(), 50);
        QCOMPARE(f.curve->thresholdDb(), 5.0f);
        QTest::mouseMove(f.curve, QPoint(180, 191)); // -19.56 dB
        // Near the bottom the slider stops at step 0.
        QCOMPARE(f.slider("sldrlimitd_2")->value(), 0);
        QTest::mouseRelease(f.curve, Qt::LeftButton, {}, QPoint(180, 191));
        // Calling the handler again with no new handle movement leaves the slider alone.
        f.view->updateholdvalues(); // nothing new
        QCOMPARE(f.slider("sldrlimitd_2")->value(), 0);

        // OUT2 still has ratio 2; this is where its handle is drawn when the threshold is -20 dB.
        const QPoint ratioHandle(270, LimiterScale::ratioHandleY(-20.0f, 2));
        QTest::mousePress(f.curve, Qt::LeftButton, {}, ratioHandle);
        QTest::mouseMove(f.curve, QPoint(270, LimiterScale::ratioHandleY(-20.0f, 6)));
        // Dropping onto ratio 6's handle sets the ratio slider to 6, shown as 10:1.
        QCOMPARE(f.slider("sldrlimitc1")->value(), 6);
        QCOMPARE(f.edit("Editdelayfe_6")->text(), QString("10:1"));
        QTest::mouseRelease(f.curve, Qt::LeftButton, {}, ratioHandle);
        f.drain();
        // A whole threshold drag and a ratio drag on one channel end up as a single frame.
        QCOMPARE(f.sentChannels(), QList<int>{0x11});
        QCOMPARE(Frame::payload(f.frames().first()), QByteArray::fromHex("110000060a01"));
    }
};

QTEST_MAIN(TestFormLimit)
#include "tst_formlimit.moc"
