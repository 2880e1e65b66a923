#include "EditorFixture.h"
#include "MeterCovers.h"
#include "FormGain.h"

#include "Commands.h"
#include "ConnectedRecord.h"
#include "LockOverlay.h"

#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace EditorTest;

namespace {

const QString mutedStyle = QStringLiteral("background-image:url(:/gain/skin/gainm1.png);");
const QString unmutedStyle = QStringLiteral("background-image:url(:/gain/skin/gainm0.png);");

} // namespace

class TestFormGain : public QObject
{
    Q_OBJECT

private:
    EditorFixture *fx = nullptr;
    FormGain *form = nullptr;

    QSlider *slider(int ch) const { return form->findChild<QSlider *>(suffixed("vlSliderGain", ch)); }
    QDoubleSpinBox *spin(int ch) const { return form->findChild<QDoubleSpinBox *>(suffixed("lineEdit", ch)); }
    QPushButton *mute(int ch) const { return form->findChild<QPushButton *>(suffixed("btngainm", ch)); }
    QPushButton *stepUp(int ch) const { return form->findChild<QPushButton *>(suffixed("btnup", ch)); }
    QPushButton *stepDown(int ch) const { return form->findChild<QPushButton *>(suffixed("btndown", ch)); }
    QWidget *cover(int ch) const { return form->findChild<QWidget *>(suffixed("widgetlights", ch)); }
    QWidget *strip(int ch) const { return form->findChild<QWidget *>(QStringLiteral("widgetgain%1").arg(ch + 1)); }
    QPushButton *channelButton(int ch) const { return EditorTest::channelButton(form, ch); }
    SendThrottle *throttle() const { return form->findChild<SendThrottle *>(); }
    QTimer *meterTimer() const { return form->findChild<QTimer *>(QStringLiteral("meterTimer")); }
    LockOverlay *overlay() const { return form->findChild<LockOverlay *>(QStringLiteral("widgetgainlockback")); }
    QList<int> pending() const { return throttle()->pendingKeys(); }
    QList<int> checkedButtons() const { return checkedChannels(form); }
    QList<int> drain() const { return drainThrottle(form, *fx, CMD_GAIN); }
    QList<QByteArray> gainFrames() const { return fx->payloads(CMD_GAIN); }
    bool metersLit() const { return MeterCovers::allAt(form, 0); }
    bool metersAtFloor() const { return MeterCovers::allAt(form, MeterCovers::floorHeight); }

    // Answers the next `count` level requests as the processor would. A request that comes well
    // inside a second of the last reply finds the meters still lit; a later one proves nothing,
    // as on a busy machine it may really come after a second without a reply.
    void answerLevelRequests(const QString &levels, int count, QElapsedTimer &sinceReply)
    {
        for (int i = 0; i < count; ++i) {
            const qsizetype asked = fx->payloads(CMD_READ_LEVELS).size();
            QTRY_VERIFY_WITH_TIMEOUT(fx->payloads(CMD_READ_LEVELS).size() > asked, 5000);
            if (sinceReply.elapsed() < 500)
                QVERIFY2(metersLit(), qPrintable(QStringLiteral("dark at request %1, %2 ms after a reply")
                                                     .arg(i + 1)
                                                     .arg(sinceReply.elapsed())));
            sinceReply.start(); // before the reply: never shorter than the time the view measures
            form->readlight(levels);
        }
    }

    void showActive() { QVERIFY(activate(form)); }

private slots:
    void init()
    {
        fx = new EditorFixture;
        form = new FormGain;
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
        delete fx;
        fx = nullptr;
    }

    // Closing the view while a value field holds the focus: the field finishes its editing as
    // the window goes away, and the view may not act on it then.
    void closedWhileTyping()
    {
        showActive();
        spin(6)->setFocus();
        QTRY_VERIFY(spin(6)->hasFocus());
        QTest::keyClicks(spin(6), QStringLiteral("5"));
        QTRY_COMPARE(QApplication::activeWindow(), form);
        delete form;
        form = nullptr;
    }

    void buildsEveryNamedWidget()
    {
        QCOMPARE(form->objectName(), QStringLiteral("FormGain"));
        QCOMPARE(form->size(), QSize(930, 700));
        for (const char *name : {"widgetgain", "widgetgaintop", "widgetagainback", "widgetgainlockback"})
            QVERIFY2(form->findChild<QWidget *>(QString::fromLatin1(name)), name);
        for (int ch = 0; ch < 12; ++ch) {
            QVERIFY(slider(ch) && spin(ch) && mute(ch) && stepUp(ch) && stepDown(ch) && cover(ch) && strip(ch));
            QCOMPARE(slider(ch)->maximum(), 520);
            QCOMPARE(slider(ch)->value(), 400);
            QCOMPARE(spin(ch)->value(), 0.0);
            QCOMPARE(cover(ch)->geometry(), QRect(40, 295, 12, 135));
            QVERIFY(channelButton(ch)->isCheckable() && channelButton(ch)->autoExclusive());
        }
        QCOMPARE(strip(5)->geometry(), QRect(385, 80, 75, 484));
        QCOMPARE(channelButton(6)->text(), QStringLiteral("OUT3"));
        QVERIFY(overlay()->isHidden());
        QVERIFY(!meterTimer()->isActive()); // nothing to poll until the view is in use
    }

    // --- frames and the throttle ---

    void stepSendsTheGainFrame()
    {
        stepUp(0)->click();
        QCOMPARE(slider(0)->value(), 401);
        QCOMPARE(spin(0)->value(), 0.1);
        QCOMPARE(fx->record->levels[0].gain, 401);
        QCOMPARE(drain(), (QList<int>{-1, -1, -1, -1, 0x00}));
        QCOMPARE(fx->sender.lastFrame(), QByteArray::fromHex("b1b2b3480150" "0400009101" "67" "a4a5a6"));
    }

    // Edits on several channels inside one window all arrive, one frame a tick, each with the
    // value the channel holds when its frame is built.
    void burstOnSeveralChannelsLosesNothing()
    {
        stepUp(0)->click();
        stepUp(1)->click();
        stepUp(6)->click();
        stepUp(6)->click();
        stepUp(0)->click();
        QCOMPARE(pending(), (QList<int>{0, 1, 6}));
        QCOMPARE(drain(), (QList<int>{0x00, 0x01, 0x12}));
        QCOMPARE(gainFrames(), (QList<QByteArray>{QByteArray::fromHex("00009201"), QByteArray::fromHex("01009101"),
                                                  QByteArray::fromHex("12009201")}));
        QCOMPARE(checkedButtons(), QList<int>{0});
    }

    // A drag sends a gain on every throttle tick. The level requests go on between the gains, so
    // the meters follow the processor's levels during the drag, and the gains keep their throttle.
    // The drag is counted in gains, not in time: a busy machine only makes it last longer. How long
    // the meters wait for a request is a figure of bench/gaindrag.
    void metersFollowTheLevelsDuringADrag()
    {
        const QString fullScale = QStringLiteral("3c3c3c3c3c3c3c3c3c3c3c3c");
        const QString silence(24, QLatin1Char('0'));
        fx->state.gainViewActive = 1;
        showActive();
        slider(4)->setFocus();
        QVERIFY(meterTimer()->isActive());
        form->readlight(fullScale);

        QString levels = fullScale;
        const qsizetype framesBefore = fx->sender.frames.size();
        const qsizetype requestsBefore = fx->payloads(CMD_READ_LEVELS).size();
        qsizetype answered = requestsBefore;
        int position = 0;
        // A step every 8 ms, each level request answered as the processor would, until done()
        // holds; the limit only shows that nothing hung.
        const auto dragUntil = [&](const std::function<bool()> &done) {
            const QDeadlineTimer limit(30000);
            while (!done() && !limit.hasExpired()) {
                slider(4)->setValue(position);
                position = (position + 1) % 521;
                QTest::qWait(8);
                for (const qsizetype asked = fx->payloads(CMD_READ_LEVELS).size(); answered < asked; ++answered)
                    form->readlight(levels);
            }
            return done();
        };
        QElapsedTimer drag;
        drag.start();
        // The processor falls silent after 30 gains; the drag goes on for 30 more.
        const bool litBeforeTheSilence = dragUntil([&] { return gainFrames().size() >= 30 && metersLit(); });
        levels = silence;
        const bool fellDuringTheDrag = dragUntil([&] { return gainFrames().size() >= 60 && metersAtFloor(); });
        const qint64 dragMs = drag.elapsed();

        // The gains handed to the link in a row, without a level request between them.
        int gainsInARow = 0;
        int mostGainsInARow = 0;
        for (const QByteArray &frame : fx->sender.frames.mid(framesBefore)) {
            if (quint8(frame.at(5)) == CMD_READ_LEVELS)
                gainsInARow = 0;
            else if (quint8(frame.at(5)) == CMD_GAIN)
                mostGainsInARow = qMax(mostGainsInARow, ++gainsInARow);
        }
        const qsizetype requests = fx->payloads(CMD_READ_LEVELS).size() - requestsBefore;
        const int gains = int(gainFrames().size());
        qInfo("%lld level requests and %d gains in %lld ms, at most %d gains in a row", qint64(requests), gains,
              dragMs, mostGainsInARow);

        // Two or three gains fit in a meter period: the requests go on between them from the
        // start of the drag to its end.
        QVERIFY2(mostGainsInARow <= 4, qPrintable(QStringLiteral("%1 gains sent in a row without a level request")
                                                      .arg(mostGainsInARow)));
        QVERIFY(litBeforeTheSilence);
        QVERIFY(fellDuringTheDrag);
        // Never faster than one request a meter period either (a coarse timer may come 5 % early).
        QVERIFY2(requests <= 1 + dragMs / 95,
                 qPrintable(QStringLiteral("%1 level requests in a %2 ms drag").arg(requests).arg(dragMs)));
        // The gains keep their throttle: one a tick at the most (a coarse timer may come 10 % early).
        QVERIFY2(gains <= 1 + dragMs / 45, qPrintable(QStringLiteral("%1 gains in %2 ms").arg(gains).arg(dragMs)));
    }

    // Levels belong to the processor that sent them: another one chosen starts at the floor,
    // whether the main window says so at once or the next request notices, and lights with its
    // own replies.
    void metersStartAtTheFloorForAnotherProcessor_data()
    {
        QTest::addColumn<bool>("told");
        QTest::newRow("told by the main window") << true;
        QTest::newRow("noticed by the next request") << false;
    }
    void metersStartAtTheFloorForAnotherProcessor()
    {
        QFETCH(bool, told);
        DeviceRecord *other = addDeviceRecord(0x26, 2);
        connectAsRead(other);
        fx->state.gainViewActive = 1;
        form->show();
        QVERIFY(meterTimer()->isActive());
        form->readlight(QStringLiteral("3c3c3c3c3c3c3c3c3c3c3c3c"));
        QVERIFY(metersLit());

        const qsizetype asked = fx->payloads(CMD_READ_LEVELS).size();
        fx->state.curDevice = other;
        fx->state.modelCode = 0x26;
        fx->state.deviceId = 2;
        if (told)
            form->updateMeterTimer();
        else
            QTRY_VERIFY_WITH_TIMEOUT(fx->payloads(CMD_READ_LEVELS).size() > asked, 5000);
        QVERIFY(metersAtFloor());
        QVERIFY(meterTimer()->isActive());

        form->readlight(QStringLiteral("1e1e1e1e1e1e1e1e1e1e1e1e"));
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(cover(ch)->height(), 60);
    }

    // A send while the meters are not in use leaves their timer stopped.
    void sendLeavesAStoppedMeterTimerStopped()
    {
        for (int i = 0; i < 4; ++i)
            stepDown(3)->click();
        throttle()->tick();
        QCOMPARE(gainFrames().size(), 1);
        QVERIFY(!meterTimer()->isActive());
    }

    void stepsStopAtTheEnds()
    {
        fx->record->levels[2].gain = 520;
        fx->record->levels[3].gain = 0;
        form->updategainview(0);
        stepUp(2)->click();
        stepDown(3)->click();
        QCOMPARE(slider(2)->value(), 520);
        QCOMPARE(slider(3)->value(), 0);
        QVERIFY(!throttle()->hasPending());
    }

    void keyboardOnAFocusedSliderCounts()
    {
        showActive();
        slider(7)->setFocus();
        QTest::keyClick(slider(7), Qt::Key_Up);
        QCOMPARE(slider(7)->value(), 401);
        QCOMPARE(pending(), QList<int>{7});
    }

    void typedGainAppliesTheNearestStep()
    {
        showActive();
        QSignalSpy shown(form, &FormGain::updategainvalues);
        spin(4)->setFocus();
        spin(4)->selectAll();
        QTest::keyClicks(spin(4), QStringLiteral("2.3"));
        QTest::keyClick(spin(4), Qt::Key_Return);
        QCOMPARE(slider(4)->value(), 423);
        QCOMPARE(fx->record->levels[4].gain, 423);
        QCOMPARE(fx->state.gainDb[4], 2.3f);
        QCOMPARE(shown.last().at(0).toInt(), 4);
        QCOMPARE(pending(), QList<int>{4});

        // The spin box refuses what is not a number: the value stays.
        spin(4)->selectAll();
        QTest::keyClicks(spin(4), QStringLiteral("abc"));
        QTest::keyClick(spin(4), Qt::Key_Return);
        QCOMPARE(slider(4)->value(), 423);
        QCOMPARE(spin(4)->value(), 2.3);
    }

    void peqPageEntry()
    {
        form->messgeformpeq(3, 450);
        QCOMPARE(slider(3)->value(), 450);
        QCOMPARE(spin(3)->value(), 5.0);
        QCOMPARE(pending(), QList<int>{3});

        // A channel outside 0..11 is ignored.
        form->messgeformpeq(12, 450);
        form->messgeformpeq(-1, 450);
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
        QTest::newRow("IN-B of all four") << QList<int>{0, 1, 2, 3} << 1 << 3;
        QTest::newRow("IN-D of all four") << QList<int>{0, 1, 2, 3} << 3 << 3;
        QTest::newRow("OUT1 of OUT1-OUT2") << QList<int>{4, 5} << 4 << 5;
        QTest::newRow("OUT8 of OUT3, OUT8") << QList<int>{6, 11} << 11 << 11;
    }
    void linkedChangeMovesTheGroup()
    {
        QFETCH(QList<int>, group);
        QFETCH(int, changed);
        QFETCH(int, sent);
        fx->link(group);
        form->messgeformpeq(changed, 300);
        for (int ch = 0; ch < 12; ++ch) {
            const bool inGroup = group.contains(ch);
            QCOMPARE(slider(ch)->value(), inGroup ? 300 : 400);
            QCOMPARE(spin(ch)->value(), inGroup ? -10.0 : 0.0);
            QCOMPARE(fx->record->levels[ch].gain, inGroup ? 300 : 400);
            QCOMPARE(fx->state.gainDb[ch], inGroup ? -10.0f : 0.0f);
        }
        QCOMPARE(pending(), QList<int>{sent});
        QCOMPARE(checkedButtons(), QList<int>{sent});
    }

    // The group's highest channel is sent even when its slider already held the value.
    void linkedChangeCountsWhenTheTargetDidNotMove()
    {
        fx->link({0, 1, 2});
        fx->record->levels[2].gain = 300;
        form->updategainview(0);
        form->messgeformpeq(0, 300);
        QCOMPARE(pending(), QList<int>{2});
    }

    void groupFlagOffMeansUnlinked()
    {
        fx->link({4, 5, 6});
        fx->state.outputsLinked = 0;
        stepUp(4)->click();
        QCOMPARE(slider(5)->value(), 400);
        QCOMPARE(pending(), QList<int>{4});
    }

    // A reload sets each channel from the record, never from its link group.
    void reloadDoesNotPropagate()
    {
        fx->link({0, 1, 2});
        form->messgeformpeq(0, 250); // leaves the group's target behind from a user change
        QVERIFY(!drain().isEmpty());
        const int gains[3] = {100, 200, 300};
        for (int ch = 0; ch < 3; ++ch)
            fx->record->levels[ch].gain = gains[ch];
        form->updategainview(0);
        for (int ch = 0; ch < 3; ++ch)
            QCOMPARE(slider(ch)->value(), gains[ch]);
        QVERIFY(!throttle()->hasPending());
    }

    void linkedMuteSendsOnlyTheClickedChannel()
    {
        fx->link({4, 5});
        mute(4)->click();
        QCOMPARE(gainFrames(), QList<QByteArray>{QByteArray::fromHex("10019001")});
        QCOMPARE(fx->sender.lastFrame(), QByteArray::fromHex("b1b2b3480150" "0410019001" "77" "a4a5a6"));
        QCOMPARE(int(fx->record->levels[4].mute), 1);
        QCOMPARE(int(fx->record->levels[5].mute), 1);
        QCOMPARE(mute(4)->styleSheet(), mutedStyle);
        QCOMPARE(mute(5)->styleSheet(), mutedStyle);
        QCOMPARE(mute(6)->styleSheet(), unmutedStyle);
        QCOMPARE(checkedButtons(), QList<int>{4});

        mute(4)->click();
        QCOMPARE(gainFrames().last(), QByteArray::fromHex("10009001"));
        QCOMPARE(int(fx->record->levels[5].mute), 0);
    }

    // A mute click does not take the place of another channel's pending gain change.
    void muteKeepsAPendingGainChange()
    {
        QSignalSpy muteShown(form, &FormGain::upmetubtns);
        stepUp(1)->click();
        mute(4)->click();
        QCOMPARE(muteShown.size(), 1);
        QCOMPARE(checkedButtons(), QList<int>{4});
        drain();
        QCOMPARE(gainFrames(), (QList<QByteArray>{QByteArray::fromHex("10019001"), QByteArray::fromHex("01009101")}));
    }

    // --- reloads ---

    void reloadShowsTheRecordAndSendsNothing()
    {
        QSignalSpy shown(form, &FormGain::updategainvalues);
        QSignalSpy muteShown(form, &FormGain::upmetubtns);
        for (int ch = 0; ch < 12; ++ch)
            fx->record->levels[ch] = {quint8(ch == 9 ? 2 : 0), 400};
        fx->record->levels[1].gain = 123;
        fx->record->levels[8].gain = 600; // out of range: shown clamped
        form->updategainview(0);

        QCOMPARE(slider(1)->value(), 123);
        QCOMPARE(spin(1)->value(), -27.7);
        QCOMPARE(slider(8)->value(), 520);
        QCOMPARE(fx->state.gainDb[8], 12.0f);
        QCOMPARE(fx->record->levels[8].gain, 520);
        // Every display copy is refreshed, moved or not.
        QCOMPARE(shown.size(), 12);
        QCOMPARE(muteShown.size(), 1);
        QCOMPARE(mute(9)->styleSheet(), mutedStyle); // any non-zero mute byte is muted
        QCOMPARE(mute(0)->styleSheet(), unmutedStyle);
        QCOMPARE(int(fx->state.suppressGainSend), 0);
        QVERIFY(!throttle()->hasPending());
        for (int i = 0; i < 10; ++i)
            throttle()->tick();
        QVERIFY(gainFrames().isEmpty());
    }

    void reloadKeepsUserChanges()
    {
        stepUp(4)->click(); // made before the reload
        fx->record->levels[4].gain = 300;
        QTimer::singleShot(0, form, [this] { form->messgeformpeq(5, 100); }); // made during its wait
        form->updategainview(0);
        QCOMPARE(pending(), (QList<int>{4, 5}));
        drain();
        QCOMPARE(gainFrames(), (QList<QByteArray>{QByteArray::fromHex("10002c01"), QByteArray::fromHex("11006400")}));
    }

    // A mute clicked while a reload keeps sends off the wire goes out once the reload is over,
    // whether it was clicked here or on the PEQ page (which stores it and hands it over).
    void muteDuringAReloadIsSentAfterIt_data()
    {
        QTest::addColumn<bool>("fromPeqPage");
        QTest::newRow("own button") << false;
        QTest::newRow("PEQ page") << true;
    }
    void muteDuringAReloadIsSentAfterIt()
    {
        QFETCH(bool, fromPeqPage);
        QTimer::singleShot(0, form, [this, fromPeqPage] {
            if (!fromPeqPage) {
                mute(4)->click();
                return;
            }
            fx->record->levels[4].mute = 1;
            form->mutefrompeq(4);
            form->mutefrompeq(12); // not a channel
        });
        form->updategainview(0);
        QVERIFY(gainFrames().isEmpty());
        QCOMPARE(pending(), QList<int>{4});
        drain();
        QCOMPARE(gainFrames(), QList<QByteArray>{QByteArray::fromHex("10019001")});
    }

    // A second reload asked for during the first one's wait runs after it, not inside it.
    void nestedReloadWaitsForTheFirst()
    {
        DeviceRecord *second = addDeviceRecord(0x48, 2);
        connectAsRead(second);
        second->levels[0].gain = 200;
        fx->record->levels[0].gain = 100;
        int seenInside = -1;
        QTimer::singleShot(0, form, [&] {
            fx->state.curDevice = second;
            fx->state.gainEditChannel = 12;
            form->updategainview(0);
            form->updategain();
            seenInside = slider(0)->value();
        });
        form->updategainview(0);
        QCOMPARE(seenInside, 100);
        QCOMPARE(slider(0)->value(), 200);
        QCOMPARE(checkedButtons(), QList<int>{11});
    }

    void modelShowsItsChannels_data() { addModelRows(); }
    void modelShowsItsChannels()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, hidden);
        form->updategainview(2);
        form->updategainview(model);
        verifyHiddenChannels(form, QStringLiteral("widgetgain"), hidden);
    }

    void unknownModelOnlySetsTheOverlay()
    {
        fx->record->lockState = 3;
        fx->record->levels[0].gain = 100;
        form->updategainview(3);
        QVERIFY(overlay()->isCovering());
        QCOMPARE(slider(0)->value(), 400);
    }

    // --- lock overlay ---

    void lockOverlay_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("lockState");
        QTest::addColumn<int>("coveredHeight"); // 0: not shown
        QTest::newRow("unlocked") << 1 << 0 << 0;
        QTest::newRow("change only") << 1 << 1 << 510;
        QTest::newRow("change and view") << 1 << 2 << 510;
        QTest::newRow("change and mute") << 1 << 3 << 700;
        QTest::newRow("everything") << 1 << 4 << 0;
        QTest::newRow("offline, locked") << 0 << 3 << 0;
    }
    void lockOverlay()
    {
        QFETCH(int, connected);
        QFETCH(int, lockState);
        QFETCH(int, coveredHeight);
        fx->record->connected = quint8(connected);
        fx->record->lockState = quint8(lockState);
        form->updategainlock();
        QCOMPARE(overlay()->isCovering(), coveredHeight > 0);
        if (coveredHeight)
            QCOMPARE(overlay()->geometry(), QRect(0, 0, 1014, coveredHeight));
        QCOMPARE(slider(6)->isEnabled(), coveredHeight == 0);
        QCOMPARE(spin(6)->isEnabled(), coveredHeight == 0);
        QCOMPARE(channelButton(6)->isEnabled(), coveredHeight == 0);
        QCOMPARE(mute(6)->isEnabled(), coveredHeight != 700);

        fx->record->lockState = 0;
        form->updategainlock();
        QVERIFY(!overlay()->isCovering());
        QVERIFY(slider(6)->isEnabled() && mute(6)->isEnabled());
    }

    // The overlay stops the keyboard and the wheel too, while the mutes stay usable.
    void lockBlocksKeyboardAndWheel()
    {
        showActive();
        slider(0)->setFocus();
        fx->record->lockState = 1;
        form->updategainlock();
        QTest::keyClick(slider(0), Qt::Key_Up);
        QWheelEvent wheel(QPointF(10, 10), slider(0)->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider(0), &wheel);
        stepUp(0)->click();
        QCOMPARE(slider(0)->value(), 400);
        QVERIFY(!throttle()->hasPending());
        mute(0)->click();
        QCOMPARE(int(fx->record->levels[0].mute), 1);
    }

    // --- channel selection, meters, closing ---

    void overviewSelectsAChannel()
    {
        fx->record->levels[2].mute = 1;
        fx->state.gainEditChannel = 7;
        form->updategain();
        QCOMPARE(checkedButtons(), QList<int>{6});
        QCOMPARE(mute(2)->styleSheet(), mutedStyle);

        // Out of range selects nothing and reads nothing.
        fx->record->levels[3].mute = 1;
        for (int c : {0, 13, -5}) {
            fx->state.gainEditChannel = c;
            form->updategain();
        }
        QCOMPARE(checkedButtons(), QList<int>{6});
        QCOMPARE(mute(3)->styleSheet(), unmutedStyle);
    }

    void metersFollowTheLevelReply()
    {
        fx->state.gainViewActive = 1;
        form->show();
        form->readlight(QStringLiteral("3c011e64") + QString(16, QLatin1Char('0')));
        const int heights[12] = {0, 118, 60, 0, 135, 135, 135, 135, 135, 135, 135, 135};
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(cover(ch)->geometry(), QRect(39, 295, 12, heights[ch]));

        form->readlight(QStringLiteral("01010101")); // a short reply: the rest read level 0
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(cover(ch)->height(), ch < 4 ? 118 : 135);
    }

    // The meter timer runs only while the meters are in use, so an idle program has no timer
    // ticking for them.
    void metersArePolledOnlyWhileInUse_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("viewActive");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("requested");
        QTest::newRow("in use") << 1 << 1 << true << true;
        QTest::newRow("other view") << 1 << 0 << true << false;
        QTest::newRow("offline") << 0 << 1 << true << false;
        QTest::newRow("view hidden") << 1 << 1 << false << false;
    }
    void metersArePolledOnlyWhileInUse()
    {
        QFETCH(int, connected);
        QFETCH(int, viewActive);
        QFETCH(bool, shown);
        QFETCH(bool, requested);
        fx->record->connected = quint8(connected);
        fx->state.gainViewActive = quint8(viewActive);
        form->setVisible(shown);
        form->updateMeterTimer();
        QCOMPARE(meterTimer()->isActive(), requested);
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(250);
        // On a busy machine the first paint of the view can take the whole wait before the timer
        // gets its turn.
        if (requested)
            QTRY_VERIFY_WITH_TIMEOUT(!fx->payloads(CMD_READ_LEVELS).isEmpty(), 5000);
        const QList<QByteArray> requests = fx->payloads(CMD_READ_LEVELS);
        QCOMPARE(!requests.isEmpty(), requested);
        // Never faster than one request per period (100 ms; a coarse timer may come 5 % early).
        QVERIFY2(requests.size() <= 1 + clock.elapsed() / 95,
                 qPrintable(QStringLiteral("%1 requests in %2 ms").arg(requests.size()).arg(clock.elapsed())));
        if (requested)
            QCOMPARE(fx->sender.lastFrame(), QByteArray::fromHex("b1b2b3480156" "00" "57" "a4a5a6"));
    }

    // Hiding the view, or the device going offline without a word to the view, stops the requests.
    void metersStopWhenNoLongerInUse()
    {
        fx->state.gainViewActive = 1;
        form->show();
        QVERIFY(meterTimer()->isActive());
        form->hide();
        QVERIFY(!meterTimer()->isActive());

        form->show();
        QVERIFY(meterTimer()->isActive());
        fx->record->connected = 0;
        QTRY_VERIFY(!meterTimer()->isActive());
        QVERIFY(fx->payloads(CMD_READ_LEVELS).size() <= 1);
    }

    // Whatever stops the polling, no meter keeps a level that is no longer live, and an answer to
    // a request sent just before does not light them again.
    void metersFallToTheirFloorWhenPollingStops_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("view hidden") << 0;
        QTest::newRow("another view asked for") << 1;
        QTest::newRow("device offline, told") << 2;
        QTest::newRow("device offline, noticed by the next tick") << 3;
    }
    void metersFallToTheirFloorWhenPollingStops()
    {
        QFETCH(int, reason);
        const QString levels = QStringLiteral("3c3c3c3c3c3c3c3c3c3c3c3c");
        fx->state.gainViewActive = 1;
        form->show();
        QVERIFY(meterTimer()->isActive());
        form->readlight(levels);
        QCOMPARE(cover(0)->height(), 0); // full scale: nothing of the meter is covered

        switch (reason) {
        case 0:
            form->hide();
            break;
        case 1:
            fx->state.gainViewActive = 0;
            form->updateMeterTimer();
            break;
        case 2:
            fx->record->connected = 0;
            form->updateMeterTimer();
            break;
        case 3:
            fx->record->connected = 0;
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!meterTimer()->isActive(), 5000);
        form->readlight(levels); // late
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(cover(ch)->height(), 135);
    }

    // The requests go on but the processor no longer answers them: the meters fall to their floor
    // after about a second without a reply, not while replies keep coming, and light again when
    // they come back.
    void metersFallWhenRepliesStop()
    {
        const QString levels = QStringLiteral("3c3c3c3c3c3c3c3c3c3c3c3c");
        fx->state.gainViewActive = 1;
        form->show();
        QVERIFY(meterTimer()->isActive());
        QElapsedTimer sinceReply;
        sinceReply.start();
        form->readlight(levels);
        answerLevelRequests(levels, 15, sinceReply); // answered for well over a second in all
        if (QTest::currentTestFailed())
            return;

        QTRY_VERIFY_WITH_TIMEOUT(metersAtFloor(), 5000);
        QVERIFY2(sinceReply.elapsed() >= 900,
                 qPrintable(QStringLiteral("fell %1 ms after the last reply").arg(sinceReply.elapsed())));
        QVERIFY(meterTimer()->isActive()); // still asking

        sinceReply.start();
        form->readlight(levels);
        QVERIFY(metersLit());
        answerLevelRequests(levels, 3, sinceReply);
    }

    // Closing only hides the view, which ends the level requests while the gain view flag stays set.
    void closeOnlyHidesTheView()
    {
        QMdiArea area;
        FormGain *hosted = std::exchange(form, nullptr); // the area owns it now
        fx->state.gainViewActive = 1;
        verifyCloseOnlyHides(area, hosted, fx->state.gainSubWindow);
        fx->state.gainSubWindow = nullptr; // the area deletes the view and its window
        QCOMPARE(fx->state.gainViewActive, quint8(1));
        QVERIFY(!hosted->findChild<QTimer *>(QStringLiteral("meterTimer"))->isActive());
    }
};

QTEST_MAIN(TestFormGain)
#include "tst_formgain.moc"
