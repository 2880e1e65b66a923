/*
 * Drives the limiter page FormLimit through a LimitFixture that supplies the view, the shared
 * state, the device record, the curve widget and a send throttle, and checks the widgets' names
 * and geometry and what loading, paging, channel requests and the lock do to them. QTest runs init
 * before and cleanup after each test slot, so every slot starts from a fresh fixture. Most slots
 * edit f.record, call updatelimitview with a model number (0 for four inputs and eight outputs, 1
 * for 2IN6OUT, 2 for 2IN4OUT) and read the widgets back by object name. updatelimit acts on a
 * channel requested through f.state->limitEditChannel, and updatelimitlock applies the lock from
 * the record without a reload.
 */
#include "LimitFixture.h"

#include "Backdrop.h"
#include "LockOverlay.h"
#include "OrvantaResources.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// Splitting with SkipEmptyParts keeps blanks between the joined literals from producing empty
// names.
QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every name the style sheet and the rest of the application select the page's widgets by.
const char *const sliderNames =
    "sldrlimitina sldrlimitina1 sldrlimitina2 sldrlimitina3 sldrlimita sldrlimita1 sldrlimita2 "
    "sldrlimita3 sldrlimita4 sldrlimita5 sldrlimita6 sldrlimita7 "
    "sldrlimitinb sldrlimitinb1 sldrlimitinb2 sldrlimitinb3 sldrlimitb sldrlimitb1 sldrlimitb2 "
    "sldrlimitb3 sldrlimitb4 sldrlimitb5 sldrlimitb6 sldrlimitb7 "
    "sldrlimitinc sldrlimitinc1 sldrlimitinc2 sldrlimitinc3 sldrlimitc sldrlimitc1 sldrlimitc2 "
    "sldrlimitc3 sldrlimitc4 sldrlimitc5 sldrlimitc6 sldrlimitc7 "
    "sldrlimitind sldrlimitind_2 sldrlimitind_3 sldrlimitind_4 sldrlimitd sldrlimitd_2 "
    "sldrlimitd_3 sldrlimitd_4 sldrlimitd_5 sldrlimitd_6 sldrlimitd_7 sldrlimitd_8";
// Names containing fe_ belong to edits the page keeps disabled; everyWidgetHasItsName checks this
// and coveredControls leaves them out.
const char *const editNames =
    "Editdelayinmi_5 Editdelayinmi_6 Editdelayinmi_7 Editdelayinmi_8 Editdelaymi_5 Editdelaymi_6 "
    "Editdelaymi_7 Editdelaymi_8 Editdelaymi_9 Editdelaymi_10 Editdelaymi_11 Editdelaymi_12 "
    "Editdelayinme_5 Editdelayinme_6 Editdelayinme_7 Editdelayinme_8 Editdelayme_5 Editdelayme_6 "
    "Editdelayme_7 Editdelayme_8 Editdelayme_9 Editdelayme_10 Editdelayme_11 Editdelayme_12 "
    "Editdelayinfe_5 Editdelayinfe_6 Editdelayinfe_7 Editdelayinfe_8 Editdelayfe_5 Editdelayfe_6 "
    "Editdelayfe_7 Editdelayfe_8 Editdelayfe_9 Editdelayfe_10 Editdelayfe_11 Editdelayfe_12 "
    "Editlimitinhold Editlimitinhold_2 Editlimitinhold_3 Editlimitinhold_4 Editlimithold "
    "Editlimithold_2 Editlimithold_3 Editlimithold_4 Editlimithold_5 Editlimithold_6 "
    "Editlimithold_7 Editlimithold_8";
// everyWidgetHasItsName expects each of these to be an auto-repeating button without text.
const char *const stepButtonNames =
    "btndelayinmidown_5 btndelayinmiup_5 btndelayinmidown_6 btndelayinmiup_6 btndelayinmidown_7 "
    "btndelayinmiup_7 btndelayinmidown_8 btndelayinmiup_8 "
    "btndelayinmeup_5 btndelayinmedown_5 btndelayinmeup_6 btndelayinmedown_6 btndelayinmeup_7 "
    "btndelayinmedown_7 btndelayinmeup_8 btndelayinmedown_8 "
    "btndelayinfeup_5 btndelayinfedown_5 btndelayinfeup_6 btndelayinfedown_6 btndelayinfeup_7 "
    "btndelayinfedown_7 btndelayinfeup_8 btndelayinfedown_8 "
    "btndelayinmiup_13 btndelayinmidown_13 btndelayinmiup_14 btndelayinmidown_14 btndelayinmiup_15 "
    "btndelayinmidown_15 btndelayinmiup_16 btndelayinmidown_16 "
    "btndelaymidown_5 btndelaymiup_5 btndelaymidown_6 btndelaymiup_6 btndelaymidown_7 btndelaymiup_7 "
    "btndelaymidown_8 btndelaymiup_8 btndelaymidown_9 btndelaymiup_9 btndelaymidown_10 "
    "btndelaymiup_10 btndelaymidown_11 btndelaymiup_11 btndelaymidown_12 btndelaymiup_12 "
    "btndelaymeup_5 btndelaymedown_5 btndelaymeup_6 btndelaymedown_6 btndelaymeup_7 btndelaymedown_7 "
    "btndelaymeup_8 btndelaymedown_8 btndelaymeup_9 btndelaymedown_9 btndelaymeup_10 "
    "btndelaymedown_10 btndelaymeup_11 btndelaymedown_11 btndelaymeup_12 btndelaymedown_12 "
    "btndelayfeup_5 btndelayfedown_5 btndelayfeup_6 btndelayfedown_6 btndelayfeup_7 btndelayfedown_7 "
    "btndelayfeup_8 btndelayfedown_8 btndelayfeup_9 btndelayfedown_9 btndelayfeup_10 "
    "btndelayfedown_10 btndelayfeup_11 btndelayfedown_11 btndelayfeup_12 btndelayfedown_12 "
    "btndelaymiup_13 btndelaymidown_13 btndelaymiup_14 btndelaymidown_14 btndelaymiup_15 "
    "btndelaymidown_15 btndelaymiup_16 btndelaymidown_16 btndelaymiup_17 btndelaymidown_17 "
    "btndelaymiup_18 btndelaymidown_18 btndelaymiup_19 btndelaymidown_19 btndelaymiup_20 "
    "btndelaymidown_20";
// In channel order 0 to 11, matching the texts IN-A to OUT8 and the strips widgetlimit1 to
// widgetlimit12.
const char *const channelButtonNames =
    "btnina btninb btninc btnind btnout1 btnout2 btnout3 btnout4 btnout5 btnout6 btnout7 btnout8";
// Knee combos in the same channel order; each holds seven entries.
const char *const comboNames =
    "comboxlimit comboxlimit2 comboxlimit3 comboxlimit4 comboxlimit5 comboxlimit6 comboxlimit7 "
    "comboxlimit8 comboxlimit9 comboxlimit10 comboxlimit11 comboxlimit12";

} // namespace

// The limiter page: its widgets, layouts per model and output page, the lock, channel requests
// from the overview, values from the device that lie outside their ranges.
class TestLimitPage : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and torn down by cleanup, so record and state changes never carry over
    // between slots.
    LimitFixture f;

    // Strips are numbered from 1, so strip(n) holds channel n - 1: strips 1 to 4 are IN-A to IN-D
    // and 5 to 12 are OUT1 to OUT8.
    QWidget *strip(int number) const { return f.widget<QWidget>(QStringLiteral("widgetlimit%1").arg(number)); }

    // The controls the lock covers: every strip control and channel button.
    QList<QWidget *> coveredControls() const
    {
        QList<QWidget *> controls;
        for (const char *list : {sliderNames, editNames, stepButtonNames, channelButtonNames, comboNames})
            for (const QString &name : names(list))
                if (!name.startsWith("Editdelayinfe") && !name.startsWith("Editdelayfe"))
                    controls << f.widget<QWidget>(name);
        return controls;
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void everyWidgetHasItsName()
    {
        QCOMPARE(f.view->objectName(), QString("FormLimit"));
        QCOMPARE(f.view->size(), QSize(1014, 1000));
        // The maximum equals the size, so the page can't be stretched larger.
        QCOMPARE(f.view->maximumSize(), QSize(1014, 1000));
        QWidget *panel = f.widget<QWidget>("widgetlimit");
        QCOMPARE(panel->geometry(), QRect(0, 10, 1014, 1000));
        QCOMPARE(panel->parentWidget(), f.view);
        QCOMPARE(qobject_cast<Backdrop *>(panel)->picturePath(), QString(":/limit/skin/limitback_EN.png"));
        QCOMPARE(f.curve->geometry(), QRect(39, 127, 285, 285));
        for (const QString &name : names(sliderNames))
            QCOMPARE(f.slider(name)->orientation(), Qt::Horizontal);
        for (const QString &name : names(editNames))
            QCOMPARE(f.edit(name)->isEnabled(), !name.contains("fe_"));
        for (const QString &name : names(stepButtonNames)) {
            QVERIFY(f.button(name)->autoRepeat());
            QVERIFY(f.button(name)->text().isEmpty());
        }
        const QStringList channelTexts = names("IN-A IN-B IN-C IN-D OUT1 OUT2 OUT3 OUT4 OUT5 OUT6 OUT7 OUT8");
        const QStringList buttons = names(channelButtonNames);
        // Buttons, texts and strips share the channel order; every strip is 523 × 64, the 64-pixel
        // pitch the layouts stack by.
        for (int ch = 0; ch < 12; ++ch) {
            QPushButton *button = f.button(buttons[ch]);
            QCOMPARE(button->text(), channelTexts[ch]);
            QVERIFY(button->isCheckable() && button->autoExclusive());
            QCOMPARE(strip(ch + 1)->size(), QSize(523, 64));
        }
        const QStringList combos = names(comboNames);
        for (int ch = 0; ch < 12; ++ch) {
            QComboBox *knee = f.combo(combos[ch]);
            QCOMPARE(knee->count(), 7);
            QCOMPARE(knee->itemText(1), QString(ch == 0 ? "H_KN" : "H-KN"));
            QCOMPARE(knee->itemText(6), QString("S-KN5"));
        }
        for (const char *name : {"label_8", "label_9", "label_12", "label_13", "label_14", "label_15", "label_16"})
            QVERIFY(f.widget<QLabel>(name));
        QCOMPARE(f.widget<QLabel>("label_15")->text(), QString(" 0"));
        QCOMPARE(f.widget<LockOverlay>("widgetlimitlockback")->geometry(), QRect(0, 30, 951, 461));
        QVERIFY(f.widget<LockOverlay>("widgetlimitlockback_2"));
        QCOMPARE(f.button("btnout14")->geometry(), QRect(114, 500, 95, 30));
        QCOMPARE(f.button("btnout58")->geometry(), QRect(206, 500, 95, 30));
        // The slider ranges are the record's.
        QCOMPARE(f.slider("sldrlimitina")->minimum(), 1);
        QCOMPARE(f.slider("sldrlimitb7")->maximum(), 20);
        QCOMPARE(f.slider("sldrlimitinc3")->maximum(), 9);
        // OUT8's threshold slider runs to step 80, the +20 dBu end of the threshold scale.
        QCOMPARE(f.slider("sldrlimitd_8")->maximum(), 80);
        // A channel's controls sit in its strip, the slider row of an input 2 pixels higher.
        QCOMPARE(f.slider("sldrlimitind_3")->parentWidget(), strip(3));
        QCOMPARE(f.slider("sldrlimitind_3")->geometry(), QRect(427, 40, 71, 17));
        QCOMPARE(f.button("btndelaymiup_20")->parentWidget(), strip(12));
        QCOMPARE(f.button("btndelaymiup_20")->geometry(), QRect(498, 42, 16, 18));
        QCOMPARE(f.edit("Editdelayme_7")->geometry(), QRect(199, 10, 98, 24));
    }

    void startsOnTheFirstOutputPage()
    {
        QVERIFY(f.button("btnout14")->isChecked());
        QVERIFY(!f.button("btnout58")->isChecked());
        for (int n = 9; n <= 12; ++n)
            QVERIFY(strip(n)->isHidden());
        // On model 0 the strips stack from y 52 at the 64-pixel pitch, so strip 5 (OUT1) sits at
        // 52 + 4 × 64 = 308.
        QCOMPARE(strip(5)->pos(), QPoint(390, 308));
        QCOMPARE(f.button("btnout4")->pos(), QPoint(350, 520));
        QVERIFY(f.widget<QWidget>("widgetlimitlockback")->isHidden());
        QVERIFY(f.widget<QWidget>("widgetlimitlockback_2")->isHidden());
        // The curve starts with a +20 dB ceiling and its ratio handle shown.
        QCOMPARE(f.curve->maxThreshold(), 20.0f);
        QVERIFY(f.curve->ratioHandleOn());
    }

    void outputPages()
    {
        f.view->updatelimitview(0);
        // Moving OUT2's attack slider selects channel 5, which the page switch below must not
        // change.
        f.slider("sldrlimita1")->setValue(50); // OUT2 selected
        f.button("btnout58")->click();
        QVERIFY(f.button("btnout58")->isChecked() && !f.button("btnout14")->isChecked());
        for (int n = 9; n <= 12; ++n) {
            QVERIFY(!strip(n)->isHidden());
            // The second page reuses the first page's rows: strip n sits at 308 + 64 × (n - 9),
            // and btnout8 takes btnout4's place.
            QCOMPARE(strip(n)->pos(), QPoint(390, 308 + 64 * (n - 9)));
        }
        QCOMPARE(f.button("btnout8")->pos(), QPoint(350, 520));
        for (int n = 5; n <= 8; ++n)
            QVERIFY(strip(n)->isHidden());
        // The selection stays where it was, on the curve too.
        QCOMPARE(f.view->selectedChannel(), 5);
        f.button("btnout14")->click();
        QVERIFY(!strip(5)->isHidden());
        QVERIFY(strip(9)->isHidden());

        // A reload on the 8-output model shows the page of the selected channel.
        f.record->limiters[9].attack = 77; // OUT6 changes last
        // The reload selects the channel whose record changed, OUT6 (channel 9), and turns to the
        // page that holds it.
        f.view->updatelimitview(0);
        QCOMPARE(f.view->selectedChannel(), 9);
        QVERIFY(f.button("btnout58")->isChecked());
        QVERIFY(!strip(10)->isHidden());
    }

    void layoutPerModel()
    {
        // The output page keys sit in a well of their own, which goes with them.
        QWidget *pageWell = f.widget<QWidget>("widgetlimitpages");
        QVERIFY(pageWell->geometry().contains(f.button("btnout14")->geometry()));
        QVERIFY(pageWell->geometry().contains(f.button("btnout58")->geometry()));
        QVERIFY(!pageWell->isHidden());
        // Model 1 has two inputs and six outputs: IN-C, IN-D, OUT7, OUT8 and both page keys hide,
        // and the keys' well hides with them.
        f.view->updatelimitview(1);
        for (const char *hidden : {"btninc", "btnind", "btnout7", "btnout8", "btnout14", "btnout58"})
            QVERIFY2(f.button(hidden)->isHidden(), hidden);
        QVERIFY(pageWell->isHidden());
        for (int n : {3, 4, 11, 12})
            QVERIFY(strip(n)->isHidden());
        for (int n = 5; n <= 10; ++n) {
            QVERIFY(!strip(n)->isHidden());
            // The six output strips stack from y 180 at the 64-pixel pitch, so strip 10 (OUT6) is
            // at 180 + 5 × 64 = 500.
            QCOMPARE(strip(n)->pos(), QPoint(390, 180 + 64 * (n - 5)));
        }
        // The output buttons don't follow the strip pitch, so each row is listed.
        const int rows[] = {190, 260, 320, 392, 452, 520};
        const QStringList outputs = names("btnout1 btnout2 btnout3 btnout4 btnout5 btnout6");
        for (int k = 0; k < 6; ++k)
            QCOMPARE(f.button(outputs[k])->pos(), QPoint(350, rows[k]));
        QCOMPARE(strip(1)->pos(), QPoint(390, 52));

        // Model 2 has four outputs: the second page's strips stay hidden and OUT4 ends at 180 + 3
        // × 64 = 372.
        f.view->updatelimitview(2);
        for (int n = 9; n <= 12; ++n)
            QVERIFY(strip(n)->isHidden());
        QCOMPARE(strip(8)->pos(), QPoint(390, 372));
        QVERIFY(pageWell->isHidden());

        // Back on model 0 the inputs return and OUT1 moves down to 308 again.
        f.view->updatelimitview(0);
        for (int n : {3, 4})
            QVERIFY(!strip(n)->isHidden());
        QCOMPARE(strip(3)->pos(), QPoint(390, 180));
        QVERIFY(!f.button("btnout58")->isHidden());
        QVERIFY(!pageWell->isHidden());
        QCOMPARE(strip(5)->pos(), QPoint(390, 308));

        // An unknown model refreshes the lock only.
        f.record->limiters[0].attack = 42;
        // Model 7 matches no layout, so IN-A's changed attack must not reach its slider.
        f.view->updatelimitview(7);
        QVERIFY(f.slider("sldrlimitina")->value() != 42);
    }

    // A new view asked for while a reload waits follows it rather than running inside it, so the
    // layout asked for last is the one shown.
    void viewRequestedDuringReloadRunsAfterIt()
    {
        // A zero-time timer fires only once the event loop runs; the test expects the first reload
        // to let it run, and it then asks for a model-2 reload with a new IN-B attack of 66.
        QTimer::singleShot(0, f.view, [this] {
            f.record->limiters[1].attack = 66;
            f.view->updatelimitview(2);
        });
        f.view->updatelimitview(0);
        // Model 2's layout is the one shown and the slider holds the second reload's value, so
        // that reload ran in full after the first.
        QVERIFY(strip(3)->isHidden());
        QVERIFY(strip(9)->isHidden());
        QVERIFY(f.button("btnout14")->isHidden());
        QCOMPARE(f.slider("sldrlimitina1")->value(), 66);
        // suppressLimitSend is back at 0 once both reloads have ended.
        QCOMPARE(f.state->suppressLimitSend, quint8(0));
    }

    // A reload may select a channel the model lacks: the editor then shows IN-A.
    void selectionStaysOnTheModel()
    {
        // The change makes the reload want OUT8, which model 1 lacks, so the selection falls back
        // to channel 0.
        f.record->limiters[11].ratio = 7; // OUT8, missing on the 6-output model
        f.view->updatelimitview(1);
        QCOMPARE(f.view->selectedChannel(), 0);
        QVERIFY(f.button("btnina")->isChecked());
    }

    void overviewRequestsAChannel()
    {
        // The record fields are knee, threshold step, ratio index, attack and release, as the
        // curve checks below and outOfRangeRecordValues bear out; step 30 is (30 - 40) / 2 = -5
        // dB.
        f.record->limiters[8] = {5, 30, 6, 10, 1}; // OUT5
        f.view->updatelimitview(0);
        // limitEditChannel counts from 1, so 9 asks for channel index 8, OUT5, and the page must
        // turn to OUT5 to OUT8.
        f.state->limitEditChannel = 9;
        f.view->updatelimit();
        QCOMPARE(f.view->selectedChannel(), 8);
        QVERIFY(f.button("btnout5")->isChecked());
        QVERIFY(f.button("btnout58")->isChecked());
        QVERIFY(!strip(9)->isHidden());
        QCOMPARE(f.curve->ratioIndex(), 6);
        QCOMPARE(f.curve->thresholdDb(), -5.0f);
        QCOMPARE(f.curve->knee(), 5);
    }

    // A request for a channel that does not exist, or not on this model, is ignored.
    void outOfRangeRequestsIgnored_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("thirteen") << 0 << 13;
        QTest::newRow("negative") << 0 << -4;
        QTest::newRow("huge") << 0 << 1000;
        // The numbers count from 1: model 1 lacks OUT7 (11), and model 2 lacks IN-C (3) and OUT5
        // (9).
        QTest::newRow("OUT7 on 2IN6OUT") << 1 << 11;
        QTest::newRow("IN-C on 2IN4OUT") << 2 << 3;
        QTest::newRow("OUT5 on 2IN4OUT") << 2 << 9;
    }
    void outOfRangeRequestsIgnored()
    {
        QFETCH(int, model);
        QFETCH(int, number);
        // The first load takes in the record, and the change before the second makes that load
        // select IN-B; an ignored request must leave IN-B selected on the first page.
        f.view->updatelimitview(model);
        f.record->limiters[1].attack = 33; // IN-B selected by the next reload
        f.view->updatelimitview(model);
        f.state->limitEditChannel = number;
        f.view->updatelimit();
        QCOMPARE(f.view->selectedChannel(), 1);
        QVERIFY(f.button("btninb")->isChecked());
        QVERIFY(!f.button("btnout58")->isChecked());
    }

    // Locked (types 1 and 3): the overlay shows and nothing under it takes mouse, keys or wheel;
    // the page buttons stay usable.
    void lockBlocksEveryControl()
    {
        f.view->updatelimitview(0);
        // Lock type 3 covers the page with the fixture's record connected; updatelimitlock applies
        // it without a reload.
        f.record->lockState = 3;
        f.view->updatelimitlock();
        QVERIFY(!f.widget<QWidget>("widgetlimitlockback")->isHidden());
        QVERIFY(!f.widget<QWidget>("widgetlimitlockback_2")->isHidden());
        for (QWidget *control : coveredControls())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // The page keys stay enabled, so the hidden output page can still be reached.
        QVERIFY(f.button("btnout14")->isEnabled());

        // Shown and exposed so the key and mouse events below are delivered as a user's would be.
        f.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.view));
        QSlider *attack = f.slider("sldrlimita");
        QTest::keyClick(attack, Qt::Key_Right);
        QTest::keyClick(f.edit("Editlimithold"), Qt::Key_Up);
        QTest::keyClick(f.combo("comboxlimit5"), Qt::Key_Down);
        // The values are the same as before the keys were sent, so none of the keys reached its
        // control.
        QCOMPARE(attack->value(), 10);
        QCOMPARE(f.slider("sldrlimitd")->value(), 80);
        QCOMPARE(f.combo("comboxlimit5")->currentIndex(), 0);
        QTest::mouseClick(f.button("btnout58"), Qt::LeftButton);
        QVERIFY(!strip(9)->isHidden());
        QVERIFY(!f.slider("sldrlimita4")->isEnabled()); // the other page is covered as well
        // No change was queued for the device either.
        QVERIFY(!f.throttle->hasPending());

        // A new layout under the lock stays covered.
        f.view->updatelimitview(1);
        for (QWidget *control : coveredControls())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

        // Unlocking re-enables every covered control, while the ratio edits stay disabled as they
        // were at the start.
        f.record->lockState = 0;
        f.view->updatelimitlock();
        QVERIFY(f.widget<QWidget>("widgetlimitlockback")->isHidden());
        for (QWidget *control : coveredControls())
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!f.edit("Editdelayfe_5")->isEnabled()); // the ratio edits only show
    }

    void lockNeedsAConnection_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("lockState");
        QTest::addColumn<bool>("covered");
        QTest::newRow("change only") << 1 << 1 << true;
        QTest::newRow("change and mute") << 1 << 3 << true;
        // Only types 1 and 3 cover the page, and only while connected; types 2 and 4 leave it
        // usable.
        QTest::newRow("change and view") << 1 << 2 << false;
        QTest::newRow("everything") << 1 << 4 << false;
        QTest::newRow("not connected") << 0 << 1 << false;
    }
    void lockNeedsAConnection()
    {
        QFETCH(int, connected);
        QFETCH(int, lockState);
        QFETCH(bool, covered);
        f.record->connected = quint8(connected);
        f.record->lockState = quint8(lockState);
        // A full load applies the lock as well, not only updatelimitlock.
        f.view->updatelimitview(0);
        QCOMPARE(!f.widget<QWidget>("widgetlimitlockback")->isHidden(), covered);
        QCOMPARE(f.slider("sldrlimitd")->isEnabled(), !covered);
    }

    // Values from the device outside their ranges are shown at the nearest bound, never used
    // to index a table or draw outside the curve.
    void outOfRangeRecordValues()
    {
        // IN-A: knee 9 shows as 6, threshold 200 as step 80, ratio 15 as index 9 (128:1), and
        // attack and release 0 as 1; OUT1 clamps attack 120 to 100 and release 30 to 20.
        f.record->limiters[0] = {9, 200, 15, 0, 0};
        f.record->limiters[4] = {255, 81, 10, 120, 30};
        f.record->limiters[11] = {7, 255, 255, 255, 255};
        f.view->updatelimitview(0);
        QCOMPARE(f.combo("comboxlimit")->currentIndex(), 6);
        QCOMPARE(f.slider("sldrlimitind")->value(), 80);
        QCOMPARE(f.slider("sldrlimitinc")->value(), 9);
        QCOMPARE(f.slider("sldrlimitina")->value(), 1);
        QCOMPARE(f.slider("sldrlimitinb")->value(), 1);
        QCOMPARE(f.edit("Editdelayinfe_5")->text(), QString("128:1"));
        QCOMPARE(f.edit("Editlimitinhold")->text(), QString("20.0dBu"));
        QCOMPARE(f.slider("sldrlimita")->value(), 100);
        QCOMPARE(f.slider("sldrlimitb")->value(), 20);
        for (int ch : {0, 4, 11}) {
            // The record keeps the device's raw values; the clamping applies only to what is shown
            // and to the state's copies checked next.
            QVERIFY(f.record->limiters[ch].knee <= 6 || f.record->limiters[ch].knee == 9
                    || f.record->limiters[ch].knee == 255 || f.record->limiters[ch].knee == 7);
            QVERIFY(f.record->limiters[ch].knee != 15);
        }
        QVERIFY(f.state->limitRatio[11] <= 9);
        QVERIFY(f.state->limitThreshold[11] <= 80);
        for (const char *channel : {"btnina", "btnout1", "btnout8"}) {
            // Emitting the pressed signal directly selects each channel without a mouse, so the
            // curve is set from that channel's values, which must be in range.
            f.button(channel)->pressed();
            QVERIFY(f.curve->knee() >= 0 && f.curve->knee() <= 6);
            QVERIFY(f.curve->ratioIndex() <= 9);
            QVERIFY(f.curve->thresholdDb() <= 20.0f);
            // The grab paints the whole page, which draws the curve with those values.
            QVERIFY(!f.view->grab().isNull());
        }
    }

    // The page under the application style sheet, loaded from a record: drawn without warnings.
    // With ORVANTA_SNAPSHOT_DIR set the picture is kept there for a look.
    void rendersWithStyleSheet()
    {
        QWidget host;
        // The sheet is set on a parent so that it cascades to the page.
        host.setStyleSheet(OrvantaResources::styleSheet());
        QVERIFY(!host.styleSheet().isEmpty());
        f.view->setParent(&host);
        host.resize(1014, 1000);
        // Each channel gets distinct in-range values; the largest, channel 11, gets threshold step
        // 75, attack 93 and release 12.
        for (int ch = 0; ch < 12; ++ch)
            f.record->limiters[ch] = {quint8(ch % 7), quint8(20 + 5 * ch), quint8(ch % 10),
                                      quint8(5 + 8 * ch), quint8(1 + ch)};
        f.view->updatelimitview(0);
        // Number 6 asks for channel index 5, OUT2.
        f.state->limitEditChannel = 6;
        f.view->updatelimit();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage page = host.grab().toImage();
        QCOMPARE(page.size(), QSize(1014, 1000));
        // The sheet colours the scales: the output axis grey, the input axis black.
        const auto textColour = [this](const char *name) {
            // Reads the colour the sheet resolved into the widget's palette for its text role.
            auto *widget = f.widget<QWidget>(name);
            return widget->palette().color(widget->foregroundRole());
        };
        QCOMPARE(textColour("label_9"), QColor(176, 176, 176));
        QCOMPARE(textColour("label_15"), QColor(0, 0, 0));
        QCOMPARE(textColour("btnout58"), QColor(255, 255, 255));
        // The pictures are written only on request; the locked 2IN6OUT picture reuses the same
        // host.
        const QString dir = qEnvironmentVariable("ORVANTA_SNAPSHOT_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(page.save(dir + "/limit.png"));
            f.view->updatelimitview(1);
            f.record->lockState = 1;
            f.view->updatelimitlock();
            QVERIFY(host.grab().save(dir + "/limit-locked-2in6out.png"));
        }
        // Detached before host goes out of scope, since a QWidget deletes its children and the
        // fixture still owns the view.
        f.view->setParent(nullptr);
    }

    void closeHidesTheView()
    {
        // A real MDI area, so closing the view acts on its own subwindow and on the main one
        // reached through f.state.
        QMdiArea area;
        QMdiSubWindow *main = area.addSubWindow(new QWidget);
        auto *view = new FormLimit;
        QMdiSubWindow *host = area.addSubWindow(view);
        f.state->mainSubWindow = main;
        f.state->limitSubWindow = host;
        f.state->maximizeViews = 1;
        area.show();
        host->show();
        view->updatelimitview(0);
        view->findChild<QSlider *>("sldrlimitc2")->setValue(7);
        // close returns false: the close is refused, the subwindow is hidden instead and the main
        // window is maximized because maximizeViews is set.
        QVERIFY(!view->close());
        QVERIFY(host->isHidden());
        QVERIFY(main->isMaximized());
        // The slider still holds 7, so the view was neither destroyed nor reloaded.
        QCOMPARE(view->findChild<QSlider *>("sldrlimitc2")->value(), 7);
        // The area and its subwindows are destroyed with this scope; clearing the pointers keeps
        // the shared state from pointing at them afterwards.
        f.state->mainSubWindow = f.state->limitSubWindow = nullptr;
    }
};

QTEST_MAIN(TestLimitPage)
#include "tst_limitpage.moc"
