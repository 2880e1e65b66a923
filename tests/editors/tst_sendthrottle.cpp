#include "Backdrop.h"
#include "LateListComboBox.h"
#include "LockOverlay.h"
#include "OrvantaResources.h"
#include "SendThrottle.h"
#include "SharedLookSlider.h"
#include "TypedValue.h"
#include "WheelTurn.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

namespace {

// A top-level page with the application's style sheet, on screen, as the views are.
bool showStyledPage(QWidget &page, const QSize &size)
{
    page.setStyleSheet(OrvantaResources::styleSheet());
    page.resize(size);
    page.show();
    return QTest::qWaitForWindowExposed(&page);
}

// Makes view 400 x 300 with a slider in its top left corner, where the overlay tests cover it.
QSlider *sliderInCorner(QWidget &view)
{
    view.resize(400, 300);
    auto *slider = new QSlider(Qt::Vertical, &view);
    slider->setGeometry(10, 10, 20, 100);
    return slider;
}

} // namespace

class TestEditorCommon : public QObject
{
    Q_OBJECT

private slots:
    void sendsAtFourPendingOrFifthTick()
    {
        QList<int> sent;
        SendThrottle throttle(1000000, [&](int key) { sent << key; });
        throttle.markUserChange(7);
        for (int i = 0; i < 4; ++i)
            throttle.tick();
        QVERIFY(sent.isEmpty());
        throttle.tick();
        QCOMPARE(sent, QList<int>{7});

        sent.clear();
        for (int i = 0; i < 4; ++i)
            throttle.markUserChange(3);
        throttle.tick();
        QCOMPARE(sent, QList<int>{3});
        throttle.tick();
        QCOMPARE(sent.size(), 1); // nothing left: no repeat
    }

    // A burst over several items inside one window: every item goes out, one frame a tick,
    // in the order of first change.
    void burstLosesNothing()
    {
        QList<int> sent;
        SendThrottle throttle(1000000, [&](int key) { sent << key; });
        for (int key : {4, 1, 4, 9, 1, 2})
            throttle.markUserChange(key);
        int ticks = 0;
        while (throttle.hasPending() && ticks < 20) {
            const int before = sent.size();
            throttle.tick();
            QVERIFY(sent.size() - before <= 1);
            ++ticks;
        }
        QCOMPARE(sent, (QList<int>{4, 1, 9, 2}));
        QCOMPARE(ticks, 4);
    }

    void holdSkipsTicksWithoutClearing()
    {
        QList<int> sent;
        bool holding = false;
        SendThrottle throttle(1000000, [&](int key) { sent << key; });
        throttle.setHold([&] { return holding; });
        for (int i = 0; i < 4; ++i)
            throttle.markUserChange(5);
        holding = true;
        throttle.tick();
        QVERIFY(sent.isEmpty());
        holding = false;
        throttle.tick();
        QCOMPARE(sent, QList<int>{5});
        QVERIFY(!throttle.hasPending());
    }

    // A user's change made while a reload holds the throttle is counted all the same; it goes out
    // at the first tick after the hold, not before.
    void userChangeCountsThroughHold()
    {
        QList<int> sent;
        bool holding = true;
        SendThrottle throttle(1000000, [&](int key) { sent << key; });
        throttle.setHold([&] { return holding; });
        for (int i = 0; i < 4; ++i)
            throttle.markUserChange(2);
        QCOMPARE(throttle.pendingKeys(), QList<int>{2});
        throttle.tick();
        QVERIFY(sent.isEmpty());
        holding = false;
        throttle.tick();
        QCOMPARE(sent, QList<int>{2});
        QVERIFY(!throttle.hasPending());
    }

    // The timer runs only while something is pending: it starts with the first change, stops
    // when the last item has gone, and starts again for the next change, which still arrives.
    void ticksOnlyWhilePending()
    {
        QList<int> sent;
        SendThrottle throttle(5, [&](int key) { sent << key; });
        QVERIFY(!throttle.isTicking());
        throttle.markUserChange(7);
        QVERIFY(throttle.isTicking());
        QTRY_COMPARE(sent, QList<int>{7});
        QVERIFY(!throttle.isTicking());

        QTest::qWait(30); // a stopped timer sends nothing
        QCOMPARE(sent, QList<int>{7});
        throttle.markUserChange(3);
        throttle.markUserChange(9);
        QTRY_COMPARE(sent, (QList<int>{7, 3, 9}));
        QVERIFY(!throttle.isTicking());

        // A flush sends what is pending at once and stops the ticks.
        throttle.markUserChange(4);
        QVERIFY(throttle.isTicking());
        throttle.flush();
        QVERIFY(!throttle.isTicking());
        QCOMPARE(sent, (QList<int>{7, 3, 9, 4}));
    }

    void flushSendsEverything()
    {
        QList<int> sent;
        SendThrottle a(1000000, [&](int key) { sent << key; });
        SendThrottle b(1000000, [&](int key) { sent << 100 + key; });
        a.markUserChange(1);
        a.markUserChange(2);
        b.markUserChange(3);
        SendThrottle::flushAll();
        QCOMPARE(sent, (QList<int>{1, 2, 103}));
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12.5" << true << 12.5;
        QTest::newRow("clamped high") << "1e300" << true << 20.0;
        QTest::newRow("clamped low") << "-99" << true << -10.0;
        QTest::newRow("garbage") << "12abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("overflow") << "1e400" << false << 0.0;
    }
    void typedValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const auto parsed = parseTypedValue(text, -10.0, 20.0);
        QCOMPARE(parsed.has_value(), accepted);
        if (accepted)
            QCOMPARE(*parsed, value);
    }

    void overlayBlocksKeyboardOfCoveredControls()
    {
        QWidget view;
        QSlider *slider = sliderInCorner(view);
        slider->setRange(0, 100);
        auto *edit = new QLineEdit(&view);
        edit->setGeometry(50, 10, 60, 20);
        auto *mute = new QPushButton(&view);
        mute->setGeometry(10, 250, 40, 20);
        auto *overlay = new LockOverlay(&view);
        view.show();

        QVERIFY(!overlay->property("covering").toBool()); // the style sheet gives no picture
        overlay->cover(QRect(0, 0, 400, 200));
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->property("covering").toBool());
        QVERIFY(!slider->isEnabled());
        QVERIFY(!edit->isEnabled());
        QVERIFY(mute->isEnabled()); // outside the covered area
        QTest::keyClick(slider, Qt::Key_Up);
        QCOMPARE(slider->value(), 0);

        overlay->uncover();
        QVERIFY(!overlay->isVisible());
        QVERIFY(!overlay->property("covering").toBool());
        QVERIFY(slider->isEnabled());
        QVERIFY(edit->isEnabled());
    }

    // A locked page refreshed covers the same area again: nothing under it flips. A new area
    // is covered afresh, and the controls' own rules still hold when the cover goes.
    void coveringTheSameAreaAgainChangesNothing()
    {
        QWidget view;
        QSlider *slider = sliderInCorner(view);
        auto *edit = new QLineEdit(&view);
        edit->setGeometry(50, 150, 60, 20);
        LockOverlay::setControlEnabled(edit, false);
        auto *overlay = new LockOverlay(&view);
        view.show();
        int changes = 0;
        struct EnabledChanges : QObject
        {
            int &count;
            explicit EnabledChanges(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::EnabledChange;
                return false;
            }
        } counter(changes);
        slider->installEventFilter(&counter);

        overlay->cover(QRect(0, 0, 400, 200));
        QCOMPARE(changes, 1);
        overlay->cover(QRect(0, 0, 400, 200));
        QCOMPARE(changes, 1);
        QVERIFY(!slider->isEnabled());
        overlay->cover(QRect(0, 0, 400, 300));  // now over the edit too
        QVERIFY(!slider->isEnabled() && !edit->isEnabled());
        overlay->uncover();
        QVERIFY(slider->isEnabled());
        QVERIFY(!edit->isEnabled());  // its own rule
    }

    // Uncovering gives each control the state its own rule asks for, whether the rule was set
    // before the cover or changed while covered; a control in a container the editor turned off
    // keeps its own rule too, and a second overlay over the same control does not take it over.
    void uncoverRestoresEachControlsOwnRule_data()
    {
        QTest::addColumn<bool>("ruleBefore");     // the control's own rule when the cover comes
        QTest::addColumn<int>("ruleWhileCovered"); // -1: unchanged, else the rule set meanwhile
        QTest::addColumn<bool>("expected");
        QTest::newRow("enabled, unchanged") << true << -1 << true;
        QTest::newRow("disabled, unchanged") << false << -1 << false;
        QTest::newRow("enabled, then disabled") << true << 0 << false;
        QTest::newRow("disabled, then enabled") << false << 1 << true;
    }
    void uncoverRestoresEachControlsOwnRule()
    {
        QFETCH(bool, ruleBefore);
        QFETCH(int, ruleWhileCovered);
        QFETCH(bool, expected);
        QWidget view;
        view.resize(400, 300);
        auto *panel = new QWidget(&view);
        panel->setGeometry(0, 0, 400, 100);
        auto *slider = new QSlider(Qt::Horizontal, panel);
        slider->setGeometry(10, 10, 100, 20);
        auto *free = new QSlider(Qt::Horizontal, &view);  // no rule of its own
        free->setGeometry(10, 150, 100, 20);
        auto *overlay = new LockOverlay(&view);
        auto *second = new LockOverlay(&view);
        LockOverlay::setControlEnabled(slider, ruleBefore);
        QCOMPARE(slider->isEnabled(), ruleBefore);

        overlay->cover(QRect(0, 0, 400, 200));
        second->cover(QRect(0, 0, 400, 50));
        panel->setEnabled(false);
        if (ruleWhileCovered >= 0)
            LockOverlay::setControlEnabled(slider, ruleWhileCovered == 1);
        QVERIFY(!slider->isEnabled());  // covered, whatever the rule says
        QVERIFY(!free->isEnabled());
        second->uncover();
        QVERIFY(!slider->isEnabled());  // the first overlay still covers it
        panel->setEnabled(true);
        overlay->uncover();
        QCOMPARE(slider->isEnabled(), expected);
        QVERIFY(free->isEnabled());
        // Uncovered, a rule applies at once.
        LockOverlay::setControlEnabled(slider, !expected);
        QCOMPARE(slider->isEnabled(), !expected);
    }

    // An overlay that goes while it covers (its page closing) takes its cover's rules with it: the
    // control's own rule then applies at once.
    void overlayGoneWhileCoveringLeavesNoCover()
    {
        QWidget view;
        QSlider *slider = sliderInCorner(view);
        auto *overlay = new LockOverlay(&view);
        overlay->cover(QRect(0, 0, 400, 200));
        QVERIFY(!slider->isEnabled());
        delete overlay;
        LockOverlay::setControlEnabled(slider, true);
        QVERIFY(slider->isEnabled());
        auto *next = new LockOverlay(&view);
        next->cover(QRect(0, 0, 400, 200));
        LockOverlay::setControlEnabled(slider, false);
        next->uncover();
        QVERIFY(!slider->isEnabled());
    }

    // A backdrop paints its picture from the corner and holds it only while on screen: hiding the
    // page lets it go, showing it again paints the same. Growing shows more of the picture than
    // the smaller widget kept; what lies beyond the picture is left to the backdrop's rule. A
    // backdrop showing only a small part of its picture keeps that part while hidden.
    void backdropHoldsItsPictureOnlyWhileShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("backdrop.png"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(30, 20, 10, 10, Qt::blue);
        QVERIFY(picture.save(path));

        QWidget page;
        page.resize(60, 40);
        page.setStyleSheet(QStringLiteral("QWidget { background-color: rgb(0, 255, 0); }"
                                          "Backdrop { background-color: rgb(255, 0, 255); }"));
        auto *backdrop = new Backdrop(path, &page);
        backdrop->resize(30, 20);
        auto *header = new Backdrop(path, &page);
        header->resize(40, 5);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(backdrop->holdsPicture() && header->holdsPicture());
        QCOMPARE(backdrop->grab().toImage().pixel(29, 19), QColor(Qt::red).rgb());

        page.hide();
        QVERIFY(!backdrop->holdsPicture());
        QVERIFY(header->holdsPicture());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(backdrop->holdsPicture());

        backdrop->resize(50, 40);
        const QImage shot = backdrop->grab().toImage();
        QCOMPARE(shot.pixel(5, 5), QColor(Qt::red).rgb());
        QCOMPARE(shot.pixel(39, 29), QColor(Qt::blue).rgb());
        QCOMPARE(shot.pixel(45, 35), QColor(255, 0, 255).rgb());  // the backdrop's own rule
    }

    // A box builds no list until it is opened, and then the list looks as Qt's own box's does
    // when both were built the same way, with or without a font of their own, then moved into a
    // window with the application's style sheet, as the views are. A wheel turn over a focused box
    // before the first opening makes Qt build the list early.
    void lateListLooksLikeQtsOwn_data()
    {
        QTest::addColumn<bool>("ownFont");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wheelFirst");
        QTest::newRow("inherited font") << false << QString() << false;
        QTest::newRow("own font") << true << QString() << false;
        QTest::newRow("knee box") << true << QStringLiteral("comboxlimit") << false;
        QTest::newRow("wheel turned first") << true << QString() << true;
    }
    void lateListLooksLikeQtsOwn()
    {
        QFETCH(bool, ownFont);
        QFETCH(QString, name);
        QFETCH(bool, wheelFirst);
        QWidget window;
        QVERIFY(showStyledPage(window, QSize(300, 100)));
        const auto build = [&](QComboBox *box) {
            auto *page = new QWidget;
            page->setGeometry(0, 0, 150, 100);
            box->setParent(page);
            box->setObjectName(name);
            box->setGeometry(10, 10, 123, 24);
            if (ownFont)
                box->setFont(QFont(QStringLiteral("Arial"), 10));
            box->addItems({QStringLiteral("PEQ"), QStringLiteral("L-SHELF 6dB"), QStringLiteral("H-SHELF 12dB")});
            page->setParent(&window);
            page->show();
            return box;
        };
        QComboBox *qts = build(new QComboBox);
        auto *late = static_cast<LateListComboBox *>(build(new LateListComboBox));
        QTest::qWait(20);
        QVERIFY(!late->listBuilt());
        late->setCurrentIndex(2); // choosing without the list needs none
        QCOMPARE(late->currentText(), QStringLiteral("H-SHELF 12dB"));
        QVERIFY(!late->listBuilt());
        if (wheelFirst) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            for (QComboBox *box : {qts, static_cast<QComboBox *>(late)}) {
                box->setFocus();
                const QPointF at(20, 10);
                QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                 Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(box, &turn);
            }
        }

        const auto listShot = [](QComboBox *box) {
            box->setCurrentIndex(1);
            box->showPopup();
            QWidget *popup = box->view()->window();
            QTest::qWait(20);
            const QImage shot = popup->grab().toImage();
            box->hidePopup();
            return shot;
        };
        const QImage expected = listShot(qts);
        const QImage got = listShot(late);
        QVERIFY(late->listBuilt());
        QCOMPARE(late->view()->font(), qts->view()->font());
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
    }

    // An opened list is as wide as its longest item, however narrow the box, so no item is cut.
    void openedListFitsItsLongestItem()
    {
        QWidget page;
        auto *box = new LateListComboBox(&page);
        box->setGeometry(10, 10, 56, 21);
        box->addItems({QStringLiteral("OFF"), QStringLiteral("Phase Shifter"), QStringLiteral("S-KN5")});
        QVERIFY(showStyledPage(page, QSize(200, 100)));
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->window()->isVisible());
        QVERIFY(list->window()->width() > box->width());
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect shown = list->visualRect(index).intersected(list->viewport()->rect());
            QVERIFY2(shown.width() >= list->sizeHintForIndex(index).width(), qPrintable(box->itemText(row)));
        }
        box->hidePopup();
    }

    // A wheel turn changes a box only while it has the keyboard focus, which a click or the tab key
    // gives it and the wheel does not: over an unfocused box the turn changes nothing and goes on
    // to the widget beneath.
    void wheelChangesOnlyAFocusedBox()
    {
        struct Beneath : QWidget
        {
            int turns = 0;
            void wheelEvent(QWheelEvent *event) override
            {
                ++turns;
                event->accept();
            }
        } page;
        auto *box = new LateListComboBox(&page);
        box->setGeometry(10, 10, 123, 24);
        box->addItems({QStringLiteral("PEQ"), QStringLiteral("L-SHELF 6dB"), QStringLiteral("H-SHELF 12dB")});
        auto *other = new QLineEdit(&page);
        other->setGeometry(10, 50, 123, 24);
        QVERIFY(showStyledPage(page, QSize(200, 100)));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        other->setFocus();

        turnWheel(box, -1);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(page.turns, 1);
        QVERIFY(other->hasFocus());
        QVERIFY(!box->listBuilt());

        box->setFocus(Qt::TabFocusReason);
        turnWheel(box, -1);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(page.turns, 1);
    }

    // A slider drawn with another's look shows exactly what a plain slider of its own name and
    // state shows, for each look the sheet gives sliders: at rest, disabled, hovered and while
    // its handle is held (only the vertical looks have a pressed handle).
    void sharedLookSliderDrawsAsItself_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("lookName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        const struct
        {
            Qt::Orientation orientation;
            const char *lookName;
            const char *name;
        } looks[] = {
            {Qt::Vertical, "vlSliderGain", "vlSliderGain_7"},
            {Qt::Horizontal, "sldrdelaymi", "sldrlimitb7"},
            {Qt::Vertical, "slidergeqgain", "slidergeqgain_17"},
        };
        for (const auto &look : looks)
            for (const char *state : {"rest", "disabled", "hovered", "held"})
                QTest::addRow("%s %s", look.name, state)
                    << int(look.orientation) << QString::fromLatin1(look.lookName) << QString::fromLatin1(look.name)
                    << QString::fromLatin1(state);
    }
    void sharedLookSliderDrawsAsItself()
    {
        QFETCH(int, orientation);
        QFETCH(QString, lookName);
        QFETCH(QString, name);
        QFETCH(QString, state);
        QWidget page;
        const auto place = [&](QSlider *slider, const QString &objectName, int x) {
            slider->setObjectName(objectName);
            slider->setGeometry(orientation == Qt::Vertical ? QRect(x, 10, 30, 263) : QRect(x, 10, 71, 17));
            slider->setRange(0, 270);
            slider->setValue(100);
            slider->setEnabled(state != "disabled");
            return slider;
        };
        const auto *look = place(new QSlider(Qt::Orientation(orientation), &page), lookName, 10);
        QSlider *plain = place(new QSlider(Qt::Orientation(orientation), &page), name, 100);
        QSlider *shared = place(new SharedLookSlider(Qt::Orientation(orientation), &page, look), name, 200);
        QVERIFY(showStyledPage(page, QSize(400, 300)));
        for (QSlider *slider : {plain, shared}) {
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.orientation = slider->orientation();
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = slider->sliderPosition();
            option.upsideDown = slider->orientation() == Qt::Vertical; // bottom is the minimum
            const QPoint handle =
                slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
            if (state == "hovered")
                QTest::mouseMove(slider, handle);
            if (state == "held")
                QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        }
        const QImage expected = plain->grab().toImage();
        const QImage got = shared->grab().toImage();
        QVERIFY(got == expected);
        // Held, a vertical handle does look pressed: the comparison above is not between two rests.
        if (state == "held" && orientation == Qt::Vertical) {
            QTest::mouseRelease(plain, Qt::LeftButton);
            QVERIFY(plain->grab().toImage() != expected);
        }
    }

    // A slider whose look-alike is gone draws as itself.
    void sharedLookSliderOutlivesItsLookAlike()
    {
        QWidget page;
        auto *look = new QSlider(Qt::Vertical, &page);
        QSlider *plain = new QSlider(Qt::Vertical, &page);
        QSlider *shared = new SharedLookSlider(Qt::Vertical, &page, look);
        for (QSlider *slider : {plain, shared}) {
            slider->setObjectName(QStringLiteral("vlSliderGain_2"));
            slider->resize(30, 263);
            slider->setValue(40);
        }
        QVERIFY(showStyledPage(page, QSize(200, 300)));
        delete look;
        QVERIFY(shared->grab().toImage() == plain->grab().toImage());
    }
};

QTEST_MAIN(TestEditorCommon)
#include "tst_sendthrottle.moc"
