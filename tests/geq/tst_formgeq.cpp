/*
 * Drives the GEQ editor page FormGeq against an EditorFixture holding a device record, the shared
 * editor state and a sender that keeps outgoing frames. Tests find the page's children by object
 * name, move sliders or click buttons, then check the record's band words and bypass bytes, the
 * shared gain copies, the curve widget and the frames sent. Band moves go out through the page's
 * SendThrottle, ticked by hand through drain except in the set-all tests, which run on real time;
 * bypass clicks send at once outside a hold. QtTest runs init and cleanup around each test, so
 * each starts with a new fixture, every band word at step 300, and a new page.
 */
#include "EditorFixture.h"
#include "FormGeq.h"

#include "Commands.h"
#include "ConnectedRecord.h"
#include "FormGeqDraw.h"
#include "FormShowDraw.h"
#include "GeqCurve.h"
#include "LockOverlay.h"
#include "OrvantaResources.h"

#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace EditorTest;

namespace {

// Channel button names in index order, four inputs then eight outputs; index ch here is the same
// channel index show, shownChannel and the record arrays use, so OUT1 is index 4.
const char *const channelButtonNames[12] = {"btngeqina", "btngeqinb", "btngeqinc", "btngeqind",
                                            "btngeqout1", "btngeqout2", "btngeqout3", "btngeqout4",
                                            "btngeqout5", "btngeqout6", "btngeqout7", "btngeqout8"};

// One band frame as it goes out: channel code, band, low and high byte of the word.
QByteArray bandPayload(quint8 code, int band, unsigned word)
{
    // The word goes low byte first; char keeps only the low eight bits, so bits 0..15 reach the
    // payload and bit 15, the band bypass, sits in the fourth byte: 0x81C2 gives C2 then 81.
    const char bytes[] = {char(code), char(band), char(word & 0xFF), char(word >> 8)};
    return QByteArray(bytes, 4);
}

bool isCurveRed(const QImage &picture, int x, int y)
{
    const QColor colour = picture.pixelColor(x, y);
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

// The highest row of a column that the red curve crosses, -1 for none.
int curveTop(const QImage &picture, int x)
{
    // Scanning top down finds the smallest y, the highest point of the curve on screen.
    for (int y = 0; y < picture.height(); ++y)
        if (isCurveRed(picture, x, y))
            return y;
    return -1;
}

} // namespace

class TestFormGeq : public QObject
{
    Q_OBJECT

private:
    EditorFixture *fx = nullptr;
    FormGeq *form = nullptr;

    QSlider *slider(int band) const { return form->findChild<QSlider *>(suffixed("slidergeqgain", band)); }
    QPushButton *bandBypass(int band) const { return form->findChild<QPushButton *>(suffixed("btngeqpass", band)); }
    QPushButton *set0(int band) const { return form->findChild<QPushButton *>(suffixed("btngeqset0", band)); }
    QPushButton *setAll() const { return form->findChild<QPushButton *>(QStringLiteral("btngeqset0_32")); }
    QPushButton *channelBypass() const { return form->findChild<QPushButton *>(QStringLiteral("btneqbypassxx")); }
    QPushButton *channelButton(int ch) const
    {
        return form->findChild<QPushButton *>(QLatin1String(channelButtonNames[ch]));
    }
    LockOverlay *overlay() const { return form->findChild<LockOverlay *>(QStringLiteral("widgetgeqlockback")); }
    FormShowDraw *curve() const { return form->findChild<FormShowDraw *>(QStringLiteral("widgetgeqshow")); }
    SendThrottle *throttle() const { return form->findChild<SendThrottle *>(); }
    // Payloads of the kept frames with the given command; drain relies on new ones being appended
    // at the end.
    QList<QByteArray> bandFrames() const { return fx->payloads(CMD_GEQ_BAND); }
    QList<QByteArray> bypassFrames() const { return fx->payloads(CMD_BYPASS); }

    // Ticks the throttle by hand until nothing is pending; every tick may send one frame at most.
    QList<QByteArray> drain()
    {
        const int before = bandFrames().size();
        // The 200-tick cap stops a throttle that never empties from hanging the test; the loop
        // still ends as soon as hasPending turns false.
        for (int i = 0; i < 200 && throttle()->hasPending(); ++i) {
            const int sent = bandFrames().size();
            throttle()->tick();
            if (bandFrames().size() - sent > 1)
                return {"more than one frame in a tick"};
        }
        return bandFrames().mid(before);
    }

    void show(int ch)
    {
        // geqEditChannel counts from 1 while ch counts from 0; 0 and values past 12 leave the page
        // on its current channel.
        fx->state.geqEditChannel = ch + 1;
        form->updategeq();
    }

private slots:
    void init()
    {
        fx = new EditorFixture;
        // Every band of every channel starts at step 300, 0 dB and not bypassed, so a band a test
        // never touched can be told from one the page wrote.
        for (auto &channel : fx->record->geqBands)
            std::fill(std::begin(channel), std::end(channel), 300u);
        form = new FormGeq;
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
        delete fx;
        fx = nullptr;
    }

    void pageCarriesEveryName()
    {
        QStringList names = {"widgetgeq", "widgetgeqdraw", "widgetgeqtop", "btneqbypassxx", "btngeqset0_32",
                             "widgetgeqlockback", "label_59", "label_60", "label_61", "label_62"};
        // 31 bands, each with a slider, a bypass button, a set-0 button and a frequency label
        // named label_28 to label_58.
        for (int band = 0; band < 31; ++band)
            names << suffixed("slidergeqgain", band) << suffixed("btngeqpass", band)
                  << suffixed("btngeqset0", band) << QStringLiteral("label_%1").arg(28 + band);
        for (const char *name : channelButtonNames)
            names << QLatin1String(name);
        for (const QString &name : names)
            QVERIFY2(form->findChild<QWidget *>(name), qPrintable(name));
        QCOMPARE(form->objectName(), QStringLiteral("FormGeq"));
        QCOMPARE(form->maximumSize(), QSize(1014, 700));
        // Slider steps 0..450 cover -30 to +15 dB in tenths, with 300 at 0 dB.
        QCOMPARE(slider(0)->maximum(), 450);
        // Band sliders sit 27 px apart from x 35, so band 30 starts at 845; the buttons below
        // start 4 px further right, band 10 at 305 + 4 = 309 and band 20 at 575 + 4 = 579.
        QCOMPARE(slider(30)->geometry(), QRect(35 + 27 * 30, 285, 27, 263));
        QCOMPARE(bandBypass(10)->geometry(), QRect(309, 560, 20, 20));
        QCOMPARE(set0(20)->geometry(), QRect(579, 583, 20, 20));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("label_45"))->text(), QStringLiteral("1K"));
        QCOMPARE(channelButton(4)->geometry(), QRect(280, 4, 50, 20));
        QVERIFY(channelButton(0)->autoRepeat() && channelButton(0)->autoExclusive());
        QCOMPARE(setAll()->text(), QStringLiteral("Set0"));
        QVERIFY(overlay()->isHidden());
        QCOMPARE(curve()->geometry(), QRect(30, 13, 810, 225));
    }

    void sliderWritesWordDisplayAndMarker_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("bypassed");
        QTest::addColumn<unsigned>("word");
        QTest::addColumn<QString>("tip");
        QTest::newRow("lowest") << 0 << 0 << false << 0u << "Gain:-30.0dB\nFreq:20Hz";
        QTest::newRow("highest") << 6 << 450 << false << 450u << "Gain:15.0dB\nFreq:80Hz";
        // A bypassed word is the step plus 0x8000: 450 becomes 0x81C2.
        QTest::newRow("highest, band bypassed") << 6 << 450 << true << 0x81C2u << "Gain:15.0dB\nFreq:80Hz";
        QTest::newRow("last band") << 30 << 360 << false << 360u << "Gain:6.0dB\nFreq:20480Hz";
    }
    void sliderWritesWordDisplayAndMarker()
    {
        QFETCH(int, band);
        QFETCH(int, step);
        QFETCH(bool, bypassed);
        QFETCH(unsigned, word);
        QFETCH(QString, tip);
        // Index 4 is OUT1, whose band frames carry channel code 0x10.
        show(4);
        bandBypass(band)->setChecked(bypassed);
        slider(band)->setValue(step);
        QCOMPARE(fx->record->geqBands[4][band], word);
        QCOMPARE(slider(band)->toolTip(), tip);
        // The shared gain copy is (step - 300) / 10: step 450 gives 15.0 dB, step 0 gives -30.0.
        QCOMPARE(fx->state.geqGainDb[band], (step - 300) / 10.0);
        QCOMPARE(curve()->bandMarker().hoverText, tip);
        // The marker's x depends on the band alone, so it is compared with the point for 0 dB.
        QCOMPARE(curve()->bandMarker().x, GeqCurve::markerPoint(band, 0).x());
        QCOMPARE(drain(), QList<QByteArray>{bandPayload(0x10, band, word)});
    }

    void throttleTiming()
    {
        show(4);
        slider(2)->setValue(301);
        // A first change waits: four ticks pass with nothing sent and the fifth sends step 301.
        for (int i = 0; i < 4; ++i)
            throttle()->tick();
        QVERIFY(bandFrames().isEmpty());
        throttle()->tick();
        QCOMPARE(bandFrames(), QList<QByteArray>{bandPayload(0x10, 2, 301)});

        // Four moves of one band before the next tick leave one pending frame whose value keeps
        // being replaced; that tick sends only the last, 305, and nothing stays pending.
        for (int step = 302; step <= 305; ++step)
            slider(2)->setValue(step);
        throttle()->tick();
        QCOMPARE(bandFrames().size(), 2);
        QCOMPARE(bandFrames().last(), bandPayload(0x10, 2, 305));
        QVERIFY(!throttle()->hasPending());
    }

    // Several bands changed in one window all reach the processor, one frame a tick, each with
    // its value at the moment it is sent.
    void burstOfBandsLosesNothing()
    {
        show(5);
        // Index 5 frames carry code 0x11; band 2 moves twice but is queued once and goes out with
        // 320, its step when it is sent.
        slider(2)->setValue(310);
        slider(4)->setValue(200);
        slider(2)->setValue(320);
        slider(9)->setValue(450);
        const QList<QByteArray> sent = drain();
        QCOMPARE(sent, (QList<QByteArray>{bandPayload(0x11, 2, 320), bandPayload(0x11, 4, 200),
                                          bandPayload(0x11, 9, 450)}));
    }

    // A channel switch keeps what was changed on the channel left; the reload itself adds nothing.
    void channelSwitchKeepsPendingChange()
    {
        // A value that differs from the 300 fill shows that the switch reloaded channel 5 from the
        // record.
        fx->record->geqBands[5][7] = 250;
        show(4);
        slider(3)->setValue(301);
        channelButton(5)->click();
        QCOMPARE(form->shownChannel(), 5);
        QCOMPARE(fx->state.geqChannel, 5);
        QCOMPARE(slider(7)->value(), 250);
        // The pending move still goes out with OUT1's code 0x10, not the newly shown channel's.
        QCOMPARE(drain(), QList<QByteArray>{bandPayload(0x10, 3, 301)});
        QCOMPARE(fx->record->geqBands[5][7], 250u);
    }

    void reloadShowsRecordAndSendsNothing()
    {
        // Bit 15 marks band 0 bypassed and the low bits give step 100, which is -20 dB; bit 4 of
        // the bypass byte 0x11 checks the channel bypass.
        fx->record->geqBands[6][0] = 0x8000 | 100;
        fx->record->geqBands[6][30] = 450;
        fx->record->bypassFlags[6] = 0x11;
        fx->link({6, 7});
        show(6);
        QVERIFY(bandBypass(0)->isChecked());
        QCOMPARE(slider(0)->value(), 100);
        QCOMPARE(slider(30)->value(), 450);
        QVERIFY(channelBypass()->isChecked());
        QCOMPARE(fx->state.geqGainDb[0], -20.0);
        QCOMPARE(fx->state.geqGainDb[30], 15.0);
        QCOMPARE(slider(30)->toolTip(), QStringLiteral("Gain:15.0dB\nFreq:20480Hz"));
        QVERIFY(!throttle()->hasPending());
        // Linked channels follow the user only.
        QCOMPARE(fx->record->geqBands[7][30], 300u);
        QCOMPARE(fx->state.suppressGeqSend, quint8(0));
        // Display copies of unmoved sliders come back too.
        fx->state.geqGainDb[15] = 9.9;
        // updatenewdata reloads the channel, so the copy for band 15 goes back to the record's
        // step 300, 0.0 dB.
        form->updatenewdata();
        QCOMPARE(fx->state.geqGainDb[15], 0.0);
    }

    void linkedChannels_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("groupFlag");
        QTest::addColumn<QList<int>>("written");
        // For outputs, mask bit k means OUT(k+1), index 4 + k: 0x81 links OUT1 and OUT8, indices 4
        // and 11.
        QTest::newRow("OUT1 with OUT8") << 4 << 0x81 << true << QList<int>{4, 11};
        QTest::newRow("outputs not linked") << 4 << 0x81 << false << QList<int>{4};
        QTest::newRow("own bit only") << 5 << 0x02 << true << QList<int>{5};
        // Inputs take only the low four bits, so 0xF3 links indices 0 and 1 and the high bits are
        // dropped.
        QTest::newRow("input mask above bit 3") << 1 << 0xF3 << true << QList<int>{0, 1};
    }
    void linkedChannels()
    {
        QFETCH(int, channel);
        QFETCH(int, mask);
        QFETCH(bool, groupFlag);
        QFETCH(QList<int>, written);
        fx->record->linkMask[channel] = quint8(mask);
        (channel < 4 ? fx->state.inputsLinked : fx->state.outputsLinked) = groupFlag;
        show(channel);
        bandBypass(12)->setChecked(true);
        slider(12)->setValue(410);
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(fx->record->geqBands[ch][12], written.contains(ch) ? 0x8000u | 410u : 300u);
        const QList<QByteArray> sent = drain();
        // However many channels were written, one band frame goes out, for the shown channel's
        // band 12.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(int(sent.first().at(1)), 12);
    }

    void bandBypassSendsAtOnce()
    {
        show(4);
        slider(6)->setValue(450);
        // The bypass frame goes out on the click with no tick, carrying the band's current step
        // 450.
        bandBypass(6)->click();
        QCOMPARE(fx->record->geqBands[4][6], 0x81C2u);
        QCOMPARE(bandFrames(), QList<QByteArray>{bandPayload(0x10, 6, 0x81C2)});
        bandBypass(6)->click();
        // A second click clears bit 15 and keeps the step: 0x01C2 is 450.
        QCOMPARE(fx->record->geqBands[4][6], 0x01C2u);
        QCOMPARE(bandFrames().last(), bandPayload(0x10, 6, 0x01C2));
    }

    // The slider change made before the click still goes out with the throttle.
    void bandBypassLeavesOtherPendingBand()
    {
        show(4);
        slider(2)->setValue(301);
        bandBypass(4)->click();
        // Band 4's bypass leaves at once with the fill step, 0x8000 | 300, while band 2 stays
        // pending in the throttle.
        QCOMPARE(bandFrames(), QList<QByteArray>{bandPayload(0x10, 4, 0x8000 | 300)});
        QCOMPARE(drain(), QList<QByteArray>{bandPayload(0x10, 2, 301)});
    }

    // Another view's reload holds the GEQ frames: a band moved and a band bypass clicked meanwhile
    // both wait and go out after the hold.
    void editsDuringAnotherReloadHoldAreSentAfterIt()
    {
        show(4);
        {
            // The hold lasts for this block and ends when hold is destroyed.
            SuppressSend hold(fx->state.suppressGeqSend);
            slider(2)->setValue(310);
            bandBypass(7)->click();
            // Twelve ticks are more than the five a first frame needs, so the empty list comes
            // from the hold alone.
            for (int i = 0; i < 12; ++i)
                throttle()->tick();
            QVERIFY(bandFrames().isEmpty());
        }
        // The slider frame, queued first, leaves before the bypass frame.
        QCOMPARE(drain(), (QList<QByteArray>{bandPayload(0x10, 2, 310), bandPayload(0x10, 7, 0x8000 | 300)}));
    }

    void bypassedBandAddsNothingToTheCurve()
    {
        show(4);
        slider(17)->setValue(360);
        curve()->grab();
        QCOMPARE(curve()->paintedGains()[17], 6.0);
        bandBypass(17)->click();
        curve()->grab();
        // The bypassed band is painted at 0 dB while its slider keeps step 360.
        QCOMPARE(curve()->paintedGains()[17], 0.0);
        QCOMPARE(slider(17)->value(), 360);
    }

    void channelBypassClick_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("PEQ bypassed") << 0x01 << 0x11;
        QTest::newRow("back") << 0x11 << 0x01;
        // The click flips bit 4 and clears bits 5..7: 0xE1 has bit 4 clear and becomes 0x11, 0xF1
        // has it set and becomes 0x01.
        QTest::newRow("stray bits, bit 4 clear") << 0xE1 << 0x11;
        QTest::newRow("stray bits, bit 4 set") << 0xF1 << 0x01;
    }
    void channelBypassClick()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        fx->record->bypassFlags[5] = quint8(before);
        fx->record->bypassFlags[7] = 0x01;
        fx->link({5, 7}); // OUT2 and OUT4: mask 0x0A
        show(5);
        QSignalSpy toOverview(form, &FormGeq::geqbypassalltomain);
        channelBypass()->click();
        QCOMPARE(int(fx->record->bypassFlags[5]), after);
        // The linked channel takes only bit 4 from the click; its other bits, here 0x01, stay.
        QCOMPARE(int(fx->record->bypassFlags[7]), 0x01 | (after & 0x10));
        // One bypass frame, for the shown channel only: code 0x11 and then the new byte.
        QCOMPARE(bypassFrames(), QList<QByteArray>{QByteArray(1, char(0x11)) + char(after)});
        QCOMPARE(toOverview.count(), 1);
        QCOMPARE(channelBypass()->isChecked(), bool(after & 0x10));
    }

    void nothingSentWhileDisconnected()
    {
        // With connected at 0 the edits still reach the record, but no frame may leave.
        fx->record->connected = 0;
        show(0);
        channelBypass()->click();
        bandBypass(0)->click();
        slider(1)->setValue(100);
        drain();
        QVERIFY(fx->sender.frames.isEmpty());
        QCOMPARE(fx->record->bypassFlags[0], quint8(0x10));
        QCOMPARE(fx->record->geqBands[0][1], 100u);
    }

    void setZero()
    {
        show(4);
        set0(3)->click(); // already at 0 dB
        QVERIFY(!throttle()->hasPending());
        slider(3)->setValue(200);
        bandBypass(3)->click();
        set0(3)->click();
        // Set 0 restores step 300 and leaves the band's bypass bit as it was.
        QCOMPARE(fx->record->geqBands[4][3], 0x8000u | 300u);
        QCOMPARE(drain().last(), bandPayload(0x10, 3, 0x8000 | 300));
    }

    // Set all resets one band, leaves the throttle time to send it, then the next.
    void setAllSendsEachBand()
    {
        show(4);
        slider(0)->setValue(200);
        slider(30)->setValue(400);
        drain();
        fx->sender.frames.clear();
        setAll()->click();
        // Set all resets band 0 at once and marks itself running; band 30 is still at 400 until a
        // later turn.
        QVERIFY(form->isSettingAll());
        QCOMPARE(slider(0)->value(), 300);
        QCOMPARE(slider(30)->value(), 400);
        // These waits run on real time rather than hand ticks; bands already at 300 send nothing,
        // so only bands 0 and 30 appear.
        QTRY_COMPARE_WITH_TIMEOUT(bandFrames().size(), 2, 2000);
        QCOMPARE(bandFrames(), (QList<QByteArray>{bandPayload(0x10, 0, 300), bandPayload(0x10, 30, 300)}));
        QTRY_VERIFY(!form->isSettingAll());
    }

    void setAllWithNothingToDo()
    {
        show(4);
        setAll()->click();
        QVERIFY(!form->isSettingAll());
        QVERIFY(!throttle()->hasPending());
    }

    // Set all belongs to the record and channel it was started on.
    void setAllStopsOnSwitch_data()
    {
        QTest::addColumn<bool>("switchDevice");
        QTest::newRow("device") << true;
        QTest::newRow("channel") << false;
    }
    void setAllStopsOnSwitch()
    {
        QFETCH(bool, switchDevice);
        fx->record->geqBands[4][0] = 100;
        fx->record->geqBands[4][20] = 100;
        // A second connected record whose bands sit at 150, so any write to it would show.
        DeviceRecord *other = addDeviceRecord(0x48, 2);
        connectAsRead(other);
        for (auto &channel : other->geqBands)
            std::fill(std::begin(channel), std::end(channel), 150u);
        show(4);
        setAll()->click();
        QCOMPARE(fx->record->geqBands[4][0], 300u);
        if (switchDevice) {
            fx->state.curDevice = other;
            fx->state.deviceId = 2;
            form->updategeqview(0);
        } else {
            channelButton(6)->click();
        }
        QTest::qWait(900);
        QVERIFY(!form->isSettingAll());
        QCOMPARE(fx->record->geqBands[4][20], 100u);
        for (int band = 0; band < 31; ++band)
            QCOMPARE(other->geqBands[4][band], 150u);
        QCOMPARE(fx->record->geqBands[6][20], 300u);
    }

    void lockOverlay()
    {
        show(4);
        QVERIFY(activate(form));
        // Lock state 3 covers the page: the overlay shows and the editing controls turn disabled,
        // while the channel buttons stay usable.
        fx->record->lockState = 3;
        form->updategeqlock();
        QVERIFY(!overlay()->isHidden());
        QVERIFY(!channelBypass()->isEnabled());
        QVERIFY(!slider(5)->isEnabled());
        QVERIFY(!setAll()->isEnabled());
        QVERIFY(channelButton(6)->isEnabled());
        // Neither keys nor wheel reach a covered slider.
        slider(5)->setFocus();
        QTest::keyClick(slider(5), Qt::Key_Up);
        QTest::keyClick(form, Qt::Key_PageUp);
        QCOMPARE(slider(5)->value(), 300);
        QVERIFY(!throttle()->hasPending());

        fx->record->lockState = 0;
        form->updategeqlock();
        QVERIFY(overlay()->isHidden());
        QVERIFY(channelBypass()->isEnabled());
        QVERIFY(slider(5)->isEnabled());
    }

    // A lock ends with the connection: every control, the channel bypass included, is usable
    // again on the disconnected device.
    void disconnectLiftsTheLock_data()
    {
        QTest::addColumn<int>("lockState");
        QTest::newRow("change only") << 1;
        QTest::newRow("change and mute") << 3;
    }
    void disconnectLiftsTheLock()
    {
        QFETCH(int, lockState);
        show(4);
        // Lock states 1 and 3 both disable the channel bypass and the sliders while connected.
        fx->record->lockState = quint8(lockState);
        form->updategeqlock();
        QVERIFY(!channelBypass()->isEnabled());
        QVERIFY(!slider(5)->isEnabled());

        fx->record->connected = 0;
        form->updategeqlock();
        QVERIFY(overlay()->isHidden());
        QVERIFY(channelBypass()->isEnabled());
        QVERIFY(slider(5)->isEnabled());
        QVERIFY(setAll()->isEnabled());
        channelBypass()->click();
        QCOMPARE(int(fx->record->bypassFlags[4] & 0x10), 0x10);
        QVERIFY(channelBypass()->isChecked());
    }

    // Rows come from the fixture's addModelRows, each with a model and the channel indices it
    // hides.
    void modelLayout_data() { addModelRows(); }
    void modelLayout()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, hidden);
        fx->state.geqEditChannel = 1;
        form->updategeqview(model);
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(channelButton(ch)->isHidden(), hidden.contains(ch));
        QVERIFY(channelButton(0)->isChecked());
        form->updategeqview(3); // no such model: buttons stay
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(channelButton(ch)->isHidden(), hidden.contains(ch));
    }

    void channelRequestOutOfRangeIsIgnored_data()
    {
        QTest::addColumn<int>("request");
        // Valid requests run from 1 to 12; 0, 13 and negative values leave channel 7 shown.
        QTest::newRow("none yet") << 0;
        QTest::newRow("past OUT8") << 13;
        QTest::newRow("negative") << -5;
    }
    void channelRequestOutOfRangeIsIgnored()
    {
        QFETCH(int, request);
        show(7);
        fx->state.geqEditChannel = request;
        fx->state.curDevice = nullptr; // any record access would crash
        form->updategeq();
        QCOMPARE(form->shownChannel(), 7);
        QCOMPARE(fx->state.geqChannel, 7);
        QVERIFY(channelButton(7)->isChecked());
    }

    void strayRecordValuesAreDrawnClamped()
    {
        for (int band = 0; band < 31; ++band)
            fx->record->geqBands[8][band] = 0xFFFFFFFFu - band;
        fx->record->bypassFlags[8] = 0xEF;
        show(8);
        // The step is clamped to 450, 15 dB, and bit 15 checks the band's bypass.
        QCOMPARE(slider(0)->value(), 450);
        QCOMPARE(fx->state.geqGainDb[0], 15.0);
        QVERIFY(bandBypass(0)->isChecked());
        QVERIFY(!form->grab().isNull());
        QVERIFY(!throttle()->hasPending());
        // The record keeps what the device holds until the user changes it.
        QCOMPARE(fx->record->geqBands[8][0], 0xFFFFFFFFu);
    }

    void bypassedChannelDrawsFlatLine()
    {
        fx->record->bypassFlags[4] = 0x10;
        fx->record->geqBands[4][25] = 360; // 6451 Hz, right of the caption
        show(4);
        QLabel *caption = curve()->findChild<QLabel *>(QStringLiteral("labelbypass"));
        const QImage picture = curve()->grab().toImage();
        QVERIFY(!caption->isHidden());
        // Row 75 carries the red line; the band's peak is not drawn.
        const int column = GeqCurve::bandColumn(25);
        QVERIFY(qAbs(curveTop(picture, column) - 75) <= 1);
        // Clearing the bit in the record is enough for the next paint to draw the band's peak and
        // hide the caption, with no reload.
        fx->record->bypassFlags[4] = 0x00;
        const QImage active = curve()->grab().toImage();
        // Step 360, 6 dB, peaks near row 46, the same top oneBandAtSixDecibels finds.
        QVERIFY(qAbs(curveTop(active, column) - 46) <= 2);
        QVERIFY(caption->isHidden());
    }

    void closeOnlyHides()
    {
        QMdiArea area;
        // form becomes null so cleanup's delete does nothing.
        FormGeq *hosted = std::exchange(form, nullptr); // the area owns it now
        verifyCloseOnlyHides(area, hosted, fx->state.geqSubWindow);
        fx->state.geqSubWindow = nullptr; // the area deletes the view and its window
    }

    void renderPage()
    {
        for (int band = 0; band < 31; ++band)
            fx->record->geqBands[4][band] = 300 + ((band * 37) % 151) - 75;
        fx->record->geqBands[4][10] |= 0x8000;
        const QString sheet = OrvantaResources::styleSheet();
        QVERIFY(!sheet.isEmpty());
        form->setStyleSheet(sheet);
        show(4);
        form->show();
        slider(17)->setValue(380);
        const QImage picture = form->grab().toImage();
        QVERIFY(!picture.isNull());
        // The sheet gives the page's text its colours: grey scales, white captions and keys.
        const auto textColour = [this](const char *name) {
            auto *widget = form->findChild<QWidget *>(QLatin1String(name));
            return widget->palette().color(widget->foregroundRole());
        };
        const QColor grey(176, 176, 176);
        const QColor white(255, 255, 255);
        QCOMPARE(textColour("label_22"), grey);   // left scale
        QCOMPARE(textColour("label_40"), grey);   // a band's frequency
        QCOMPARE(textColour("label_59"), white);  // caption
        QCOMPARE(textColour("btngeqpass_11"), white);
        QCOMPARE(textColour("btngeqina"), white);
        QCOMPARE(form->findChild<QWidget *>(QStringLiteral("widgetgeqdraw"))
                     ->findChild<QLabel *>(QStringLiteral("label_10"))->palette().color(QPalette::WindowText),
                 grey);
        QCOMPARE(textColour("labelbypass"), QColor(225, 225, 225));
        const QTemporaryDir dir; // a fixed path would clash between users and parallel runs
        // QTemporaryDir removes the directory and the picture when dir goes out of scope, so this
        // checks only that the render can be written.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("geq.png"))));
    }
};

QTEST_MAIN(TestFormGeq)
#include "tst_formgeq.moc"
