#include "PeqPageFixture.h"

#include "CCurveWidget.h"
#include "CurveGeometry.h"
#include "DelayUnits.h"
#include "OrvantaResources.h"
#include "FormEq.h"
#include "FormEqDraw.h"
#include "FormGain.h"
#include "Formeqbtns.h"
#include "PaintCounter.h"
#include "WheelTurn.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

class TestFormEq : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PeqPageFixture> fx;
    std::unique_ptr<FormEq> page;

    template <typename T = QWidget>
    T *child(const char *name) const { return page->findChild<T *>(QString::fromLatin1(name)); }

    void select(int ch) { EditorTest::channelButton(page.get(), ch)->click(); }

    // Crossover payloads sent, one tick at a time until nothing is pending.
    QList<QByteArray> drainCrossover()
    {
        SendThrottle *throttle = page->crossoverThrottle();
        for (int i = 0; i < 40 && throttle->hasPending(); ++i) {
            const qsizetype before = fx->payloads(CMD_CROSSOVER).size();
            throttle->tick();
            if (fx->payloads(CMD_CROSSOVER).size() - before > 1)
                return {};
        }
        return fx->payloads(CMD_CROSSOVER);
    }

    static QByteArray crossover(int output, int side, int type, int freq)
    {
        const char bytes[] = {char(0x10 + output), char(side), char(type), char(freq & 0xFF), char(freq >> 8)};
        return QByteArray(bytes, sizeof bytes);
    }

private slots:
    void init()
    {
        fx = std::make_unique<PeqPageFixture>();
        page = std::make_unique<FormEq>();
        fx->state.peqEditChannel = 1;
        page->updatepeqview(0);
    }
    void cleanup()
    {
        page.reset();
        fx.reset();
    }

    void channelSelectionShowsTheCrossoverOnOutputs()
    {
        select(4);
        QCOMPARE(fx->state.peqChannel, 4);
        QCOMPARE(fx->state.peqEditChannel, 5);
        QVERIFY(!child("widgetoutaa")->isHidden());
        select(0);
        QVERIFY(child("widgetoutaa")->isHidden());
        QCOMPARE(EditorTest::checkedChannels(page.get()), QList<int>{0});
    }

    void modelHidesChannelButtons_data() { EditorTest::addModelRows(); }
    void modelHidesChannelButtons()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, hidden);
        page->updatepeqview(model);
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(EditorTest::channelButton(page.get(), ch)->isHidden(), hidden.contains(ch));
    }

    void outOfRangeChannelRequestIsIgnored()
    {
        select(5);
        for (int requested : {0, 13, -1}) {
            fx->state.peqEditChannel = requested;
            page->updateeq();
            QCOMPARE(fx->state.peqChannel, 5);
        }
    }

    void reloadShowsTheRecordAndSendsNothing()
    {
        QSignalSpy gains(page.get(), &FormEq::sendtogainview);
        QSignalSpy delays(page.get(), &FormEq::sendtodelayview);
        fx->record->levels[6] = {1, 422};
        fx->record->delays[6].setPosition(48);
        fx->record->highPass[2] = {6, 100};
        fx->record->lowPass[2] = {3, 300};
        fx->record->bypassFlags[6] = 0x01;
        select(6);
        QCOMPARE(child<QSlider>("vlSliderGain")->value(), 422);
        QCOMPARE(child<QLineEdit>("Editdelaymi")->text(), DelayUnits::text(DelayUnits::valuesOf(48).milliseconds));
        QCOMPARE(child<QComboBox>("cbxHPFSlopehigh")->currentText(), QStringLiteral("Lnk/Ril 24"));
        QCOMPARE(child<QSlider>("sldreqfreqlow")->value(), 300);
        QVERIFY(child<QPushButton>("btneqbypassall")->isChecked());
        QVERIFY(child<QPushButton>("btngainm")->styleSheet().contains("gainm1"));
        QCOMPARE(gains.size(), 0);
        QCOMPARE(delays.size(), 0);
        QVERIFY(!page->crossoverThrottle()->hasPending());
        QVERIFY(fx->sender.frames.isEmpty());
    }

    // A channel change moves every curve marker to the new channel's record and drops the
    // hover text of the marker touched last; "H" and "L" show on outputs only.
    void reloadPlacesEveryCurveMarker()
    {
        CCurveWidget *curve = child<FormEqDraw>("widgetdraw")->curveWidget();
        fx->record->peqBands[6][2].frequency = 100;
        fx->record->highPass[2] = {0, 60};
        fx->record->lowPass[2] = {0, 300};
        curve->updatePoint(2);
        QVERIFY(!curve->marker(2)->hoverText.isEmpty());
        QVERIFY(!curve->marker(9)->visible);
        select(6);
        QCOMPARE(curve->marker(2)->x, CurveGeometry::freqToPixel(peqfreqtable[100]));
        QCOMPARE(curve->marker(1)->x, CurveGeometry::freqToPixel(peqfreqtable[238]));
        QVERIFY(curve->marker(2)->hoverText.isEmpty());
        QVERIFY(curve->marker(9)->visible && curve->marker(10)->visible);
        QCOMPARE(curve->marker(9)->x, CurveGeometry::freqToPixel(peqfreqtable[300]));
        QCOMPARE(curve->marker(10)->x, CurveGeometry::freqToPixel(peqfreqtable[60]));
        select(0);
        QCOMPARE(curve->marker(2)->x, CurveGeometry::freqToPixel(peqfreqtable[238]));
        QVERIFY(!curve->marker(9)->visible && !curve->marker(10)->visible);
    }

    // A band stored outside its type's range is shown clamped, and its marker stands on the
    // clamped value the record now holds, not on the value read.
    void clampedBandPutsItsMarkerOnTheClampedValue()
    {
        CCurveWidget *curve = child<FormEqDraw>("widgetdraw")->curveWidget();
        fx->record->peqBands[6][2] = {1, 350, 300, 1};  // a 6 dB low shelf reaches index 274
        select(6);
        QCOMPARE(fx->record->peqBands[6][2].frequency, 274);
        QCOMPARE(curve->marker(2)->x, CurveGeometry::freqToPixel(peqfreqtable[274]));
    }

    void bothCrossoverSidesInOneWindowArrive()
    {
        select(4);
        child<QComboBox>("cbxHPFSlopehigh")->setCurrentIndex(3);
        child<QSlider>("sldreqfreqlow")->setValue(300);
        child<QComboBox>("cbxHPFSlopehigh")->setCurrentIndex(5);
        QCOMPARE(drainCrossover(), (QList<QByteArray>{crossover(0, 0, 5, 35), crossover(0, 1, 0, 300)}));
        const QByteArray expected = QByteArray::fromHex("b1b2b348012305" "1001002c01" "67a4a5a6");
        QCOMPARE(fx->sender.lastFrame().toHex(), expected.toHex());
    }

    void crossoverCornersKeepTheirOrder()
    {
        fx->record->lowPass[0] = {0, 263};
        fx->record->highPass[0] = {0, 72};
        select(4);
        child<QSlider>("sldreqfreqhigh")->setValue(300);
        QCOMPARE(fx->record->highPass[0].frequency, 262);
        page->btnscutchangevalue(0, 10); // the low-pass point dragged far left
        QCOMPARE(fx->record->lowPass[0].frequency, 263);
        page->btnscutchangevalue(0, 200);
        QCOMPARE(fx->record->lowPass[0].frequency, 263);
        page->btnscutchangevalue(7, 200);
        QCOMPARE(child<QSlider>("sldreqfreqhigh")->value(), 262);
    }

    void crossoverTypedCorners()
    {
        select(4);
        QVERIFY(EditorTest::activate(page.get()));
        auto *edit = child<QLineEdit>("Editeqfreqhigh");
        for (const auto &[typed, index] : QList<std::pair<QString, int>>{{"1000", 238}, {"junk", 238}, {"nan", 238}}) {
            edit->setFocus();
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(fx->record->highPass[0].frequency, index);
            QCOMPARE(edit->text(), QStringLiteral("1000.0"));
        }
    }

    // The delay column takes a value typed in any unit, past the end as the longest delay; text
    // that is no number is refused. Every edit then shows the position held, and the delay view
    // hears of a taken value.
    void typedDelay_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("ms 1") << "mi" << "1" << 48 << QStringList{"1.01", "0.35", "1.15"};
        QTest::newRow("ms past the end") << "mi" << "2000.03" << 95239 << QStringList{"2000.02", "688.86", "2260.04"};
        QTest::newRow("metres 1") << "me" << "1" << 138 << QStringList{"2.90", "1.00", "3.28"};
        QTest::newRow("feet past the end") << "fe" << "99999" << 95239 << QStringList{"2000.02", "688.86", "2260.04"};
        QTest::newRow("not a number") << "me" << "abc" << -1 << QStringList{"0.00", "0.00", "0.00"};
    }
    void typedDelay()
    {
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(QStringList, shown);
        QSignalSpy heard(page.get(), &FormEq::sendtodelayview);
        QVERIFY(EditorTest::activate(page.get()));
        auto *edit = page->findChild<QLineEdit *>(QStringLiteral("Editdelay") + unit);
        edit->setFocus();
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);

        QCOMPARE(child<QSlider>("sldrdelaymi")->value(), qMax(position, 0));
        const QStringList texts = {child<QLineEdit>("Editdelaymi")->text(), child<QLineEdit>("Editdelayme")->text(),
                                   child<QLineEdit>("Editdelayfe")->text()};
        QCOMPARE(texts, shown);
        if (position < 0) {
            QCOMPARE(heard.count(), 0);
        } else {
            QVERIFY(!heard.isEmpty());
            QCOMPARE(heard.last(), (QVariantList{0, position}));
        }
    }

    void linkedOutputsTakeUserCrossoverChanges()
    {
        fx->link({4, 6});
        select(4);
        child<QComboBox>("cbxHPFSlopelow")->setCurrentIndex(6);
        QCOMPARE(fx->record->lowPass[0].type, quint8(6));
        QCOMPARE(fx->record->lowPass[2].type, quint8(6));
        QCOMPARE(drainCrossover(), QList<QByteArray>{crossover(0, 1, 6, 398)});
        // Loading another linked output changes no other channel.
        fx->record->lowPass[2] = {2, 390};
        select(6);
        QCOMPARE(fx->record->lowPass[0].type, quint8(6));
    }

    void gainGoesToTheGainEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("step");
        QTest::newRow("rounds to nearest") << "2.3" << 423;
        QTest::newRow("cut") << "-3.2" << 368;
        QTest::newRow("above range") << "12.5" << 520;
    }
    void gainGoesToTheGainEditor()
    {
        QFETCH(QString, typed);
        QFETCH(int, step);
        QSignalSpy gains(page.get(), &FormEq::sendtogainview);
        select(5);
        QVERIFY(EditorTest::activate(page.get()));
        auto *spin = child<QDoubleSpinBox>("lineEdit");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(child<QSlider>("vlSliderGain")->value(), step);
        QCOMPARE(gains.last(), (QList<QVariant>{5, step}));
    }

    // The mute goes out through the gain editor, as the main window connects them.
    void muteAndBypassAllFollowLinks()
    {
        FormGain gain;
        connect(page.get(), &FormEq::sendmutetogainview, &gain, &FormGain::mutefrompeq);
        fx->link({4, 5});
        select(4);
        fx->record->bypassFlags[4] = 0x16;
        child<QPushButton>("btngainm")->click();
        QCOMPARE(fx->payloads(CMD_GAIN), QList<QByteArray>{QByteArray::fromHex("10019001")});
        QCOMPARE(fx->record->levels[5].mute, quint8(1));
        QSignalSpy bypass(page.get(), &FormEq::peqbypassalltomain);
        child<QPushButton>("btneqbypassall")->click();
        QCOMPARE(fx->record->bypassFlags[4], quint8(0x11));
        QCOMPARE(fx->record->bypassFlags[5], quint8(0x01));
        child<QPushButton>("btneqbypassall")->click();
        QCOMPARE(fx->record->bypassFlags[4], quint8(0x10));
        QCOMPARE(fx->payloads(CMD_BYPASS), (QList<QByteArray>{QByteArray::fromHex("1011"), QByteArray::fromHex("1010")}));
        QCOMPARE(bypass.size(), 2);
    }

    void curveDragSendsTheBand()
    {
        select(4);
        auto *draw = child<FormEqDraw>("widgetdraw");
        emit draw->btnschangevalue(7, 250, 60);
        emit draw->btnschanged(7);
        QCOMPARE(child("widgeteqbtn")->y(), -300);
        auto *panel = child<Formeqbtns>("widgeteqbtn");
        for (int i = 0; i < 10; ++i)
            panel->throttle()->tick();
        QCOMPARE(fx->bandFrames(), QList<QByteArray>{bandPayload(0x10, 7, 0, 250, 330, 14)});
    }

    // Each step of a drag schedules one painting of the curve, however many parts of the page
    // the step changes.
    void dragPaintsOncePerStep_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("dx");
        QTest::newRow("band") << 0 << 0 << 7;
        QTest::newRow("high pass") << 4 << 10 << 7;
        QTest::newRow("low pass") << 4 << 9 << -7;
    }
    void dragPaintsOncePerStep()
    {
        QFETCH(int, channel);
        QFETCH(int, marker);
        QFETCH(int, dx);
        select(channel);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        CCurveWidget *curve = child<FormEqDraw>("widgetdraw")->curveWidget();
        const QPoint start(curve->marker(marker)->x, curve->marker(marker)->y);
        QTest::mousePress(curve, Qt::LeftButton, {}, start);
        QTest::qWait(20);
        PaintCounter paints(curve);
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(curve, start + QPoint(dx * step, 0));
            QTRY_VERIFY(paints.count >= step);
            QCOMPARE(paints.count, step);
        }
        QTest::mouseRelease(curve, Qt::LeftButton, {}, start + QPoint(dx * 5, 0));
        // The marker follows the pointer to the nearest column of the frequency table.
        QVERIFY(qAbs(curve->marker(marker)->x - (start.x() + dx * 5)) <= 2);
    }

    void lockBlocksTheKeyboard()
    {
        select(4);
        fx->record->lockState = 1;
        page->updatepeqlock();
        QVERIFY(EditorTest::activate(page.get()));
        for (const char *name : {"Editeqgain", "Editeqfreqhigh", "Editdelaymi"}) {
            auto *edit = child<QLineEdit>(name);
            QVERIFY2(!edit->isEnabled(), name);
            QTest::keyClick(edit, Qt::Key_Up);
        }
        QVERIFY(!child<QSlider>("vlSliderGain")->isEnabled());
        // Channel buttons stay usable; a reload under the lock re-enables no band control.
        select(5);
        QVERIFY(!child<QLineEdit>("Editeqgain")->isEnabled());
        QVERIFY(!child<QLineEdit>("Editeqgain")->isEnabled());
        QVERIFY(fx->sender.frames.isEmpty());
        fx->record->lockState = 0;
        page->updatepeqlock();
        QVERIFY(child<QLineEdit>("Editeqgain")->isEnabled());
    }

    // Under a lock every control below the graph is off but the band panel's scroll slider, which
    // still scrolls the panel and sends nothing; the graph's controls are off too.
    void lockLeavesOnlyTheBandScrollUsable()
    {
        select(4);
        fx->record->lockState = 1;
        page->updatepeqlock();
        QCOMPARE(child("widgetpeqlockback")->geometry(), QRect(0, 0, 1014, 250));
        QCOMPARE(child("widgetpeqlockback_2")->geometry(), QRect(30, 300, 901, 280));
        QStringList usable;
        for (QWidget *control : page->findChildren<QWidget *>()) {
            const QRect rect(control->mapTo(page.get(), QPoint(0, 0)), control->size());
            const bool belowTheChannelButtons = rect.top() >= 300;
            if (control->focusPolicy() != Qt::NoFocus && control->isEnabled() && !control->isHidden()
                && (belowTheChannelButtons || rect.bottom() < 250))
                usable << control->objectName();
        }
        QCOMPARE(usable, QStringList{QStringLiteral("vlSlidereqview")});

        QVERIFY(EditorTest::activate(page.get()));
        auto *scroll = child<QSlider>("vlSlidereqview");
        scroll->setFocus();
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(child("widgeteqbtn")->y(), -300);
        QVERIFY(fx->sender.frames.isEmpty());
    }

    // A wheel turn over a band's type box changes the type only once the box has the focus; until
    // then it scrolls the band panel, as it does over any part of the panel that takes no wheel
    // itself. The panel's sliders keep their wheel.
    void wheelOverTheBandPanel()
    {
        select(4);
        QVERIFY(EditorTest::activate(page.get()));
        auto *type = child<QComboBox>("cbxHPFSlope_2");
        auto *rows = child<QSlider>("vlSlidereqview");
        auto *panel = child<Formeqbtns>("widgeteqbtn");
        QCOMPARE(rows->value(), 6);

        turnWheel(type, -1);
        QCOMPARE(type->currentIndex(), 0);
        QCOMPARE(fx->record->peqBands[4][1].type, quint8(0));
        QVERIFY(!panel->throttle()->hasPending());
        QVERIFY(rows->value() < 6);
        QCOMPARE(panel->y(), 50 * rows->value() - 300);
        turnWheel(child("widgeteq_2"), 1);
        QCOMPARE(rows->value(), 6);
        QCOMPARE(panel->y(), 0);

        auto *frequency = child<QSlider>("sldreqfreq_2");
        const int before = frequency->value();
        turnWheel(frequency, 1);
        QVERIFY(frequency->value() > before);
        QCOMPARE(rows->value(), 6);

        type->setFocus(Qt::MouseFocusReason);
        turnWheel(type, -1);
        QCOMPARE(type->currentIndex(), 1);
        QCOMPARE(fx->record->peqBands[4][1].type, quint8(1));
        QCOMPARE(rows->value(), 6);
    }

    // Unlocking gives every band control back what its band's type allows, also when the bands
    // were loaded while locked: a shelf never gets its width back, a phase shifter never its gain.
    void unlockKeepsEachBandTypesRule_data()
    {
        QTest::addColumn<int>("lockedOn");     // channel shown when the lock comes
        QTest::addColumn<int>("unlockedOn");   // channel shown when it goes
        QTest::addColumn<int>("shelfBand");    // a low shelf on channel 5; bands 0..4 lie under the overlay
        QTest::addColumn<int>("phaseBand");    // a phase shifter on channel 5
        QTest::newRow("shelf and phase loaded while locked") << 4 << 5 << 0 << 1;
        QTest::newRow("bands below the covered area") << 4 << 5 << 6 << 8;
        QTest::newRow("locked and unlocked on the same channel") << 5 << 5 << 2 << 3;
        QTest::newRow("bells loaded while locked") << 5 << 4 << 0 << 1;
    }
    void unlockKeepsEachBandTypesRule()
    {
        QFETCH(int, lockedOn);
        QFETCH(int, unlockedOn);
        QFETCH(int, shelfBand);
        QFETCH(int, phaseBand);
        fx->record->peqBands[5][shelfBand] = {1, 118, 300, 1};
        fx->record->peqBands[5][phaseBand] = {5, 238, 300, 14};
        select(lockedOn);
        fx->record->lockState = 1;
        page->updatepeqlock();
        select(unlockedOn);
        fx->record->lockState = 0;
        page->updatepeqlock();

        const auto controlsOf = [this](const char *value, int band) {
            QList<QWidget *> controls;
            for (const char *base : {"sldreq", "btndowneq", "btnupeq"})
                controls << child(EditorTest::suffixed(QLatin1String(base) + QLatin1String(value), band).toLatin1());
            return controls;
        };
        for (int band = 0; band < 9; ++band) {
            const bool shelf = unlockedOn == 5 && band == shelfBand;
            const bool phase = unlockedOn == 5 && band == phaseBand;
            for (QWidget *control : controlsOf("gain", band))
                QVERIFY2(control->isEnabled() == !phase, qPrintable(control->objectName()));
            for (QWidget *control : controlsOf("q", band))
                QVERIFY2(control->isEnabled() == !shelf, qPrintable(control->objectName()));
            QVERIFY(child(EditorTest::suffixed(QStringLiteral("Editeqfreq"), band).toLatin1())->isEnabled());
        }
        // Nothing the type has no use for can be clicked in.
        if (unlockedOn == 5) {
            for (QWidget *button : controlsOf("q", shelfBand) + controlsOf("gain", phaseBand))
                if (auto *stepButton = qobject_cast<QPushButton *>(button))
                    stepButton->click();
            QVERIFY(!child<Formeqbtns>("widgeteqbtn")->throttle()->hasPending());
        }
    }

    // Another view's reload holds the PEQ, gain and delay frames while this page stays usable:
    // no edit made meanwhile is lost. Band edits wait in the band throttle; gain, delay and mute
    // go to their editors (which count them through the hold), held or not; crossover frames are
    // not held at all.
    void editsDuringAnotherReloadHoldAreNotLost()
    {
        select(4);
        QSignalSpy gains(page.get(), &FormEq::sendtogainview);
        QSignalSpy delays(page.get(), &FormEq::sendtodelayview);
        QSignalSpy mutes(page.get(), &FormEq::sendmutetogainview);
        auto *panel = child<Formeqbtns>("widgeteqbtn");
        {
            SuppressSend gainHold(fx->state.suppressGainSend);
            SuppressSend delayHold(fx->state.suppressDelaySend);
            SuppressSend peqHold(fx->state.suppressPeqSend);
            child<QSlider>("sldreqgain_3")->setValue(330);
            child<QPushButton>("btngainm")->click();
            child<QSlider>("vlSliderGain")->setValue(410);
            child<QSlider>("sldrdelaymi")->setValue(48);
            child<QComboBox>("cbxHPFSlopehigh")->setCurrentIndex(3);
            for (int i = 0; i < 12; ++i)
                panel->throttle()->tick();
            QVERIFY(fx->bandFrames().isEmpty());
            QVERIFY(fx->payloads(CMD_GAIN).isEmpty());
            QCOMPARE(fx->record->levels[4].mute, quint8(1));
            QCOMPARE(mutes.size(), 1);
            QCOMPARE(mutes.last(), QList<QVariant>{4});
            QCOMPARE(gains.last(), (QList<QVariant>{4, 410}));
            QCOMPARE(delays.last(), (QList<QVariant>{4, 48}));
            QCOMPARE(drainCrossover(), QList<QByteArray>{crossover(0, 0, 3, 35)});
        }
        drainThrottle(panel, *fx, CMD_PEQ_BAND);
        QCOMPARE(fx->bandFrames(), QList<QByteArray>{bandPayload(0x10, 2, 0, 238, 330, 14)});
        // Without a hold the mute goes the same way: the page sends no gain frame itself.
        child<QPushButton>("btngainm")->click();
        QCOMPARE(mutes.size(), 2);
        QCOMPARE(mutes.last(), QList<QVariant>{4});
        QVERIFY(fx->payloads(CMD_GAIN).isEmpty());
    }

    void closingOnlyHides()
    {
        QMdiArea area;
        FormEq *view = page.release();
        EditorTest::verifyCloseOnlyHides(area, view, fx->state.peqSubWindow);
        fx->state.peqSubWindow = nullptr; // goes with the area
    }

    void renderedPage()
    {
        page->setStyleSheet(OrvantaResources::styleSheet());
        fx->record->peqBands[4][1] = {0, 150, 360, 20};
        fx->record->peqBands[4][3] = {3, 340, 250, 3};
        fx->record->peqBands[4][5] = {0x80, 280, 330, 10};
        fx->record->highPass[0] = {6, 80};
        fx->record->lowPass[0] = {5, 350};
        select(4);
        page->show();
        QCOMPARE(child<QLineEdit>("Editdelayfe")->text(), DelayUnits::text(0.0f));
        // The sheet gives the page's text its colours.
        const auto textColour = [this](const char *name) {
            auto *widget = child<QWidget>(name);
            return widget->palette().color(widget->foregroundRole());
        };
        QCOMPARE(child<QWidget>("widgetdraw")->findChild<QLabel *>(QStringLiteral("label_10"))
                     ->palette().color(QPalette::WindowText),
                 QColor(176, 176, 176));
        QCOMPARE(textColour("btneqbypass_3"), QColor(255, 255, 255));
        QCOMPARE(textColour("btneqset0_9"), QColor(255, 255, 255));
        QCOMPARE(textColour("btn1eqbtn_4"), QColor(200, 200, 200));
        QCOMPARE(textColour("labelbypass"), QColor(225, 225, 225));
        const QTemporaryDir dir; // a fixed path would clash between users and parallel runs
        QVERIFY(page->grab().save(dir.filePath(QStringLiteral("peq.png"))));
    }
};

QTEST_MAIN(TestFormEq)
#include "tst_formeq.moc"
