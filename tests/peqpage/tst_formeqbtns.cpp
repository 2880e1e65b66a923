/*
 * Qt Test cases for the Formeqbtns band panel. Each test gets a fresh fixture and a fresh panel
 * with channel 4 loaded. It drives the panel's sliders, line edits, combo boxes and buttons, which
 * are found by base name plus band suffix. It then checks the fixture's record and the band frames
 * the panel's throttle sent. drain() ticks the throttle until it is empty and returns the channel
 * code of each tick that sent a frame. Test data shows the band defaults as frequency 238, gain
 * 300 (0 dB) and width 14. Gain is held in tenths of a dB above 300, so 330 reads "3.0".
 */
#include "PeqPageFixture.h"

#include "Formeqbtns.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

class TestFormeqbtns : public QObject
{
    Q_OBJECT

private:
    // Holds the record, link state and sender that the panel reads and writes; rebuilt for every
    // test in init.
    std::unique_ptr<PeqPageFixture> fx;
    std::unique_ptr<Formeqbtns> panel;

    // Looks a widget up by its base name with the band suffix from EditorTest::suffixed; findChild
    // gives nullptr when no widget has that name.
    template <typename T>
    T *child(const char *base, int band) const
    {
        return panel->findChild<T *>(EditorTest::suffixed(QString::fromLatin1(base), band));
    }
    QSlider *slider(const char *base, int band) const { return child<QSlider>(base, band); }
    // The channel code each sending tick sent (at most one frame a tick).
    QList<int> drain()
    {
        // drainThrottle reports -1 for a tick that sent nothing, so removing those leaves one
        // entry per frame actually sent.
        QList<int> sent = drainThrottle(panel.get(), *fx, CMD_PEQ_BAND);
        sent.removeAll(-1);
        return sent;
    }

    // Return is what applies the text: leavingAnEditAppliesNothing shows that setText followed by
    // a focus change alone leaves the slider untouched.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private slots:
    void init()
    {
        fx = std::make_unique<PeqPageFixture>();
        panel = std::make_unique<Formeqbtns>();
        // Tests that change the record afterwards call loadChannel again, because the panel shows
        // what it read at load time.
        panel->loadChannel(4);
    }
    void cleanup()
    {
        // Destroys the panel before the fixture, the reverse of the order init builds them in.
        panel.reset();
        fx.reset();
    }

    void reloadShowsTheRecordAndSendsNothing()
    {
        // The fields are {type, frequency, gain, width}. Type 0x83 is the bypass bit 0x80 plus
        // type 3, so the combo box shows index 3 and bypass is checked. For that type the width
        // field holds the slope code, so the Q edit shows dashes and its slider is disabled.
        fx->record->peqBands[4][2] = {0x83, 358, 330, 3};
        fx->record->peqBands[5][2] = {0, 1, 2, 3};
        // Channel 5 is linked, yet after the reload its frequency is still 1: loading copies
        // nothing to linked channels.
        fx->link({4, 5});
        panel->loadChannel(4);
        QCOMPARE(child<QComboBox>("cbxHPFSlope", 2)->currentIndex(), 3);
        QCOMPARE(child<QLineEdit>("Editeqfreq", 2)->text(), freqText(358));
        QCOMPARE(child<QLineEdit>("Editeqgain", 2)->text(), QStringLiteral("3.0"));
        QCOMPARE(child<QLineEdit>("Editeqq", 2)->text(), QStringLiteral("-------"));
        QVERIFY(child<QPushButton>("btneqbypass", 2)->isChecked());
        QVERIFY(!slider("sldreqq", 2)->isEnabled());
        QVERIFY(!panel->throttle()->hasPending());
        // A reload changes no linked channel.
        QCOMPARE(fx->record->peqBands[5][2].frequency, 1);
        QVERIFY(drain().isEmpty());
    }

    void gainStepSendsTheWholeFrame()
    {
        slider("sldreqgain", 2)->setValue(325);
        QCOMPARE(drain(), QList<int>{0x10});
        // The whole frame is compared as hex text so that a mismatch prints readable bytes.
        const QByteArray expected = QByteArray::fromHex("b1b2b3480120081002" "00ee0045011a09a4a5a6");
        QCOMPARE(fx->sender.lastFrame().toHex(), expected.toHex());
    }

    void everyBandChangedInOneWindowArrives()
    {
        // Band 0 changes twice within one throttle window. It goes out once with its last gain,
        // 320, and frames come in the order each band was first changed: 0, 4, 8.
        slider("sldreqgain", 0)->setValue(310);
        slider("sldreqfreq", 4)->setValue(240);
        slider("sldreqgain", 0)->setValue(320);
        slider("sldreqq", 8)->setValue(20);
        QCOMPARE(drain(), (QList<int>{0x10, 0x10, 0x10}));
        const QList<QByteArray> frames = fx->bandFrames();
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames[0], bandPayload(0x10, 0, 0, 238, 320, 14));
        QCOMPARE(frames[1], bandPayload(0x10, 4, 0, 240, 300, 14));
        QCOMPARE(frames[2], bandPayload(0x10, 8, 0, 238, 300, 20));
    }

    void switchingChannelKeepsAPendingBand()
    {
        slider("sldreqgain", 1)->setValue(290);
        // The pending key includes the channel. Band 1 of channel 4 (code 0x10) is not overwritten
        // by band 1 of channel 0 (code 0x00); both frames go out.
        panel->loadChannel(0);
        slider("sldreqgain", 1)->setValue(280);
        drain();
        QCOMPARE(fx->bandFrames(), (QList<QByteArray>{bandPayload(0x10, 1, 0, 238, 290, 14),
                                                      bandPayload(0x00, 1, 0, 238, 280, 14)}));
    }

    void typeChangeReachesTheProcessor_data()
    {
        QTest::addColumn<quint8>("before");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("sent");
        // A shelf stores its slope code (equal to its type) in the width field, and switching to a
        // low shelf also moves the frequency to 118.
        QTest::newRow("bell to low shelf") << quint8(0) << 1 << bandPayload(0x10, 3, 1, 118, 300, 1);
        // The bypass bit 0x80 is kept across the type change, so 0x84 is sent with frequency 358
        // and width 4.
        QTest::newRow("bypass survives") << quint8(0x80) << 4 << bandPayload(0x10, 3, 0x84, 358, 300, 4);
        // Every default already in place: the new type still goes out.
        QTest::newRow("phase at defaults") << quint8(0) << 5 << bandPayload(0x10, 3, 5, 238, 14, 14);
    }
    void typeChangeReachesTheProcessor()
    {
        QFETCH(quint8, before);
        QFETCH(int, type);
        QFETCH(QByteArray, sent);
        fx->record->peqBands[4][3].type = before;
        fx->record->phaseShift[4][3] = 14;
        panel->loadChannel(4);
        child<QComboBox>("cbxHPFSlope", 3)->setCurrentIndex(type);
        drain();
        QCOMPARE(fx->bandFrames().last(), sent);
        // One type change sends exactly one frame.
        QCOMPARE(fx->bandFrames().size(), 1);
    }

    void phaseShifterKeepsItsStep()
    {
        fx->record->peqBands[4][0] = {5, 238, 300, 14};
        fx->record->phaseShift[4][0] = 130;
        panel->loadChannel(4);
        QCOMPARE(child<QLineEdit>("Editeqq", 0)->text(), QStringLiteral("130"));
        // Leaving the phase shifter restores the bell width 14 and keeps phaseShift at 130, so
        // returning to type 5 shows 130 again.
        child<QComboBox>("cbxHPFSlope", 0)->setCurrentIndex(0);
        QCOMPARE(fx->record->peqBands[4][0].width, quint8(14));
        QCOMPARE(fx->record->phaseShift[4][0], 130);
        child<QComboBox>("cbxHPFSlope", 0)->setCurrentIndex(5);
        QCOMPARE(slider("sldreqq", 0)->value(), 130);
    }

    void linkedChannelsFollowUserChanges()
    {
        fx->link({4, 6});
        fx->record->peqBands[6][3].type = 2;
        // Bypass toggles the bit on the linked channel 6 but keeps that channel's own type 2,
        // giving 0x82.
        child<QPushButton>("btneqbypass", 3)->click();
        QCOMPARE(fx->record->peqBands[4][3].type, quint8(0x80));
        QCOMPARE(fx->record->peqBands[6][3].type, quint8(0x82));
        slider("sldreqfreq", 3)->setValue(250);
        QCOMPARE(fx->record->peqBands[6][3].frequency, 250);
        QCOMPARE(fx->record->peqBands[5][3].frequency, 238);
        drain();
        // Only channel 4's band is sent, as one frame that merges the bypass and frequency
        // changes. Linked channels change only in the record.
        QCOMPARE(fx->bandFrames(), QList<QByteArray>{bandPayload(0x10, 3, 0x80, 250, 300, 14)});
        // An input's change never reaches an output, whatever its mask's upper bits hold.
        fx->record->linkMask[0] = 0xF3;
        fx->state.inputsLinked = 1;
        panel->loadChannel(0);
        slider("sldreqgain", 0)->setValue(200);
        QCOMPARE(fx->record->peqBands[1][0].gain, 200);
        QCOMPARE(fx->record->peqBands[4][0].gain, 300);
    }

    void curveDragMovesTheBand_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("sentFreq");
        QTest::addColumn<int>("sentGain");
        // The y-to-gain mapping at the limits: y 75 is 0 dB (300), a y above the plot clamps to
        // 450 (+15.0 dB), and a y below it clamps to 0 (-30.0 dB). A frequency of 2 is raised to
        // 35, the lowest listed frequency.
        QTest::newRow("0 dB row") << 6 << 300 << 75 << 300 << 300;
        QTest::newRow("above the plot") << 6 << 100 << -10 << 100 << 450;
        QTest::newRow("below, left of the range") << 6 << 2 << 300 << 35 << 0;
    }
    void curveDragMovesTheBand()
    {
        QFETCH(int, band);
        QFETCH(int, freq);
        QFETCH(int, y);
        panel->btnschangegainvalue(band, freq, y);
        // Band 9 lies past the nine bands 0..8. The single expected frame shows this call sends
        // nothing.
        panel->btnschangegainvalue(9, freq, y);
        drain();
        QFETCH(int, sentFreq);
        QFETCH(int, sentGain);
        QCOMPARE(fx->bandFrames(), QList<QByteArray>{bandPayload(0x10, band, 0, sentFreq, sentGain, 14)});
        // A drag also selects the band's number button.
        QVERIFY(child<QPushButton>("btn1eqbtn", band)->isChecked());
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // A band gain keeps whole tenths of a dB and cuts the rest off toward zero.
        QTest::newRow("gain boost cut off") << "Editeqgain" << "2.55" << 325 << "2.5";
        QTest::newRow("gain cut cut off") << "Editeqgain" << "-2.55" << 275 << "-2.5";
        QTest::newRow("gain second decimal 9") << "Editeqgain" << "2.59" << 325 << "2.5";
        QTest::newRow("gain one decimal") << "Editeqgain" << "2.3" << 323 << "2.3";
        // 20 dB clamps to the +15.0 dB top (450), and -40 clamps to the -30.0 dB bottom (0).
        QTest::newRow("gain clamps") << "Editeqgain" << "20" << 450 << "15.0";
        QTest::newRow("gain clamps below") << "Editeqgain" << "-40" << 0 << "-30.0";
        // Unparsable text leaves the value where it was (300 here) and redisplays it.
        QTest::newRow("gain garbage") << "Editeqgain" << "abc" << 300 << "0.0";
        // Frequency is an index into a table. 1001 picks the nearest entry, 239; 238 is shown as
        // "1000.0".
        QTest::newRow("freq listed") << "Editeqfreq" << "1001" << 239 << freqText(239);
        QTest::newRow("freq low end") << "Editeqfreq" << "19.7" << 35 << "19.7";
        // Above the table clamps to the last index, 398, shown as 21900.0.
        QTest::newRow("freq above table") << "Editeqfreq" << "30000" << 398 << "21900.0";
        QTest::newRow("freq garbage") << "Editeqfreq" << "1k" << 238 << "1000.0";
        QTest::newRow("width nearest") << "Editeqq" << "0.4" << nearestWidthIndex(0.4) << widthText(nearestWidthIndex(0.4));
        QTest::newRow("width clamps") << "Editeqq" << "9" << 40 << "4.750";
        // "inf" leaves the width at its default, 14, shown as 0.500.
        QTest::newRow("width infinity") << "Editeqq" << "inf" << 14 << "0.500";
    }
    void typedValues()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        // The window must be active for focus and key clicks to reach the edits.
        QVERIFY(EditorTest::activate(panel.get()));
        // The literal suffix _2 here pairs with band 1 for the slider, so the name suffix is the
        // band index plus one.
        auto *e = panel->findChild<QLineEdit *>(edit + QStringLiteral("_2"));
        typeInto(e, typed);
        const QString sliderName = edit == QLatin1String("Editeqgain") ? "sldreqgain"
                                   : edit == QLatin1String("Editeqfreq") ? "sldreqfreq" : "sldreqq";
        QCOMPARE(slider(sliderName.toLatin1().constData(), 1)->value(), value);
        QCOMPARE(e->text(), shown);
    }

    // A shelf has no width (it keeps its slope code there) and a phase shifter no gain: neither
    // typing nor the arrow keys can put a value there, so no such frame is ever built.
    void valuesTheTypeHasNoUseForAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("sliderName");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("shown");
        QTest::newRow("low shelf width") << 1 << "Editeqq" << "sldreqq" << 1 << "-------";
        QTest::newRow("high shelf width") << 4 << "Editeqq" << "sldreqq" << 4 << "-------";
        QTest::newRow("phase shifter gain") << 5 << "Editeqgain" << "sldreqgain" << 300 << "0.0";
    }
    void valuesTheTypeHasNoUseForAreRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, edit);
        QFETCH(QString, sliderName);
        QFETCH(int, held);
        QFETCH(QString, shown);
        // The type doubles as the width value, which matches a shelf's slope code.
        fx->record->peqBands[4][2] = {quint8(type), 250, 300, quint8(type)};
        panel->loadChannel(4);
        QVERIFY(EditorTest::activate(panel.get()));
        auto *e = panel->findChild<QLineEdit *>(edit + QStringLiteral("_3"));
        QSlider *sl = slider(sliderName.toLatin1().constData(), 2);
        QVERIFY(!sl->isEnabled());
        typeInto(e, QStringLiteral("0.5"));
        QCOMPARE(e->text(), shown);
        // Up then Down twice would net one step down if applied; the held value proves none was.
        QTest::keyClick(e, Qt::Key_Up);
        QTest::keyClick(e, Qt::Key_Down);
        QTest::keyClick(e, Qt::Key_Down);
        QCOMPARE(sl->value(), held);
        QVERIFY(!panel->throttle()->hasPending());
        const PeqBand &band = fx->record->peqBands[4][2];
        QCOMPARE(band.gain, 300);
        QCOMPARE(band.width, quint8(type));
        // The edits that the type uses still work.
        child<QLineEdit>("Editeqfreq", 2)->setFocus();
        // The frequency edit of the same band still sends exactly one frame, so the refusal is per
        // field and not for the whole band.
        QTest::keyClick(child<QLineEdit>("Editeqfreq", 2), Qt::Key_Up);
        drain();
        QCOMPARE(fx->bandFrames().size(), 1);
    }

    // What a reload shows is what the record holds: a value outside the band type's range is
    // clamped on the page and in the record, and the band's next frame carries the clamped value.
    void reloadWritesClampedValuesBack_data()
    {
        QTest::addColumn<quint8>("type");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("widthOrPhase");
        QTest::addColumn<int>("shownFreq");
        QTest::addColumn<int>("shownGain");
        QTest::addColumn<int>("shownWidthOrPhase");
        QTest::newRow("low shelf above its range") << quint8(1) << 300 << 330 << 1 << 274 << 330 << 1;
        QTest::newRow("high shelf below its range") << quint8(0x83) << 100 << 330 << 3 << 308 << 330 << 3;
        // A phase shifter's frequency 20 clamps up to 65 and its phase 250 clamps down to 178.
        QTest::newRow("phase shifter, both ends") << quint8(5) << 20 << 300 << 250 << 65 << 300 << 178;
        QTest::newRow("bell gain and width") << quint8(0) << 238 << 500 << 60 << 238 << 450 << 40;
        // Type 9 is edited with bell ranges (frequency 10 clamps to 35), yet the record keeps type
        // 9.
        QTest::newRow("unknown type edits as a bell") << quint8(9) << 10 << 300 << 14 << 35 << 300 << 14;
    }
    void reloadWritesClampedValuesBack()
    {
        QFETCH(quint8, type);
        QFETCH(int, freq);
        QFETCH(int, gain);
        QFETCH(int, widthOrPhase);
        QFETCH(int, shownFreq);
        QFETCH(int, shownGain);
        QFETCH(int, shownWidthOrPhase);
        const bool phase = (type & 0x0F) == 5;
        fx->link({4, 5});
        PeqBand &band = fx->record->peqBands[4][6];
        // A phase shifter keeps 14 in its width field; its value lives in phaseShift.
        band = {type, freq, gain, quint8(phase ? 14 : widthOrPhase)};
        fx->record->phaseShift[4][6] = phase ? widthOrPhase : 0;
        fx->record->peqBands[5][6] = band;
        panel->loadChannel(4);

        QCOMPARE(slider("sldreqfreq", 6)->value(), shownFreq);
        QCOMPARE(slider("sldreqgain", 6)->value(), shownGain);
        QCOMPARE(slider("sldreqq", 6)->value(), shownWidthOrPhase);
        QCOMPARE(band.frequency, shownFreq);
        QCOMPARE(band.gain, shownGain);
        QCOMPARE(phase ? fx->record->phaseShift[4][6] : int(band.width), shownWidthOrPhase);
        QCOMPARE(band.type, type);
        // A reload counts nothing and copies nothing to the linked channel.
        QVERIFY(!panel->throttle()->hasPending());
        // The clamp is written to channel 4 only, so the linked channel 5 still holds the raw
        // frequency.
        QCOMPARE(fx->record->peqBands[5][6].frequency, freq);

        // The next edit of the band carries the clamped values.
        QSlider *freqSlider = slider("sldreqfreq", 6);
        // Steps one index away from the clamped frequency, downward when it is at the slider
        // maximum. The value must differ, because QSlider emits valueChanged only on a real
        // change.
        const int sentFreq = shownFreq + (shownFreq == freqSlider->maximum() ? -1 : 1);
        freqSlider->setValue(sentFreq);
        drain();
        QCOMPARE(fx->bandFrames(), QList<QByteArray>{bandPayload(0x10, 6, type, sentFreq,
                                                                 phase ? shownWidthOrPhase : shownGain,
                                                                 phase ? 14 : shownWidthOrPhase)});
    }

    // Another view's reload holds the band frames (while the page stays usable): every band edit
    // made meanwhile is kept and goes out after the hold, none is dropped.
    void editsDuringAnotherReloadHoldAreSentAfterIt()
    {
        fx->state.suppressPeqSend = 1;
        slider("sldreqgain", 1)->setValue(320);
        child<QPushButton>("btneqbypass", 3)->click();
        child<QComboBox>("cbxHPFSlope", 5)->setCurrentIndex(1);
        // Twelve ticks while suppressPeqSend is set send nothing, but all three edited bands stay
        // pending.
        for (int i = 0; i < 12; ++i)
            panel->throttle()->tick();
        QVERIFY(fx->bandFrames().isEmpty());
        QCOMPARE(panel->throttle()->pendingKeys().size(), 3);
        fx->state.suppressPeqSend = 0;
        // Once the hold is lifted, the three bands go out in the order they were first edited.
        QCOMPARE(drain(), (QList<int>{0x10, 0x10, 0x10}));
        QCOMPARE(fx->bandFrames(), (QList<QByteArray>{bandPayload(0x10, 1, 0, 238, 320, 14),
                                                      bandPayload(0x10, 3, 0x80, 238, 300, 14),
                                                      bandPayload(0x10, 5, 1, 118, 300, 1)}));
    }

    void typedWidthPicksTheNearest()
    {
        QVERIFY(EditorTest::activate(panel.get()));
        typeInto(child<QLineEdit>("Editeqq", 0), QStringLiteral("0.025"));
        // The edit shows the width it settled on, which for this input is the typed text itself.
        QCOMPARE(child<QLineEdit>("Editeqq", 0)->text(), QStringLiteral("0.025"));
    }

    void leavingAnEditAppliesNothing()
    {
        QVERIFY(EditorTest::activate(panel.get()));
        QLineEdit *e = child<QLineEdit>("Editeqgain", 0);
        e->setFocus();
        e->setText(QStringLiteral("5"));
        child<QLineEdit>("Editeqfreq", 0)->setFocus();
        QCOMPARE(slider("sldreqgain", 0)->value(), 300);
    }

    void arrowKeysStepTheFocusedEdit()
    {
        QVERIFY(EditorTest::activate(panel.get()));
        QLineEdit *e = child<QLineEdit>("Editeqgain", 2);
        e->setFocus();
        // Each arrow key steps the slider by one unit, a tenth of a dB for gain: 300, then 301,
        // then 299.
        QTest::keyClick(e, Qt::Key_Up);
        QCOMPARE(slider("sldreqgain", 2)->value(), 301);
        QTest::keyClick(e, Qt::Key_Down);
        QTest::keyClick(e, Qt::Key_Down);
        QCOMPARE(slider("sldreqgain", 2)->value(), 299);
    }

    void numberButtonSelectsOnly()
    {
        QSignalSpy redraw(panel.get(), &Formeqbtns::peqredraw);
        child<QPushButton>("btn1eqbtn", 4)->click();
        // peqredraw carries the selected band index, and the number buttons act as a one-of-nine
        // selection.
        QCOMPARE(redraw.takeFirst().at(0).toInt(), 4);
        for (int band = 0; band < 9; ++band)
            QCOMPARE(child<QPushButton>("btn1eqbtn", band)->isChecked(), band == 4);
        QVERIFY(!panel->throttle()->hasPending());
        // An out-of-range band index leaves the current selection in place.
        panel->btnschanged(9);
        QVERIFY(child<QPushButton>("btn1eqbtn", 4)->isChecked());
    }
};

QTEST_MAIN(TestFormeqbtns)
#include "tst_formeqbtns.moc"
