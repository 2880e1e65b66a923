#include "AppFixture.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "ConnectedRecord.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FormChTool.h"
#include "FormDelay.h"
#include "FormEq.h"
#include "FormGain.h"
#include "FormGeq.h"
#include "FormLimit.h"
#include "FormMainView.h"
#include "FormSetView.h"
#include "Frame.h"
#include "HexText.h"
#include "RecordingSender.h"
#include "SendThrottle.h"
#include "Views.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

// The view in front of the document area, as the user sees it in a window on screen: which view
// a route brings there, that the checked view button names it, and that a locked processor's
// editors stay behind the overview whatever the route.
class ViewFrontTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void removingTheShownProcessorLeavesNoEditorChecked_data();
    void removingTheShownProcessorLeavesNoEditorChecked();
    void noViewOpensWhileNoProcessorIsShown_data();
    void noViewOpensWhileNoProcessorIsShown();
    void everyRouteKeepsALockedEditorBehind_data();
    void everyRouteKeepsALockedEditorBehind();
    void connectReplyOverTheSettingsView_data();
    void connectReplyOverTheSettingsView();
    void setKeyReadKeepsTheSettingsViewInFront_data();
    void setKeyReadKeepsTheSettingsViewInFront();

private:
    // The window on screen, active, with no processor.
    void startApp();
    QPushButton *viewButton(int index) const;
    QAction *fileEntry(const QString &text) const;
    QPushButton *slotButton(int slot) const;
    int checkedButton() const;
    // The view whose page the user sees in the middle of the document area, -1 for none.
    int viewSeenInFront() const;
    // The same where no other window covers the area (a progress dialog over its middle), -1 for none.
    int viewSeenBesideOtherWindows() const;
    bool areaClosed() const { return app->find<QMdiArea>(QStringLiteral("mdiArea"))->isHidden(); }

    std::unique_ptr<AppFixture> app;
    // The view button checked while the last message box waited for the user; -1 for none.
    int checkedUnderTheBox = -1;
    // The view the user saw in front while the last message box waited; -1 for none.
    int seenUnderTheBox = -1;
    // Nothing the routes send goes anywhere.
    RecordingSender sender;
    FrameSender *link = nullptr;
};

namespace {

QMdiSubWindow *viewWindow(int index)
{
    return ::viewWindow(View(index));
}

// In the order of the view buttons: overview, gain, delay, GEQ, limiter, PEQ, settings.
QWidget *editorView(int index)
{
    QWidget *const views[] = {formMainView, formGain, formDelay, formGeq, formLimit, formEq, formSetView};
    return views[index];
}

const char *const viewNames[] = {"overview", "gain", "delay", "GEQ", "limiter", "PEQ", "settings"};
const char *const viewButtonNames[] = {"pushButton",   "pushButton_2", "pushButton_3", "pushButton_4",
                                       "pushButton_5", "pushButton_6", "pushButton_7"};
// The slider an edit is tried on, where the first one is not an edit (the PEQ page's first ones
// scroll its band panel).
const char *const sliderNames[] = {nullptr, nullptr, nullptr, nullptr, nullptr, "vlSliderGain"};
// The overview's key that opens each editor on input A.
const char *const overviewKeys[] = {nullptr, "btningain1", "btnindelay1", "btngeq", "btninlimit", "btneq1"};

// Turns the wheel one notch over a screen point, delivered to whatever widget the user would
// turn it over there: an editor behind the overview never sees it.
void turnWheelAt(const QPoint &global)
{
    QWidget *under = QApplication::widgetAt(global);
    if (!under)
        return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    QWheelEvent turn(local, QPointF(global), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(under, &turn);
}

// A connect reply from the processor (model, id) carrying its lock state, as the device list's
// Connect, a lock or an unlock ends in.
QString connectReply(quint8 model, quint8 id, quint8 lockState)
{
    // Model, id, command, length, then the payload: its second byte is the lock state.
    const char reply[] = {char(model), char(id), char(CMD_CONNECT), 6, 0, char(lockState), 0, 0, 0, 0};
    return bytesToHexString(QByteArray(reply, sizeof reply));
}

// The processor's answer that it is not connected, as a disconnect ends in.
QString disconnectReply(quint8 model, quint8 id)
{
    const char reply[] = {char(model), char(id), char(CMD_DISCONNECT), 0};
    return bytesToHexString(QByteArray(reply, sizeof reply));
}

enum class Route { ViewButton, OverviewKey, DeviceChoice, CtrlTab, CtrlShiftTab, FocusBehind, Connect, Unlock };

// The tests whose rows each start a window of their own, the view hosting as after a start.
bool startsFreshEachRow()
{
    const QLatin1String test(QTest::currentTestFunction());
    return test == QLatin1String("removingTheShownProcessorLeavesNoEditorChecked")
        || test == QLatin1String("noViewOpensWhileNoProcessorIsShown");
}

} // namespace

void ViewFrontTest::startApp()
{
    app = std::make_unique<AppFixture>();
    link = comCtrl->frameSender();
    comCtrl->setFrameSender(&sender);
    MainWindow *window = app->window();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void ViewFrontTest::init()
{
    if (startsFreshEachRow()) {
        startApp();
        return;
    }
    // The routes share one window, which each row starts from the overview, nothing locked.
    if (!app) {
        startApp();
        fileEntry(QStringLiteral("Add New 2IN6OUT"))->trigger();
        fileEntry(QStringLiteral("Add New 4IN8OUT"))->trigger();
        // Every view hosted once, so each editor lies where the user would see it.
        slotButton(0)->click();
        for (int view = 1; view < 6; ++view)
            viewButton(view)->click();
    }
    for (DeviceRecord *record : {findDeviceRecord(0x26, 1), findDeviceRecord(0x48, 1)}) {
        QVERIFY(record);
        connectAsRead(record);
        record->lockState = 0;
    }
    // The edit an earlier row tried goes out now, so nothing is left waiting to be sent.
    SendThrottle::flushAll();
    viewButton(0)->click();
    QTRY_COMPARE(viewSeenInFront(), 0);
}

void ViewFrontTest::cleanup()
{
    if (QTest::currentTestFailed() || startsFreshEachRow()) {
        comCtrl->setFrameSender(link);
        app.reset();
    }
}

void ViewFrontTest::cleanupTestCase()
{
    if (app)
        comCtrl->setFrameSender(link);
    app.reset();
}

QPushButton *ViewFrontTest::viewButton(int index) const
{
    return app->find<QPushButton>(QLatin1String(viewButtonNames[index]));
}

QAction *ViewFrontTest::fileEntry(const QString &text) const
{
    for (QAction *action : app->find<QPushButton>(QStringLiteral("menuFile"))->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QPushButton *ViewFrontTest::slotButton(int slot) const
{
    return app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(slot);
}

int ViewFrontTest::checkedButton() const
{
    for (int i = 0; i < 7; ++i)
        if (viewButton(i)->isChecked())
            return i;
    return -1;
}

int ViewFrontTest::viewSeenInFront() const
{
    auto *area = app->find<QMdiArea>(QStringLiteral("mdiArea"));
    if (!area->isVisible())
        return -1;
    const QPoint middle = area->viewport()->rect().center();
    QWidget *seen = QApplication::widgetAt(area->viewport()->mapToGlobal(middle));
    for (int i = 0; seen && i < 7; ++i)
        if (viewWindow(i) && viewWindow(i)->isAncestorOf(seen))
            return i;
    return -1;
}

int ViewFrontTest::viewSeenBesideOtherWindows() const
{
    auto *area = app->find<QMdiArea>(QStringLiteral("mdiArea"));
    if (!area->isVisible())
        return -1;
    const QRect page = area->viewport()->rect().adjusted(20, 20, -20, -20);
    const QPoint points[] = {page.center(), page.topLeft(), page.topRight(), page.bottomLeft(), page.bottomRight()};
    for (const QPoint &point : points) {
        QWidget *seen = QApplication::widgetAt(area->viewport()->mapToGlobal(point));
        if (seen && seen->window() != app->window())
            continue;
        for (int i = 0; seen && i < 7; ++i)
            if (viewWindow(i) && viewWindow(i)->isAncestorOf(seen))
                return i;
        return -1;
    }
    return -1;
}

void ViewFrontTest::removingTheShownProcessorLeavesNoEditorChecked_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("processors");
    QTest::newRow("Delete the last one") << QStringLiteral("Delete") << 1;
    QTest::newRow("Clear ALL") << QStringLiteral("Clear ALL") << 2;
    QTest::newRow("Delete one of two") << QStringLiteral("Delete") << 2;
}

// Removing the processor shown in an editor closes the views; the overview is put in front behind
// the closed area, so its button is the one checked and the next processor shown starts there.
void ViewFrontTest::removingTheShownProcessorLeavesNoEditorChecked()
{
    QFETCH(QString, entry);
    QFETCH(int, processors);
    for (int i = 0; i < processors; ++i)
        fileEntry(QStringLiteral("Add New 2IN6OUT"))->trigger();
    slotButton(0)->click();
    viewButton(4)->click();
    QTRY_COMPARE(viewSeenInFront(), 4);
    QCOMPARE(checkedButton(), 4);

    fileEntry(entry)->trigger();
    QTRY_VERIFY(areaClosed());
    QCOMPARE(frontView(), appState->mainSubWindow);
    QCOMPARE(checkedButton(), 0);
    const bool left = entry == QLatin1String("Delete") && processors > 1;
    QCOMPARE(viewButton(1)->isEnabled(), left);

    // The next processor shown starts on the overview.
    if (!left)
        fileEntry(QStringLiteral("Add New 4IN8OUT"))->trigger();
    slotButton(0)->click();
    QTRY_COMPARE(viewSeenInFront(), 0);
    QCOMPARE(checkedButton(), 0);
}

void ViewFrontTest::noViewOpensWhileNoProcessorIsShown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("processors");
    QTest::addColumn<QString>("key");
    for (int view = 1; view < 7; ++view)
        QTest::addRow("Delete one of two, %s button", viewNames[view])
            << QStringLiteral("Delete") << 2 << QString::fromLatin1(viewButtonNames[view]);
    QTest::newRow("Delete one of two, tool-bar Set key") << QStringLiteral("Delete") << 2 << QStringLiteral("btnSet");
    QTest::newRow("Delete one of two, tool-bar Open key") << QStringLiteral("Delete") << 2 << QStringLiteral("btnOpen");
    QTest::newRow("Clear ALL, tool-bar Set key") << QStringLiteral("Clear ALL") << 2 << QStringLiteral("btnSet");
}

// After a Delete or Clear ALL no processor is shown until one is chosen: a view asked for then,
// one never opened before included, opens nothing over the closed area, and the next processor
// chosen opens on its overview with its button checked.
void ViewFrontTest::noViewOpensWhileNoProcessorIsShown()
{
    QFETCH(QString, entry);
    QFETCH(int, processors);
    QFETCH(QString, key);
    for (int i = 0; i < processors; ++i)
        fileEntry(QStringLiteral("Add New 2IN6OUT"))->trigger();
    slotButton(0)->click();
    QTRY_COMPARE(viewSeenInFront(), 0);
    fileEntry(entry)->trigger();
    QTRY_VERIFY(areaClosed());
    app->boxes.clear();
    checkedUnderTheBox = -1;
    MessageBoxes::setHandler([this](const MessageBoxes::Box &box) {
        app->boxes.append(box);
        checkedUnderTheBox = checkedButton();
        return true;
    });

    app->find<QPushButton>(key)->click();
    QCoreApplication::processEvents();
    QVERIFY(areaClosed());
    QCOMPARE(frontView(), appState->mainSubWindow);
    QCOMPARE(checkedButton(), 0);
    QCOMPARE(int(appState->gainViewActive), 0);
    // The settings keys say a connection is needed first; Main stays checked while the box waits.
    if (key == QLatin1String("pushButton_7") || key == QLatin1String("btnSet")) {
        QCOMPARE(app->boxes.size(), 1);
        QCOMPARE(app->boxes[0].text, QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
        QCOMPARE(checkedUnderTheBox, 0);
    } else {
        QVERIFY(app->boxes.isEmpty());
    }

    if (entry == QLatin1String("Clear ALL")) // none left
        fileEntry(QStringLiteral("Add New 4IN8OUT"))->trigger();
    slotButton(0)->click();
    QTRY_COMPARE(viewSeenInFront(), 0);
    QCOMPARE(checkedButton(), 0);
}

void ViewFrontTest::everyRouteKeepsALockedEditorBehind_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("lockState");
    const auto add = [](const char *name, Route route, int editor) {
        for (int lock = 0; lock <= 4; ++lock)
            QTest::addRow("%s, %s, lock %d", name, viewNames[editor], lock) << route << editor << lock;
    };
    for (int editor = 1; editor <= 5; ++editor) {
        add("view button", Route::ViewButton, editor);
        add("overview key", Route::OverviewKey, editor);
        add("processor chosen from the editor", Route::DeviceChoice, editor);
        add("connect reply", Route::Connect, editor);
    }
    add("Ctrl+Tab", Route::CtrlTab, 3);
    add("Ctrl+Tab", Route::CtrlTab, 1);
    add("Ctrl+Shift+Tab", Route::CtrlShiftTab, 3);
    add("Ctrl+Shift+Tab", Route::CtrlShiftTab, 5);
    add("focus moved into the covered editor", Route::FocusBehind, 3);
    add("focus moved into the covered editor", Route::FocusBehind, 1);
    add("unlock", Route::Unlock, 3);
}

// Two processors: a 2IN6OUT that is never locked (slot 0) and a 4IN8OUT in the row's lock state
// (slot 1), both connected. Whatever the route, the checked view button names the view the user
// sees; in lock states 2 and 4 that is the overview, and turning the wheel where the editor's
// slider would be reaches nothing.
void ViewFrontTest::everyRouteKeepsALockedEditorBehind()
{
    QFETCH(Route, route);
    QFETCH(int, editor);
    QFETCH(int, lockState);
    DeviceRecord *locked = findDeviceRecord(0x48, 1);
    const bool editorsLocked = lockState == 2 || lockState == 4;
    int expected = editor;
    // Choosing a device reloads every editor, which takes a while: only where the route needs it.
    const auto chooseLocked = [&] {
        if (appState->curDevice != locked)
            slotButton(1)->click();
    };
    // The editor was in front before the processor was locked; the overview is now.
    const auto lockBehindTheOverview = [&] {
        chooseLocked();
        viewButton(editor)->click();
        QVERIFY(QTest::qWaitFor([&] { return viewSeenInFront() == editor; }));
        viewButton(0)->click();
        app->window()->connectok(connectReply(0x48, 1, quint8(lockState)));
        QVERIFY(QTest::qWaitFor([&] { return viewSeenInFront() == 0; }));
    };

    switch (route) {
    case Route::ViewButton:
        locked->lockState = quint8(lockState);
        chooseLocked();
        viewButton(editor)->click();
        break;
    case Route::OverviewKey:
        chooseLocked();
        app->window()->connectok(connectReply(0x48, 1, quint8(lockState)));
        // A key under the overview's own lock cover cannot be pressed: the overview stays.
        if (QPushButton *key = formMainView->findChild<QPushButton *>(QLatin1String(overviewKeys[editor]));
            key->isEnabled())
            key->click();
        else
            expected = 0;
        break;
    case Route::DeviceChoice:
        locked->lockState = quint8(lockState);
        slotButton(0)->click();
        viewButton(editor)->click();
        QTRY_COMPARE(viewSeenInFront(), editor);
        slotButton(1)->click();
        break;
    case Route::Connect:
        chooseLocked();
        viewButton(editor)->click();
        QTRY_COMPARE(viewSeenInFront(), editor);
        app->window()->connectok(connectReply(0x48, 1, quint8(lockState)));
        break;
    case Route::CtrlTab:
    case Route::CtrlShiftTab: {
        lockBehindTheOverview();
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : app->window();
        if (route == Route::CtrlTab)
            QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);
        else
            QTest::keyClick(focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        expected = 0;
        break;
    }
    case Route::FocusBehind: {
        // The area brings a covered editor forward by itself when code gives one of its widgets
        // the focus (the Tab key never leaves the view in front).
        lockBehindTheOverview();
        QSlider *behind = editorView(editor)->findChild<QSlider *>();
        QVERIFY(behind && behind->isVisible());
        behind->setFocus(Qt::TabFocusReason);
        // Only the window's routes bring an editor forward: it stays behind whatever the lock.
        expected = 0;
        break;
    }
    case Route::Unlock:
        locked->lockState = quint8(lockState);
        chooseLocked();
        viewButton(editor)->click();
        app->window()->connectok(connectReply(0x48, 1, 0));
        expected = editorsLocked ? 0 : editor;
        break;
    }
    if (QTest::currentTestFailed())
        return;
    if (editorsLocked && route != Route::Unlock)
        expected = 0;

    // Anything the area would still do by itself has been done once the events are handled.
    QCoreApplication::processEvents();
    QTRY_COMPARE(viewSeenInFront(), expected);
    QCOMPARE(frontView(), viewWindow(expected));
    QCOMPARE(checkedButton(), expected);
    QCOMPARE(appState->curDevice, locked);
    // Under lock states 1 and 3 the editors show their own lock covers.
    if (route == Route::Unlock || lockState == 1 || lockState == 3)
        return;

    // An edit tried where the editor's slider is on screen reaches the editor only when the
    // editor is in front: the wheel turns whatever the user sees there, and a locked editor has
    // nothing to send.
    QWidget *view = editorView(editor);
    QSlider *slider = sliderNames[editor] ? view->findChild<QSlider *>(QLatin1String(sliderNames[editor])) : nullptr;
    for (QSlider *candidate : view->findChildren<QSlider *>())
        if (!slider && candidate->isVisibleTo(view))
            slider = candidate;
    QVERIFY(slider);
    const QPoint point = slider->mapToGlobal(slider->rect().center());
    const bool underThePointer = view->isAncestorOf(QApplication::widgetAt(point));
    QCOMPARE(underThePointer, expected == editor);
    turnWheelAt(point);
    QCoreApplication::processEvents();
    if (expected == editor)
        return;
    for (const SendThrottle *throttle : view->findChildren<SendThrottle *>())
        QVERIFY(!throttle->hasPending());
}

enum class SettingsRoute { ViewButton, ToolBarKey, OwnConnect };
Q_DECLARE_METATYPE(SettingsRoute)

void ViewFrontTest::connectReplyOverTheSettingsView_data()
{
    QTest::addColumn<SettingsRoute>("route");
    QTest::addColumn<int>("lockState");
    for (int lock = 0; lock <= 4; ++lock) {
        QTest::addRow("settings view from its button, lock %d", lock) << SettingsRoute::ViewButton << lock;
        QTest::addRow("settings view from the tool bar, lock %d", lock) << SettingsRoute::ToolBarKey << lock;
        QTest::addRow("the settings view's own Connect, lock %d", lock) << SettingsRoute::OwnConnect << lock;
    }
}

// A lock set from the settings view or the tool bar ends in a connect reply, as does the settings
// view's own Connect. In lock states 2 and 4 the reply brings the overview forward over the
// settings view too; in the others the settings view stays.
void ViewFrontTest::connectReplyOverTheSettingsView()
{
    QFETCH(SettingsRoute, route);
    QFETCH(int, lockState);
    DeviceRecord *locked = findDeviceRecord(0x48, 1);
    if (appState->curDevice != locked)
        slotButton(1)->click();
    // Its list was read: showing the settings view reads nothing.
    locked->programListLoaded = 1;

    switch (route) {
    case SettingsRoute::ViewButton:
        viewButton(6)->click();
        break;
    case SettingsRoute::ToolBarKey:
        app->find<QPushButton>(QStringLiteral("btnSet"))->click();
        break;
    case SettingsRoute::OwnConnect:
        // Disconnected earlier; the settings view shown again, its key offers a connect.
        app->window()->connectok(disconnectReply(0x48, 1));
        QCOMPARE(int(locked->connected), 0);
        viewButton(6)->click();
        sender.frames.clear();
        formSetView->findChild<QPushButton *>(QStringLiteral("btnconnect"))->click();
        QCOMPARE(sender.frames.size(), 1);
        QCOMPARE(quint8(sender.frames[0].at(5)), quint8(CMD_CONNECT));
        break;
    }
    QTRY_COMPARE(viewSeenInFront(), 6);
    QCOMPARE(checkedButton(), 6);

    app->window()->connectok(connectReply(0x48, 1, quint8(lockState)));
    const int expected = lockState == 2 || lockState == 4 ? 0 : 6;
    QCoreApplication::processEvents();
    QTRY_COMPARE(viewSeenInFront(), expected);
    QCOMPARE(frontView(), viewWindow(expected));
    QCOMPARE(checkedButton(), expected);
    QCOMPARE(int(locked->connected), 1);
}

void ViewFrontTest::setKeyReadKeepsTheSettingsViewInFront_data()
{
    QTest::addColumn<bool>("namesCome");
    QTest::newRow("every name comes") << true;
    QTest::newRow("no name comes, the failure box") << false;
}

// The tool bar's Set key reads the program list before the settings view is shown, and the read
// gives the settings view the keyboard focus first, which brings it forward when it was shown
// before. It stays in front with Setting checked for the whole read, and under the failure box
// when the names do not come.
void ViewFrontTest::setKeyReadKeepsTheSettingsViewInFront()
{
    QFETCH(bool, namesCome);
    DeviceRecord *shown = findDeviceRecord(0x48, 1);
    if (appState->curDevice != shown)
        slotButton(1)->click();
    // Shown once with its list read, then the overview put in front.
    shown->programListLoaded = 1;
    viewButton(6)->click();
    QTRY_COMPARE(viewSeenInFront(), 6);
    viewButton(0)->click();
    QTRY_COMPARE(viewSeenInFront(), 0);
    shown->programListLoaded = 0;

    // What the user sees each time a name is asked for: the view in front, the one the window
    // stacks in front, and the checked view button.
    struct Seen
    {
        int program, seen, stacked, checked;
    };
    QList<Seen> duringTheRead;
    sender.onSend = [&](const QByteArray &frame) {
        if (Frame::command(frame) != CMD_READ_PROGRAM_NAME)
            return;
        const quint8 n = quint8(Frame::payload(frame).at(0));
        duringTheRead.append({n, viewSeenBesideOtherWindows(), viewIndexOf(frontView()), checkedButton()});
        if (!namesCome)
            return;
        // The processor's answer arrives once the request is out, as it would over the link.
        const QByteArray name = QByteArray(1, char(n)) + char(1) + QByteArray("USER").leftJustified(20, ' ');
        const QByteArray reply = Frame::encode(Frame::replySync, 0x48, 1, CMD_READ_PROGRAM_NAME,
                                               char(name.size()) + name, Frame::replyTrailer);
        QMetaObject::invokeMethod(comCtrl, [reply] { comCtrl->dispatchReply(bytesToHexString(reply)); },
                                  Qt::QueuedConnection);
    };
    const auto forgetTheHook = qScopeGuard([this] { sender.onSend = {}; });
    app->boxes.clear();
    checkedUnderTheBox = seenUnderTheBox = -1;
    MessageBoxes::setHandler([this](const MessageBoxes::Box &box) {
        app->boxes.append(box);
        checkedUnderTheBox = checkedButton();
        seenUnderTheBox = viewSeenBesideOtherWindows();
        return true;
    });

    // The user's click on the key makes the window active, as a progress dialog before may not
    // have left it: focus given to a widget of an inactive window moves no sub-window.
    app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app->window()));
    app->find<QPushButton>(QStringLiteral("btnSet"))->click();

    // The first name is asked for three times when it does not come, and the read ends there.
    QCOMPARE(duringTheRead.size(), namesCome ? 40 : 3);
    const auto viewName = [](int view) { return QLatin1String(view >= 0 ? viewNames[view] : "none"); };
    for (const Seen &request : std::as_const(duringTheRead))
        QVERIFY2(request.seen == 6 && request.stacked == 6 && request.checked == 6,
                 qPrintable(QStringLiteral("asking for program %1: %2 seen in front, %3 stacked in front, %4 checked")
                                .arg(request.program)
                                .arg(viewName(request.seen), viewName(request.stacked), viewName(request.checked))));
    if (namesCome) {
        QVERIFY2(app->boxes.isEmpty(), qPrintable(app->boxes.value(0).title));
    } else {
        QCOMPARE(app->boxes.size(), 1);
        QCOMPARE(app->boxes[0].title, QStringLiteral("Refresh Program Failed"));
        QCOMPARE(seenUnderTheBox, 6);
        QCOMPARE(checkedUnderTheBox, 6);
    }
    QCOMPARE(int(shown->programListLoaded), int(namesCome));
    QCoreApplication::processEvents();
    QTRY_COMPARE(viewSeenInFront(), 6);
    QCOMPARE(frontView(), viewWindow(6));
    QCOMPARE(checkedButton(), 6);
}

QTEST_MAIN(ViewFrontTest)
#include "tst_viewfront.moc"
