/*
 * Drives the delay page through its widgets and the shared editor fixture: twelve channels, each
 * with a slider, a value edit and fine buttons per unit, plus a switch. A change from any source
 * must move all three sliders of the channel and of its linked group, refresh the texts, write the
 * record and queue a channel in the SendThrottle. drain() then turns that queue into delay
 * payloads, which the tests compare byte for byte. Reloads through updatedelayview must show the
 * record without sending anything, and user changes made during a reload must survive it. init
 * builds a fresh fixture and form for each test, and cleanup deletes the form before the fixture.
 */
#include "Backdrop.h"
#include "EditorFixture.h"
#include "FormDelay.h"

#include "Commands.h"
#include "LockOverlay.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace EditorTest;

namespace {

// Object names of the switches, indexed by channel: 0 to 3 are the inputs (IN-A..IN-D) and 4 to 11
// the outputs (OUT1..OUT8).
const char *const switchNames[12] = {"delayswitch1", "delayswitch2", "delayoswitch3", "delayswitch4",
                                     "delayswitch01", "delayswitch02", "delayswitch03", "delayswitch04",
                                     "delayswitch05", "delayswitch06", "delayswitch07", "delayswitch08"};
// Name stems of the unit columns, indexed like the data rows: 0 milliseconds, 1 metres, 2 feet.
const char *const unitStems[3] = {"mi", "me", "fe"};

} // namespace

class TestFormDelay : public QObject
{
    Q_OBJECT

private:
    // Both pointers are rebuilt in init for every test. Tests that delete the form themselves
    // reset the pointer to null so cleanup does not delete it again.
    EditorFixture *fx = nullptr;
    FormDelay *form = nullptr;

    template <typename T>
    T *named(const QString &name) const
    {
        // A missing widget aborts the whole run with qFatal rather than failing one test, since
        // every later step would dereference the null pointer.
        T *widget = form->findChild<T *>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    // unit defaults to milliseconds. All three sliders of a channel hold the same position, so
    // most tests read only this one.
    QSlider *slider(int ch, int unit = 0) const
    {
        return named<QSlider>(suffixed(QStringLiteral("sldrdelay") + unitStems[unit], ch));
    }
    QLineEdit *edit(int ch, int unit) const
    {
        return named<QLineEdit>(suffixed(QStringLiteral("Editdelay") + unitStems[unit], ch));
    }
    QPushButton *fineButton(int ch, int unit, const char *direction) const
    {
        return named<QPushButton>(suffixed(QStringLiteral("btndelay%1%2").arg(unitStems[unit], direction), ch));
    }
    QPushButton *delaySwitch(int ch) const { return named<QPushButton>(switchNames[ch]); }
    QPushButton *channelButton(int ch) const { return EditorTest::channelButton(form, ch); }
    QWidget *strip(int ch) const { return named<QWidget>(QStringLiteral("widgetdelay%1").arg(ch + 1)); }
    LockOverlay *overlay() const { return named<LockOverlay>(QStringLiteral("widgetdelaylockback")); }
    SendThrottle *throttle() const { return form->findChild<SendThrottle *>(); }
    // Lists the channels queued but not yet sent, in the order they were first queued. A channel
    // changed twice keeps its first place, as the burst test shows.
    QList<int> pending() const { return throttle()->pendingKeys(); }
    QList<int> drain() const { return drainThrottle(form, *fx, CMD_DELAY); }
    QList<QByteArray> delayFrames() const { return fx->payloads(CMD_DELAY); }
    QStringList texts(int ch) const { return {edit(ch, 0)->text(), edit(ch, 1)->text(), edit(ch, 2)->text()}; }
    QList<int> checkedButtons() const { return checkedChannels(form); }

    // Keyboard and focus tests call this first so that focus and key clicks reach the form.
    void showActive() { QVERIFY(activate(form)); }

    // Types into a value edit and finishes with Return, as the user does.
    void typeInto(QLineEdit *target, const QString &text)
    {
        // selectAll makes the typed text replace the current value. Return is what applies it,
        // since leaving with Tab applies nothing.
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Return);
    }

private slots:
    void init()
    {
        fx = new EditorFixture;
        form = new FormDelay;
    }
    void cleanup()
    {
        // The form is deleted before the fixture it was built against.
        delete form;
        form = nullptr;
        delete fx;
        fx = nullptr;
    }

    // Closing the view while a value field holds the focus: the field finishes its editing as
    // the window goes away, and the view may not act on it then.
    void closedWhileTyping()
    {
        // The typed 5 is never confirmed before the active form is deleted with the edit still
        // focused. The test passes by not crashing, and clearing the pointer keeps cleanup from
        // deleting the form a second time.
        showActive();
        edit(6, 0)->setFocus();
        QTRY_VERIFY(edit(6, 0)->hasFocus());
        QTest::keyClicks(edit(6, 0), QStringLiteral("5"));
        QVERIFY(edit(6, 0)->hasFocus());
        QTRY_COMPARE(QApplication::activeWindow(), form);
        delete form;
        form = nullptr;
    }

    void buildsEveryNamedWidget()
    {
        QCOMPARE(form->objectName(), QStringLiteral("FormDelay"));
        QCOMPARE(form->size(), QSize(1014, 700));
        QCOMPARE(form->windowTitle(), QStringLiteral("DELAY"));
        QVERIFY(named<QWidget>(QStringLiteral("widgetdelay")));
        QCOMPARE(named<Backdrop>(QStringLiteral("widgetadelayback"))->picturePath(),
                 QStringLiteral(":/delay/skin/Delay-change.png"));
        // Every slider tops out at 95239. The millisecond slider starts at 1 while the metre and
        // feet sliders start at 0, and all edits start empty.
        for (int ch = 0; ch < 12; ++ch) {
            for (int unit = 0; unit < 3; ++unit) {
                QCOMPARE(slider(ch, unit)->maximum(), 95239);
                QCOMPARE(slider(ch, unit)->value(), unit == 0 ? 1 : 0);
                QVERIFY(edit(ch, unit)->text().isEmpty());
                QVERIFY(fineButton(ch, unit, "up")->autoRepeat());
                QVERIFY(fineButton(ch, unit, "down")->autoRepeat());
            }
            QVERIFY(delaySwitch(ch)->isCheckable());
            QCOMPARE(channelButton(ch)->text(), ch < 4 ? QStringLiteral("IN-%1").arg(QChar('A' + ch))
                                                       : QStringLiteral("OUT%1").arg(ch - 3));
        }
        // Spot checks of the layout: two channel strips and two widgets of channel 0.
        QCOMPARE(strip(2)->geometry(), QRect(40, 228, 397, 61));
        QCOMPARE(strip(11)->geometry(), QRect(500, 508, 397, 61));
        QCOMPARE(slider(0, 1)->geometry(), QRect(165, 40, 71, 17));
        QCOMPARE(fineButton(0, 2, "up")->geometry(), QRect(355, 40, 16, 18));
        QVERIFY(overlay()->isHidden());
    }

    // --- the value ring and the throttle ---

    void anySliderMovesTheChannel_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("milliseconds") << 0;
        QTest::newRow("metres") << 1;
        QTest::newRow("feet") << 2;
    }
    void anySliderMovesTheChannel()
    {
        QFETCH(int, unit);
        showActive();
        // One slider move must emit updatedelayvalues exactly once, with channel 5 as its
        // argument, even though the other two sliders follow it.
        QSignalSpy shown(form, &FormDelay::updatedelayvalues);
        slider(5, unit)->setFocus();
        // Moving the slider of one unit carries the other two to 476, whose texts are 10.00 ms,
        // 3.44 m and 11.29 ft.
        slider(5, unit)->setValue(476);
        for (int u = 0; u < 3; ++u)
            QCOMPARE(slider(5, u)->value(), 476);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toInt(), 5);
        QCOMPARE(texts(5), (QStringList{"10.00", "3.44", "11.29"}));
        // The state keeps the millisecond value and the record keeps the position, both for
        // channel 5.
        QCOMPARE(fx->state.delayMs[5], DelayUnits::valuesOf(476).milliseconds);
        QCOMPARE(fx->record->delays[5].position(), 476);
        QCOMPARE(pending(), QList<int>{5});
    }

    void fineStepsMoveOnePosition()
    {
        fineButton(7, 2, "up")->click(); // the feet column steps the same position
        QCOMPARE(slider(7)->value(), 2);
        fineButton(7, 1, "down")->click();
        fineButton(7, 0, "down")->click();
        QCOMPARE(slider(7)->value(), 0);
        // From the start of 1, the steps above gave 2 and then 0. A further step down at 0 stays
        // at 0, and at the top, 95239, a step up likewise holds.
        fineButton(7, 0, "down")->click();
        QCOMPARE(slider(7)->value(), 0);
        QCOMPARE(pending(), QList<int>{7});

        // messgeformpeq sets a channel's position the way the PEQ page does, and queues it like a
        // user change.
        form->messgeformpeq(8, 95239);
        fineButton(8, 0, "up")->click();
        QCOMPARE(slider(8)->value(), 95239);
    }

    void delayFrameCarriesPositionAndSwitch()
    {
        // The click sends at once, so lastFrame is already the whole framed message. The channel
        // queued by messgeformpeq goes out on drain, which makes two delay payloads. The second
        // click sends a payload that differs only in its last byte, and the flags go back to 0.
        form->messgeformpeq(11, 1000);
        delaySwitch(11)->click();
        QCOMPARE(fx->sender.lastFrame(), QByteArray::fromHex("b1b2b3480151" "0417e80380" "58" "a4a5a6"));
        QCOMPARE(int(fx->record->delays[11].flags), 0x80);
        // Clicking a switch also selects that channel's button.
        QCOMPARE(checkedButtons(), QList<int>{11});
        drain();
        QCOMPARE(delayFrames().size(), 2);
        QCOMPARE(delayFrames().last(), QByteArray::fromHex("17e80380"));

        delaySwitch(11)->click();
        QCOMPARE(delayFrames().last(), QByteArray::fromHex("17e80300"));
        QCOMPARE(int(fx->record->delays[11].flags), 0);
    }

    // Edits on several channels inside one window all arrive, one frame a tick.
    void burstOnSeveralChannelsLosesNothing()
    {
        form->messgeformpeq(0, 300);
        form->messgeformpeq(9, 256);
        form->messgeformpeq(0, 301);
        fineButton(2, 1, "up")->click();
        QCOMPARE(pending(), (QList<int>{0, 9, 2}));
        // drain sends one payload per tick, in queue order. Channel 0, changed twice, goes out
        // once, so three changes to two channels plus one fine step give three frames.
        QCOMPARE(drain(), (QList<int>{0x00, 0x15, 0x02}));
        QCOMPARE(delayFrames(), (QList<QByteArray>{QByteArray::fromHex("002d0100"), QByteArray::fromHex("15000100"),
                                                   QByteArray::fromHex("02020000")}));
    }

    void peqPageEntry()
    {
        // Every slider follows to 50000, shown as 1050.00 ms. Channels 12 and -1 are outside 0..11
        // and must change nothing and queue nothing.
        form->messgeformpeq(3, 50000);
        for (int u = 0; u < 3; ++u)
            QCOMPARE(slider(3, u)->value(), 50000);
        QCOMPARE(texts(3), (QStringList{"1050.00", "361.65", "1186.52"}));
        QCOMPARE(pending(), QList<int>{3});
        form->messgeformpeq(12, 50000);
        form->messgeformpeq(-1, 50000);
        QCOMPARE(pending(), QList<int>{3});
    }

    // --- linked channels ---

    void linkedChangeMovesTheGroup_data()
    {
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("sent");
        QTest::newRow("IN-A of A-C") << QList<int>{0, 1, 2} << 0 << 2;
        QTest::newRow("IN-C of A-C") << QList<int>{0, 1, 2} << 2 << 2;
        QTest::newRow("OUT1 of OUT1, OUT4") << QList<int>{4, 7} << 4 << 7;
        QTest::newRow("OUT8 of all outputs") << QList<int>{4, 5, 6, 7, 8, 9, 10, 11} << 11 << 11;
    }
    void linkedChangeMovesTheGroup()
    {
        QFETCH(QList<int>, group);
        QFETCH(int, changed);
        QFETCH(int, sent);
        // Every member of the group gets the new position, texts and record value. Only one
        // channel is queued and selected, and in every row it is the group's highest member,
        // whichever channel changed.
        fx->link(group);
        form->messgeformpeq(changed, 138);
        for (int ch = 0; ch < 12; ++ch) {
            const bool inGroup = group.contains(ch);
            QCOMPARE(slider(ch, 0)->value(), inGroup ? 138 : 1);
            QCOMPARE(slider(ch, 2)->value(), inGroup ? 138 : 0);
            QCOMPARE(fx->record->delays[ch].position(), inGroup ? 138 : 0);
            // Channels outside the group keep their start values: millisecond slider at 1, feet
            // slider and record at 0, metre edit empty.
            QCOMPARE(edit(ch, 1)->text(), inGroup ? QStringLiteral("1.00") : QString());
        }
        QCOMPARE(pending(), QList<int>{sent});
        QCOMPARE(checkedButtons(), QList<int>{sent});
    }

    // A linked lowest channel whose mask names nobody above counts its own change.
    void linkedLowestChannelCountsItself()
    {
        // With linkMask[0] cleared while inputsLinked is set, there is no higher member to take
        // the send, so channel 0 is queued itself.
        fx->record->linkMask[0] = 0x00;
        fx->state.inputsLinked = 1;
        form->messgeformpeq(0, 200);
        QCOMPARE(pending(), QList<int>{0});
    }

    void linkedSwitchSendsOnlyTheClickedChannel()
    {
        fx->link({4, 5, 6});
        delaySwitch(5)->click();
        // Only channel 5's payload goes out, and at once, with no drain. Yet all three members
        // show the switch on and hold 0x80 in their flags.
        QCOMPARE(delayFrames(), QList<QByteArray>{QByteArray::fromHex("11000080")});
        for (int ch : {4, 5, 6}) {
            QVERIFY(delaySwitch(ch)->isChecked());
            QCOMPARE(int(fx->record->delays[ch].flags), 0x80);
        }
        QVERIFY(!delaySwitch(7)->isChecked());
    }

    // A reload sets each channel from the record, never from its link group.
    void reloadDoesNotPropagate()
    {
        fx->link({0, 1, 2});
        // The group change is flushed first so the throttle starts empty before the reload.
        form->messgeformpeq(0, 250);
        drain();
        for (int ch = 0; ch < 3; ++ch)
            fx->record->delays[ch].setPosition(100 * (ch + 1));
        // After the reload the three channels show 100, 200 and 300, each its own record value
        // rather than the group's.
        form->updatedelayview(0);
        for (int ch = 0; ch < 3; ++ch)
            QCOMPARE(slider(ch)->value(), 100 * (ch + 1));
        QVERIFY(!throttle()->hasPending());
    }

    // --- typed values and keys ---

    void typedValues_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("shown");
        // Each row types into channel 6 and expects the position reached plus all three texts. The
        // typed text is replaced by the text of that position, so "1" ms lands on 48 and then
        // reads 1.01.
        QTest::newRow("ms 1") << 0 << "1" << 48 << QStringList{"1.01", "0.35", "1.15"};
        QTest::newRow("ms 0.01") << 0 << "0.01" << 0 << QStringList{"0.00", "0.00", "0.00"};
        QTest::newRow("ms over the top") << 0 << "2000.03" << 95239 << QStringList{"2000.02", "688.86", "2260.04"};
        QTest::newRow("metres 1") << 1 << "1" << 138 << QStringList{"2.90", "1.00", "3.28"};
        QTest::newRow("metres over the top") << 1 << "688.87" << 95239 << QStringList{"2000.02", "688.86", "2260.04"};
        QTest::newRow("feet 1") << 2 << "1" << 42 << QStringList{"0.88", "0.30", "0.98"};
        QTest::newRow("feet just over") << 2 << "2260.05" << 95239 << QStringList{"2000.02", "688.86", "2260.04"};
        QTest::newRow("negative") << 1 << "-2" << 0 << QStringList{"0.00", "0.00", "0.00"};
    }
    void typedValues()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(QStringList, shown);
        // Channel 6 starts at 7 and is flushed, so each row's change shows up as exactly one
        // queued channel.
        form->messgeformpeq(6, 7);
        drain();
        showActive();
        typeInto(edit(6, unit), typed);
        QCOMPARE(slider(6)->value(), position);
        QCOMPARE(texts(6), shown);
        QCOMPARE(pending(), QList<int>{6});
    }

    // Text that is not a number is refused: the position stays and the edits show it again.
    void garbageIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        for (const char *text : {"abc", "", "nan", "1e400", "5 m"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void garbageIsRefused()
    {
        QFETCH(QString, typed);
        form->messgeformpeq(1, 476);
        drain();
        showActive();
        // Every refused text is typed into the feet edit. Refusal must put back all three texts of
        // 476 and queue nothing.
        typeInto(edit(1, 2), typed);
        QCOMPARE(slider(1)->value(), 476);
        QCOMPARE(texts(1), (QStringList{"10.00", "3.44", "11.29"}));
        QVERIFY(!throttle()->hasPending());
    }

    void sameValueShowsThePositionTexts()
    {
        form->messgeformpeq(1, 48);
        drain();
        showActive();
        // 48 reads 1.01 ms and "1.0" maps back to 48, so nothing is queued, yet the edit is
        // rewritten to 1.01.
        typeInto(edit(1, 0), QStringLiteral("1.0"));
        QCOMPARE(slider(1)->value(), 48);
        QCOMPARE(edit(1, 0)->text(), QStringLiteral("1.01"));
        QVERIFY(!throttle()->hasPending());
    }

    void leavingAnEditAppliesNothing()
    {
        showActive();
        edit(4, 0)->setFocus();
        edit(4, 0)->setText(QStringLiteral("25"));
        // Tab moves the focus away without Return, so the 25 is dropped and the slider stays at
        // its start of 1.
        QTest::keyClick(edit(4, 0), Qt::Key_Tab);
        QVERIFY(!edit(4, 0)->hasFocus());
        QCOMPARE(slider(4)->value(), 1);
        // The edit shows the position held again, not the text dropped.
        QCOMPARE(texts(4), (QStringList{"0.02", "0.01", "0.03"}));
        QVERIFY(!throttle()->hasPending());
    }

    void arrowKeysStepTheFocusedEdit()
    {
        // Starting one below the top: Up steps to 95239, a second Up stays there, and Down in the
        // feet edit steps back. Arrow keys act on whichever edit receives them.
        form->messgeformpeq(10, 95238);
        drain();
        showActive();
        edit(10, 1)->setFocus();
        QTest::keyClick(edit(10, 1), Qt::Key_Up);
        QCOMPARE(slider(10)->value(), 95239);
        QCOMPARE(texts(10), (QStringList{"2000.02", "688.86", "2260.04"}));
        QCOMPARE(pending(), QList<int>{10});
        QTest::keyClick(edit(10, 1), Qt::Key_Up);
        QCOMPARE(slider(10)->value(), 95239);
        QTest::keyClick(edit(10, 2), Qt::Key_Down);
        QCOMPARE(slider(10)->value(), 95238);

        // Escape in an edit must not close or hide the form.
        QTest::keyClick(edit(10, 1), Qt::Key_Escape);
        QVERIFY(form->isVisible());
    }

    // --- reloads ---

    void reloadShowsTheRecordAndSendsNothing()
    {
        QSignalSpy shown(form, &FormDelay::updatedelayvalues);
        fx->record->delays[3].flags = 0x80;
        fx->record->delays[4].flags = 0x81; // not the switch value: shown off
        fx->record->delays[6].setPosition(476);
        fx->record->delays[7].positionHigh = 1000; // out of range: shown clamped
        // Flags of exactly 0x80 show the switch on. Channel 7's clamped position is also written
        // back to the state as milliseconds.
        form->updatedelayview(0);
        QCOMPARE(texts(0), (QStringList{"0.00", "0.00", "0.00"}));
        QCOMPARE(texts(6), (QStringList{"10.00", "3.44", "11.29"}));
        QCOMPARE(slider(7)->value(), 95239);
        QCOMPARE(fx->state.delayMs[7], DelayUnits::valuesOf(95239).milliseconds);
        QVERIFY(delaySwitch(3)->isChecked());
        QVERIFY(!delaySwitch(4)->isChecked());
        QCOMPARE(shown.size(), 12); // Every display copy is refreshed
        // suppressDelaySend is back at 0 after the reload, and ten ticks after it still send no
        // frame.
        QCOMPARE(int(fx->state.suppressDelaySend), 0);
        QVERIFY(!throttle()->hasPending());
        for (int i = 0; i < 10; ++i)
            throttle()->tick();
        QVERIFY(delayFrames().isEmpty());
    }

    void reloadKeepsUserChanges()
    {
        form->messgeformpeq(4, 10);
        fx->record->delays[4].setPosition(20);
        // The zero-delay timer lands the channel 5 change inside the reload. Channel 4's earlier
        // change and channel 5's change both stay queued, in that order, and each sends one
        // payload on drain.
        QTimer::singleShot(0, form, [this] { form->messgeformpeq(5, 30); });
        form->updatedelayview(0);
        QCOMPARE(pending(), (QList<int>{4, 5}));
        drain();
        QCOMPARE(delayFrames(), (QList<QByteArray>{QByteArray::fromHex("10140000"), QByteArray::fromHex("111e0000")}));
    }

    // A switch clicked while a reload keeps sends off the wire goes out once the reload is over.
    void switchDuringAReloadIsSentAfterIt()
    {
        // The click lands inside the reload. It sends nothing then, but leaves channel 8 queued,
        // and its payload goes out on drain.
        QTimer::singleShot(0, form, [this] { delaySwitch(8)->click(); });
        form->updatedelayview(0);
        QVERIFY(delayFrames().isEmpty());
        QCOMPARE(pending(), QList<int>{8});
        drain();
        QCOMPARE(delayFrames(), QList<QByteArray>{QByteArray::fromHex("14000080")});
    }

    // A channel switch or second reload asked for during a reload runs after it.
    void nestedReloadWaitsForTheFirst()
    {
        // A second device record holds its own channel 0 position. During the outer reload, the
        // lambda switches to that record and asks for a reload and a channel switch. The slider
        // still reads the first record's 100 inside the lambda. Only after the outer reload does
        // it show 200, with the button for delayEditChannel 9 selected, which is channel 8.
        DeviceRecord *second = addDeviceRecord(0x48, 2);
        second->delays[0].setPosition(200);
        fx->record->delays[0].setPosition(100);
        int seenInside = -1;
        QTimer::singleShot(0, form, [&] {
            fx->state.curDevice = second;
            fx->state.delayEditChannel = 9;
            form->updatedelayview(0);
            form->updatedelay();
            seenInside = slider(0)->value();
        });
        form->updatedelayview(0);
        QCOMPARE(seenInside, 100);
        QCOMPARE(slider(0)->value(), 200);
        QCOMPARE(checkedButtons(), QList<int>{8});
    }

    void modelShowsItsChannels_data() { addModelRows(); }
    void modelShowsItsChannels()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, hidden);
        // A reload with 2 comes before the row's model, so the hidden channels are checked after a
        // change of model.
        form->updatedelayview(2);
        form->updatedelayview(model);
        verifyHiddenChannels(form, QStringLiteral("widgetdelay"), hidden);
    }

    // --- lock overlay, channel selection, closing ---

    void lockOverlay_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("lockState");
        QTest::addColumn<bool>("covered");
        // The overlay covers only when the device is connected and lockState is 1 or 3. lockState
        // 2, or any lock while offline, leaves it off. A covering overlay also disables channel
        // 11's slider, edit and switch.
        QTest::newRow("unlocked") << 1 << 0 << false;
        QTest::newRow("change only") << 1 << 1 << true;
        QTest::newRow("change and view") << 1 << 2 << false;
        QTest::newRow("change and mute") << 1 << 3 << true;
        QTest::newRow("offline, locked") << 0 << 1 << false;
    }
    void lockOverlay()
    {
        QFETCH(int, connected);
        QFETCH(int, lockState);
        QFETCH(bool, covered);
        fx->record->connected = quint8(connected);
        fx->record->lockState = quint8(lockState);
        form->updatedelaylock();
        QCOMPARE(overlay()->isCovering(), covered);
        if (covered)
            QCOMPARE(overlay()->geometry(), QRect(0, 0, 1011, 700));
        QCOMPARE(slider(11, 2)->isEnabled(), !covered);
        QCOMPARE(edit(11, 0)->isEnabled(), !covered);
        QCOMPARE(delaySwitch(11)->isEnabled(), !covered);
    }

    // Under the overlay neither the keyboard nor the wheel changes a delay.
    void lockBlocksKeyboardAndWheel()
    {
        showActive();
        edit(0, 0)->setFocus();
        fx->record->lockState = 1;
        form->updatedelaylock();
        // Keys go both to the form and straight to the slider, and the wheel event to the slider.
        // The slider must stay at its start of 1 with nothing queued.
        QTest::keyClick(form, Qt::Key_Up);
        QTest::keyClick(slider(0), Qt::Key_Right);
        QWheelEvent wheel(QPointF(10, 5), slider(0)->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider(0), &wheel);
        QCOMPARE(slider(0)->value(), 1);
        QVERIFY(!throttle()->hasPending());
    }

    void overviewSelectsAChannel()
    {
        // delayEditChannel counts from 1, so 7 selects channel 6. The values 0 and 13 fall outside
        // 1..12 and leave that selection as it is.
        fx->state.delayEditChannel = 7;
        form->updatedelay();
        QCOMPARE(checkedButtons(), QList<int>{6});
        for (int c : {0, 13}) {
            fx->state.delayEditChannel = c;
            form->updatedelay();
        }
        QCOMPARE(checkedButtons(), QList<int>{6});
    }

    void closeOnlyHidesTheView()
    {
        QMdiArea area;
        // std::exchange hands the form to the helper and nulls the member, so cleanup does not
        // delete it.
        verifyCloseOnlyHides(area, std::exchange(form, nullptr), fx->state.delaySubWindow);
        fx->state.delaySubWindow = nullptr; // the area deletes the view and its window
    }
};

QTEST_MAIN(TestFormDelay)
#include "tst_formdelay.moc"
