/*
 * Runs Qt Test checks on the FormToolButton tool bar. init() builds a fresh fixture, tool bar and
 * message box recorder before each test function and each data row. cleanup() deletes them, so
 * device record fields, shared view state and recorded boxes never carry over. Each test sets the
 * connection and lock fields on fx->record or the sub-window pointers on fx->state, then clicks a
 * named push button. It then checks the bar's signals with QSignalSpy, the boxes the recorder
 * caught, and which windows or child dialogs remain. A modal dialog blocks click() until it
 * closes, so dialogs are inspected and closed from a zero-delay timer that fires inside their
 * event loop.
 */
#include "OverviewFixture.h"

#include "ConnectedRecord.h"
#include "DeviceBusy.h"
#include "DialogCom.h"
#include "DialogCopy.h"
#include "DialogDeviceLock.h"
#include "DialogLink.h"
#include "FormToolButton.h"
#include "MessageBoxRecorder.h"
#include "SerialPortSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestFormToolButton : public QObject
{
    Q_OBJECT

private:
    // Owned by the test and replaced for every test function and data row; the pointers below
    // follow the same rule.
    OverviewFixture *fx = nullptr;
    FormToolButton *bar = nullptr;
    MessageBoxRecorder *recorder = nullptr;

    // Finds a child push button by object name and returns null when none matches, which
    // buildsSevenPictureButtons checks with QVERIFY2 before using it.
    QPushButton *button(const char *name) const { return bar->findChild<QPushButton *>(QString::fromLatin1(name)); }

    // The windows open besides the tool bar itself.
    static int openWindows()
    {
        // Counts every visible top-level widget; tests only compare the count before and after a
        // click, so widgets visible throughout cancel out.
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += widget->isVisible() ? 1 : 0;
        return count;
    }

private slots:
    void init()
    {
        fx = new OverviewFixture;
        bar = new FormToolButton;
        recorder = new MessageBoxRecorder;
    }
    // Each pointer is nulled after deletion so no later use can reach a freed object.
    void cleanup()
    {
        delete recorder;
        recorder = nullptr;
        delete bar;
        bar = nullptr;
        delete fx;
        fx = nullptr;
    }

    // The layout puts seven flat 42x37 buttons 50 pixels apart from x 0: btnDownload, the fourth,
    // sits at x 150, and the last, btnHelp at 300, ends at 342, inside the 352-wide bar.
    void buildsSevenPictureButtons()
    {
        QCOMPARE(bar->objectName(), QStringLiteral("FormToolButton"));
        QCOMPARE(bar->size(), QSize(352, 36));
        const struct
        {
            const char *name;
            int x;
            const char *toolTip;
        } buttons[] = {
            {"btnExcel", 0, "Connect Device"}, {"btnOpen", 50, "Main View"},    {"btnSet", 100, "Setting View"},
            {"btnDownload", 150, "Set Link"},  {"btnSave", 200, "Set Copy"},    {"btnLock", 250, "Set Lock Info"},
            {"btnHelp", 300, "Set Connect Type"},
        };
        for (const auto &b : buttons) {
            QPushButton *pushButton = button(b.name);
            QVERIFY2(pushButton, b.name);
            QCOMPARE(pushButton->geometry(), QRect(b.x, 0, 42, 37));
            QVERIFY(pushButton->isFlat() && pushButton->isEnabled());
            QVERIFY(pushButton->text().isEmpty());
            QCOMPARE(pushButton->toolTip(), QString::fromLatin1(b.toolTip));
            QCOMPARE(pushButton->styleSheet(), QStringLiteral("color: rgb(0, 0, 0);"));
        }
        QVERIFY(!button("btnOpen")->autoDefault() && !button("btnOpen")->isDefault());
    }

    void connectButtonShowsTheDeviceState()
    {
        // The test calls updateConnectButton after each change, and the image and tool tip follow
        // the record's connected field: excel2 while connected, excel1 once connected is 0.
        connectAsRead(fx->record);
        bar->updateConnectButton();
        QCOMPARE(button("btnExcel")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/excel2.png);"));
        QCOMPARE(button("btnExcel")->toolTip(), QStringLiteral("Disonnect Device"));
        fx->record->connected = 0;
        bar->updateConnectButton();
        QCOMPARE(button("btnExcel")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/excel1.png);"));
        QCOMPARE(button("btnExcel")->toolTip(), QStringLiteral("Connect  Device"));
    }

    void connectButtonAsksTheMainWindow()
    {
        // One click yields exactly one connectcom signal.
        QSignalSpy connectCom(bar, &FormToolButton::connectcom);
        button("btnExcel")->click();
        QCOMPARE(connectCom.count(), 1);
    }

    void deviceButtonsWaitWhileTheProcessorIsBusy()
    {
        QSignalSpy connectCom(bar, &FormToolButton::connectcom);
        {
            // The hold lasts to the closing brace: only while it lives are the four device buttons
            // disabled, while the three view buttons stay enabled, and the loop after the scope
            // proves they come back.
            DeviceBusy::Hold hold;
            for (const char *name : {"btnExcel", "btnDownload", "btnSave", "btnLock"})
                QVERIFY2(!button(name)->isEnabled(), name);
            for (const char *name : {"btnOpen", "btnSet", "btnHelp"})
                QVERIFY2(button(name)->isEnabled(), name);
            // Nor do the slots start anything when reached another way.
            bar->on_btnExcel_clicked();
            QCOMPARE(connectCom.count(), 0);
        }
        for (const char *name : {"btnExcel", "btnDownload", "btnSave", "btnLock"})
            QVERIFY2(button(name)->isEnabled(), name);
    }

    // Every test row runs once with maximizeViews set and once without.
    void overviewButtonBringsTheOverviewForward_data()
    {
        QTest::addColumn<bool>("maximize");
        QTest::newRow("maximised views") << true;
        QTest::newRow("plain views") << false;
    }
    // Starting from gainViewActive 1, the click must emit sChangeButtonview(0), reset
    // gainViewActive to 0 and maximise the main sub-window only when maximizeViews is set.
    void overviewButtonBringsTheOverviewForward()
    {
        QFETCH(bool, maximize);
        QMdiArea area;
        QMdiSubWindow *main = area.addSubWindow(new QWidget);
        fx->state.mainSubWindow = main;
        fx->state.maximizeViews = maximize;
        fx->state.gainViewActive = 1;
        QSignalSpy viewButton(bar, &FormToolButton::sChangeButtonview);

        button("btnOpen")->click();
        QCOMPARE(viewButton.count(), 1);
        QCOMPARE(viewButton.first().first().toInt(), 0);
        QCOMPARE(fx->state.gainViewActive, quint8(0));
        QCOMPARE(main->isMaximized(), maximize);
        // The area and its sub-window die with this scope while fx lives until cleanup, so the
        // pointer is cleared to keep it from dangling.
        fx->state.mainSubWindow = nullptr;
    }

    void settingsButtonOpensTheSettingsView_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }
    // btnSet always emits sChangeButtonview(6); refprogram follows only when connected, otherwise
    // exactly one critical box explains that the program list needs a connection.
    void settingsButtonOpensTheSettingsView()
    {
        QFETCH(bool, connected);
        fx->record->connected = connected;
        QMdiArea area;
        QMdiSubWindow *settings = area.addSubWindow(new QWidget);
        // Hidden first, so the isVisibleTo check at the end proves the click itself showed the
        // view.
        settings->hide();
        fx->state.setSubWindow = settings;
        fx->state.gainViewActive = 1;
        QSignalSpy viewButton(bar, &FormToolButton::sChangeButtonview);
        QSignalSpy refresh(bar, &FormToolButton::refprogram);

        button("btnSet")->click();
        QCOMPARE(viewButton.count(), 1);
        QCOMPARE(viewButton.first().first().toInt(), 6);
        QCOMPARE(refresh.count(), connected ? 1 : 0);
        if (connected) {
            QVERIFY(recorder->boxes.isEmpty());
        } else {
            QCOMPARE(recorder->boxes.size(), 1);
            QCOMPARE(recorder->boxes.first().kind, MessageBoxes::Kind::Critical);
            QCOMPARE(recorder->boxes.first().title, QStringLiteral("Refresh Program Failed"));
            QCOMPARE(recorder->boxes.first().text, QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
        }
        // The view opens either way; only its program list needs the device.
        QVERIFY(settings->isVisibleTo(&area));
        QCOMPARE(fx->state.gainViewActive, quint8(0));
        // Cleared for the same reason as mainSubWindow: the sub-window is destroyed with this
        // scope.
        fx->state.setSubWindow = nullptr;
    }

    void settingsButtonStartsNoRefreshWhileBusy()
    {
        // While the device is busy the click starts neither a refresh nor any message box.
        QSignalSpy refresh(bar, &FormToolButton::refprogram);
        DeviceBusy::Hold hold;
        button("btnSet")->click();
        QCOMPARE(refresh.count(), 0);
        QVERIFY(recorder->boxes.isEmpty());
    }

    // Two unconnected rows and four connected rows with lock states 1 to 4; state 0 is the
    // unlocked value used by the rows that do open dialogs.
    void dialogButtonsOpenNothingWhileTheirGuardFails_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("lockState");
        QTest::newRow("not connected") << false << 0;
        QTest::newRow("not connected, locked") << false << 4;
        for (int lockState = 1; lockState <= 4; ++lockState)
            QTest::addRow("locked %d", lockState) << true << lockState;
    }
    // btnLock is clicked only when not connected, because a connected device opens the lock dialog
    // even when locked, as the row with lock state 4 in dialogButtonsOpenTheirDialogs shows.
    void dialogButtonsOpenNothingWhileTheirGuardFails()
    {
        QFETCH(bool, connected);
        QFETCH(int, lockState);
        fx->record->connected = connected;
        fx->record->lockState = quint8(lockState);
        QSignalSpy reload(bar, &FormToolButton::updataallviews);
        const int before = openWindows();
        const QList<QObject *> children = bar->children();

        button("btnDownload")->click();
        button("btnSave")->click();
        if (!connected)
            button("btnLock")->click();

        QCOMPARE(openWindows(), before);
        // An unchanged child list proves no dialog was built and left hidden, which counting
        // visible windows alone would miss.
        QCOMPARE(bar->children(), children);
        QVERIFY(recorder->boxes.isEmpty());
        // Nothing was relayed either, since no link or copy dialog ran.
        QCOMPARE(reload.count(), 0);
    }

    // Each opens its dialog modally with the tool bar as parent, once the device allows it, and the
    // dialog is gone after its run. A reload the link or copy dialog asks for reaches the tool
    // bar's own signal, which the main window takes to startgui().
    void dialogButtonsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialogClass");
        QTest::addColumn<int>("lockState");
        QTest::addColumn<bool>("relaysReload");
        QTest::newRow("link") << "btnDownload" << "DialogLink" << 0 << true;
        QTest::newRow("copy") << "btnSave" << "DialogCopy" << 0 << true;
        QTest::newRow("device lock, unlocked") << "btnLock" << "DialogDeviceLock" << 0 << false;
        QTest::newRow("device lock, locked") << "btnLock" << "DialogDeviceLock" << 4 << false;
    }
    void dialogButtonsOpenTheirDialogs()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialogClass);
        QFETCH(int, lockState);
        QFETCH(bool, relaysReload);
        connectAsRead(fx->record);
        fx->record->lockState = quint8(lockState);
        QSignalSpy reload(bar, &FormToolButton::updataallviews);
        QString shownClass;
        bool modalChild = false;
        // Inside the dialog's loop this records its class, checks that the bar is its parent and
        // that it is modal, fires the reload signal from a link or copy dialog, then rejects so
        // click() can return.
        QTimer::singleShot(0, bar, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownClass = QString::fromLatin1(dialog->metaObject()->className());
            modalChild = dialog->parentWidget() == bar && dialog->isModal();
            if (auto *link = qobject_cast<DialogLink *>(dialog))
                emit link->updataallviews();
            if (auto *copy = qobject_cast<DialogCopy *>(dialog))
                emit copy->updataallviews();
            dialog->reject();
        });
        bar->findChild<QPushButton *>(button)->click();
        QCOMPARE(shownClass, dialogClass);
        QVERIFY(modalChild);
        QCOMPARE(reload.count(), relaysReload ? 1 : 0);
        // No QDialog children remain, so every dialog is deleted after its run rather than kept
        // for reuse.
        QVERIFY(bar->findChildren<QDialog *>().isEmpty());
    }

    void serialSettingsButtonShowsThePortDialog()
    {
        // The first click builds the dialog, later ones show the same one again.
        fx->record->connected = 0;
        // The port dialog is held in dialogCom, which starts null here; deleting it at the end
        // sets it back to null, so each run of this test builds its own.
        QVERIFY(!dialogCom);
        setPortList({QStringLiteral("ttyS3"), QStringLiteral("ttyS4")});
        DialogCom *first = nullptr;
        for (const char *current : {"ttyS4", "ttyS3"}) {
            // It shows the port in use, whichever that is by now.
            setCurrentPort(QLatin1String(current));
            QString shownTitle;
            QString shownPort;
            bool modal = false;
            // The title is overwritten before rejecting, so the next pass seeing "COM INFO" again
            // proves the title is set on every show, not only when the dialog is built.
            QTimer::singleShot(0, [&] {
                QVERIFY(dialogCom);
                if (!first)
                    first = dialogCom;
                shownTitle = dialogCom->windowTitle();
                shownPort = dialogCom->findChild<QComboBox *>(QStringLiteral("portNameComboBox"))->currentText();
                modal = dialogCom->isModal() && dialogCom->isVisible();
                dialogCom->setWindowTitle(QStringLiteral("something else"));
                dialogCom->reject();
            });
            button("btnHelp")->click();
            QCOMPARE(shownTitle, QStringLiteral("COM INFO"));
            QCOMPARE(shownPort, QLatin1String(current));
            QVERIFY(modal);
            // Both passes must see the same dialog object, while the port shown follows the
            // current port: ttyS4 first, then ttyS3.
            QCOMPARE(dialogCom, first);
        }
        delete dialogCom;
        QVERIFY(!dialogCom);
    }
};

// QTEST_MAIN supplies main() with a QApplication, which the widgets need; the moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFormToolButton)
#include "tst_formtoolbutton.moc"
