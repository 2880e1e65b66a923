#include "AppFixture.h"

#include "AppState.h"
#include "Backdrop.h"
#include "ConnectedRecord.h"
#include "ContrastRatio.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceBusy.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "DialogAbout.h"
#include "DialogCom.h"
#include "DialogCopy.h"
#include "DialogDeviceLock.h"
#include "DialogInputStr.h"
#include "DialogLink.h"
#include "DialogProjectLock.h"
#include "FormChTool.h"
#include "FormDelay.h"
#include "FormEq.h"
#include "FormGain.h"
#include "FormGeq.h"
#include "FormLimit.h"
#include "FormMainView.h"
#include "FormSetView.h"
#include "GainScale.h"
#include "OrvantaResources.h"
#include "OverviewText.h"
#include "Frame.h"
#include "HexText.h"
#include "LateListComboBox.h"
#include "RecordingSender.h"
#include "SendThrottle.h"
#include "SharedLookSlider.h"
#include "Views.h"
#include "forsettcpip.h"
#include "WindowBody.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QtTest>
#include <memory>

// The main window without a link: its form, menus, view buttons, device list and the wiring
// that does not need a processor.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAtStart();
    void menus_data();
    void menus();
    void menuKeyLooksAsBeforeOnceItsMenuCloses_data();
    void menuKeyLooksAsBeforeOnceItsMenuCloses();
    void setButtonView_data();
    void setButtonView();
    void addByHandSelectsTheNewSlot();
    void startguiRefreshesViewsWithModelIndex_data();
    void startguiRefreshesViewsWithModelIndex();
    void deviceChosenDuringARefreshWaitsForIt();
    void slotColoursFollowState();
    void deleteAndClearAll();
    void noDeviceLeftIsAsAtStart_data();
    void noDeviceLeftIsAsAtStart();
    void viewMovesInWhenFirstShown_data();
    void viewMovesInWhenFirstShown();
    void pageLetsGoOfItsBackdropWhenLeft();
    void slidersWithASharedLookLookAsThemselves();
    void editorComboBoxesTakeTheWheelOnlyWithFocus();
    void toolBarKeysBuildTheViews_data();
    void toolBarKeysBuildTheViews();
    void viewsBuiltLateShowTheRecord();
    void pendingEditGoesToTheDeviceBeingLeft();
    void lockedEditorStaysHidden();
    void checkedViewButtonNamesTheViewInFront();
    void settingButtonWithoutConnection();
    void peqButtonSetsDelayWithoutSending();
    void peqMuteDuringAReloadGoesToTheGainEditor();
    void replyFlagsLandOnCurrentRecord_data();
    void replyFlagsLandOnCurrentRecord();
    void busyOperationBlocksDeviceChanges();
    void searchWithoutLinkDoesNothing();
    void helpOpensTheFileBesideTheProgram();
    void helpThatDoesNotOpenNamesTheFile();
    void dialogsLookTheSameBeforeTheViews();
    void openedListsAreReadableAndWideEnough();
    void disabledBoxesLookDisabled();
    void noButtonRepeatsItsPicture();
    void bodyShowsItsPictureTiled();
    void aboutBoxCloses_data();
    void aboutBoxCloses();

private:
    QAction *menuEntry(const char *button, const QString &text) const;
    // The window on screen with a 4IN8OUT, every view brought up once (so each is hosted and
    // styled) and the dialogs shown over it as the window's children; gives the views and the
    // dialogs, none if the window did not show.
    QList<QWidget *> showEveryViewAndDialog();
    QPushButton *viewButton(int index) const;
    struct HostedView
    {
        QWidget *view;
        QMdiSubWindow *window;
    };
    // The view and sub-window that view button index brings up.
    static HostedView viewOf(int index);

    std::unique_ptr<AppFixture> app;
};

namespace {

// How many pixels of the picture lie within a small distance of the colour: text drawn in it
// has a core of such pixels, whatever its edges blend with.
int pixelsNear(const QImage &picture, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            if (qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green())
                    + qAbs(seen.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// The colour most pixels of the picture have.
QColor commonest(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return QColor(most);
}

// The mean lightness (0 to 255) inside the picture's outer two pixels, where borders are drawn.
double meanLightness(const QImage &picture)
{
    double sum = 0;
    int pixels = 0;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x) {
            sum += QColor(picture.pixel(x, y)).lightness();
            ++pixels;
        }
    return pixels ? sum / pixels : 0;
}

// The contrast ratio (1 to 21) of the text inside a box or row against its background: the
// commonest colour is the background, the pixel furthest from it in luminance the core of the
// text. The outer two pixels, where borders are drawn, do not count.
double textContrast(const QImage &box)
{
    const QColor background = commonest(box);
    const double backgroundLuminance = relativeLuminance(background);
    QColor text = background;
    double textDistance = 0;
    for (int y = 2; y < box.height() - 2; ++y)
        for (int x = 2; x < box.width() - 2; ++x) {
            const QColor seen(box.pixel(x, y));
            const double distance = qAbs(relativeLuminance(seen) - backgroundLuminance);
            if (distance > textDistance) {
                text = seen;
                textDistance = distance;
            }
        }
    return contrastRatio(text, background);
}

const char *const viewButtonNames[] = {"pushButton",   "pushButton_2", "pushButton_3", "pushButton_4",
                                       "pushButton_5", "pushButton_6", "pushButton_7"};

} // namespace

void MainWindowTest::init()
{
    app = std::make_unique<AppFixture>();
}

void MainWindowTest::cleanup()
{
    app.reset();
}

QAction *MainWindowTest::menuEntry(const char *button, const QString &text) const
{
    QPushButton *menuButton = app->find<QPushButton>(QLatin1String(button));
    if (!menuButton || !menuButton->menu())
        return nullptr;
    for (QAction *action : menuButton->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QPushButton *MainWindowTest::viewButton(int index) const
{
    return app->find<QPushButton>(QLatin1String(viewButtonNames[index]));
}

MainWindowTest::HostedView MainWindowTest::viewOf(int index)
{
    QWidget *const views[] = {formMainView, formGain, formDelay, formGeq, formLimit, formEq, formSetView};
    return {views[index], viewWindow(View(index))};
}

QList<QWidget *> MainWindowTest::showEveryViewAndDialog()
{
    MainWindow *window = app->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    QList<QWidget *> pages;
    for (int button = 0; button < 7; ++button) {
        viewButton(button)->click();
        pages << viewOf(button).view;
    }
    for (QDialog *dialog : std::initializer_list<QDialog *>{new DialogInputStr(window), new DialogCom(window),
                                                            new DialogCopy(window), new DialogLink(window),
                                                            new DialogDeviceLock(window), new DialogProjectLock(window)}) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        pages << dialog;
    }
    return pages;
}

void MainWindowTest::formAtStart()
{
    MainWindow *window = app->window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvanta"));
    QCOMPARE(window->minimumSize(), QSize(1014, 708));
    QCOMPARE(window->maximumSize(), QSize(1014, 708));
    for (const char *name : {"centralWidget", "menuBar", "widgetstatus"})
        QVERIFY2(app->find<QWidget>(QLatin1String(name)), name);
    QVERIFY(app->find<FormChTool>(QStringLiteral("formchtool")));
    QVERIFY(app->find<QWidget>(QStringLiteral("formtoolbutton")));
    QVERIFY(app->find<QPushButton>(QStringLiteral("btnonlinetype")));
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("DisConnect"));

    auto *area = app->find<QMdiArea>(QStringLiteral("mdiArea"));
    QVERIFY(area->isHidden());
    QCOMPARE(window->styleSheet(), OrvantaResources::windowStyleSheet());
    // No view, nor its sub-window, is built before one is needed.
    QVERIFY(area->subWindowList().isEmpty());
    for (int i = 0; i < 7; ++i)
        QVERIFY(!viewOf(i).view && !viewOf(i).window);

    const QStringList texts = {"Main", "Gain", "Delay", "GEQ", "Compress", "PEQ", "Setting"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(viewButton(i)->text(), texts[i]);
        QVERIFY(!viewButton(i)->isEnabled());
        QVERIFY(!viewButton(i)->isChecked());
    }
    QVERIFY(appState->curDevice);
    QCOMPARE(appState->curDevice->dataSource, QStringLiteral("PC Init Data"));
    QVERIFY(!deviceList.contains(appState->curDevice->modelCode, appState->curDevice->deviceId));
}

void MainWindowTest::menus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("File") << "menuFile" << "File"
                          << QStringList{"Add New 4IN8OUT", "Add New 2IN6OUT", "Add New 2IN4OUT", "Delete", "Clear ALL"};
    QTest::newRow("Device") << "menuView" << "Device" << QStringList{"Find Online"};
    QTest::newRow("Remote") << "menuEdit" << "Remote" << QStringList{"RS232", "TCP/IP", "No Connection"};
    QTest::newRow("Help") << "menuHelp" << "Help" << QStringList{"Help", "About"};
}

void MainWindowTest::menus()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    auto *menuButton = app->find<QPushButton>(button);
    QVERIFY(menuButton);
    QCOMPARE(menuButton->text(), title);
    QVERIFY(menuButton->menu());
    QStringList texts;
    for (const QAction *action : menuButton->menu()->actions())
        texts << action->text();
    QCOMPARE(texts, entries);
    if (button == QLatin1String("menuEdit")) {
        QVERIFY(menuEntry("menuEdit", "RS232")->isCheckable());
        QVERIFY(menuEntry("menuEdit", "TCP/IP")->isCheckable());
        QVERIFY(!menuEntry("menuEdit", "No Connection")->isCheckable());
    }
}

void MainWindowTest::menuKeyLooksAsBeforeOnceItsMenuCloses_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("entry");
    QTest::newRow("File") << "menuFile" << "Clear ALL";
    QTest::newRow("Device") << "menuView" << "Find Online";
    QTest::newRow("Remote") << "menuEdit" << "No Connection";
}

// Qt holds a menu key pressed until the entry chosen from its menu has run, however long that
// takes (a search, a dialog): the key looks as it did before from the moment the menu closes.
void MainWindowTest::menuKeyLooksAsBeforeOnceItsMenuCloses()
{
    QFETCH(QString, button);
    QFETCH(QString, entry);
    MainWindow *window = app->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *key = app->find<QPushButton>(button);
    QAction *action = menuEntry(qPrintable(button), entry);
    const QImage before = key->grab().toImage();
    QImage whileRunning;
    connect(action, &QAction::triggered, this, [&] { whileRunning = key->grab().toImage(); });
    QTimer::singleShot(0, this, [&] {
        QMenu *menu = key->menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QTest::mousePress(key, Qt::LeftButton, {}, QPoint(10, 10));  // opens the menu until it closes
    QVERIFY(!key->menu()->isVisible());
    QVERIFY(!whileRunning.isNull());
    QVERIFY(whileRunning == before);
    QVERIFY(key->grab().toImage() == before);
}

void MainWindowTest::setButtonView_data()
{
    QTest::addColumn<bool>("processorShown");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    QTest::addColumn<int>("checked");
    QTest::newRow("GEQ") << true << 3 << 3 << 3;
    QTest::newRow("Compress") << true << 0 << 4 << 4;
    QTest::newRow("Setting replaces Main") << true << 0 << 6 << 6;
    QTest::newRow("7 changes nothing") << true << 2 << 7 << 2;
    QTest::newRow("-1 changes nothing") << true << 5 << -1 << 5;
    // After a Delete no view opens: the button of the view in front, the overview, stays checked.
    QTest::newRow("after a Delete, GEQ") << false << 3 << 3 << 0;
    QTest::newRow("after a Delete, Setting") << false << 6 << 6 << 0;
}

void MainWindowTest::setButtonView()
{
    QFETCH(bool, processorShown);
    QFETCH(int, first);
    QFETCH(int, then);
    QFETCH(int, checked);
    menuEntry("menuFile", QStringLiteral("Add New 2IN6OUT"))->trigger();
    app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(0)->click();
    if (!processorShown)
        menuEntry("menuFile", QStringLiteral("Delete"))->trigger();
    app->window()->setButtonView(first);
    app->window()->setButtonView(then);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(viewButton(i)->isChecked(), i == checked);
}

void MainWindowTest::addByHandSelectsTheNewSlot()
{
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QAction *add48 = menuEntry("menuFile", "Add New 4IN8OUT");
    QAction *add24 = menuEntry("menuFile", "Add New 2IN4OUT");
    add48->trigger();
    add48->trigger();
    add24->trigger();
    QCOMPARE(int(appState->selectedSlot), 2);
    QCOMPARE(int(appState->modelCode), 0x24);
    QCOMPARE(int(appState->deviceId), 1);
    QCOMPARE(appState->curDevice, findDeviceRecord(0x24, 1));
    QVERIFY(list->slotButton(2)->isChecked());
    QCOMPARE(list->slotButton(1)->text(), QStringLiteral("4IN8OUT:02"));
    QVERIFY(app->find<QMdiArea>(QStringLiteral("mdiArea"))->isVisible() || !app->window()->isVisible());
    QVERIFY(!app->find<QMdiArea>(QStringLiteral("mdiArea"))->isHidden());
    QVERIFY(viewButton(0)->isEnabled());

    // After a Delete the count restarts, yet the slot just added is the one selected.
    list->slotButton(0)->click();
    QCOMPARE(int(appState->selectedSlot), 0);
    menuEntry("menuFile", "Delete")->trigger();
    add48->trigger();
    QCOMPARE(int(appState->selectedSlot), 2);
    QCOMPARE(list->slotButton(2)->text(), QStringLiteral("4IN8OUT:01"));
    QCOMPARE(appState->curDevice, findDeviceRecord(0x48, 1));
}

void MainWindowTest::startguiRefreshesViewsWithModelIndex_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("model");
    QTest::newRow("4IN8OUT") << "Add New 4IN8OUT" << 0;
    QTest::newRow("2IN6OUT") << "Add New 2IN6OUT" << 1;
    QTest::newRow("2IN4OUT") << "Add New 2IN4OUT" << 2;
}

void MainWindowTest::startguiRefreshesViewsWithModelIndex()
{
    QFETCH(QString, entry);
    QFETCH(int, model);
    MainWindow *window = app->window();
    QList<int> seen;
    QList<bool> suppressed;
    const auto record = [&](int index) {
        seen << index;
        suppressed << (appState->suppressGainSend && appState->suppressDelaySend && appState->suppressGeqSend
                       && appState->suppressPeqSend && appState->suppressLimitSend);
    };
    for (auto signal : {&MainWindow::updatemainview, &MainWindow::updategainview, &MainWindow::updatedelayview,
                        &MainWindow::updategeqview, &MainWindow::updatepeqview, &MainWindow::updatelimitview})
        connect(window, signal, this, record);
    QSignalSpy setView(window, &MainWindow::updatesetview);

    menuEntry("menuFile", qPrintable(entry))->trigger();
    QCOMPARE(seen, QList<int>(6, model));
    QCOMPARE(suppressed, QList<bool>(6, true));
    QCOMPARE(setView.count(), 1);
    QCOMPARE(appState->suppressGainSend + appState->suppressDelaySend + appState->suppressGeqSend
                 + appState->suppressPeqSend + appState->suppressLimitSend,
             0);
}

void MainWindowTest::deviceChosenDuringARefreshWaitsForIt()
{
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    menuEntry("menuFile", "Add New 2IN4OUT")->trigger();
    MainWindow *window = app->window();
    QList<int> seen;
    const auto views = {&MainWindow::updatemainview, &MainWindow::updategainview, &MainWindow::updatedelayview,
                        &MainWindow::updategeqview,  &MainWindow::updatepeqview,  &MainWindow::updatelimitview};
    for (auto signal : views)
        connect(window, signal, this, [&seen](int model) { seen << model; });

    // The 2IN4OUT is chosen while the views still reload for the 4IN8OUT (the gain editor waits
    // 200 ms after its reload, the delay and limiter editors likewise).
    int seenAtSecondClick = -1;
    QTimer::singleShot(80, list, [&] {
        seenAtSecondClick = int(seen.size());
        list->slotButton(1)->click();
    });
    list->slotButton(0)->click();

    QVERIFY(seenAtSecondClick >= 0 && seenAtSecondClick < 6);
    // One whole refresh for each device, the chosen one last; none inside the other.
    QCOMPARE(seen, QList<int>(6, 0) + QList<int>(6, 2));
    QCOMPARE(int(appState->modelCode), 0x24);
    QCOMPARE(appState->curDevice, findDeviceRecord(0x24, 1));
    QCOMPARE(int(appState->selectedSlot), 1);
    QVERIFY(list->slotButton(1)->isChecked());
    for (QWidget *view : {static_cast<QWidget *>(formGain), static_cast<QWidget *>(formDelay),
                          static_cast<QWidget *>(formEq), static_cast<QWidget *>(formLimit)})
        QVERIFY2(view->findChild<QPushButton *>(QStringLiteral("btninc"))->isHidden(), view->metaObject()->className());
    QVERIFY(formGeq->findChild<QPushButton *>(QStringLiteral("btngeqinc"))->isHidden());
}

void MainWindowTest::slotColoursFollowState()
{
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    app->window()->findcomok(0x26, 3);
    app->window()->findcomok(0x24, 4);
    appState->slotOnline[2] = 1;
    app->window()->updateguibtns(34);
    QCOMPARE(list->slotButton(0)->styleSheet(), QStringLiteral("color: rgb(140, 140, 255);"));
    QCOMPARE(list->slotButton(1)->styleSheet(), QStringLiteral("color: rgb(0, 200, 200);"));
    QCOMPARE(list->slotButton(2)->styleSheet(), QStringLiteral("color: rgb(0, 255, 0);"));
    // As drawn: light blue for a slot in use but not found, cyan for a found one, green online.
    const QColor drawn[] = {QColor(140, 140, 255), QColor(0, 200, 200), QColor(0, 255, 0)};
    for (int slot = 0; slot < 3; ++slot) {
        const QImage shot = list->slotButton(slot)->grab().toImage();
        QVERIFY2(pixelsNear(shot, drawn[slot]) >= 10, qPrintable(QStringLiteral("slot %1").arg(slot)));
        for (const QColor &other : drawn)
            if (other != drawn[slot])
                QCOMPARE(pixelsNear(shot, other), 0);
    }
    QCOMPARE(list->slotButton(1)->text(), QStringLiteral("2IN6OUT:03"));
    QVERIFY(!list->slotButton(2)->isHidden());
    QVERIFY(list->slotButton(3)->isHidden());
    // A search reply with a model nobody makes is ignored.
    app->window()->findcomok(0x33, 5);
    QVERIFY(list->slotButton(3)->isHidden());
    QCOMPARE(deviceList.size(), 3);
}

void MainWindowTest::deleteAndClearAll()
{
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    auto *area = app->find<QMdiArea>(QStringLiteral("mdiArea"));
    QAction *add = menuEntry("menuFile", "Add New 2IN6OUT");
    add->trigger();
    add->trigger();
    add->trigger();
    add->trigger();
    list->slotButton(1)->click();
    QCOMPARE(appState->curDevice, findDeviceRecord(0x26, 2));

    // Deleting the current record leaves the placeholder current, never a removed record.
    menuEntry("menuFile", "Delete")->trigger();
    QVERIFY(area->isHidden());
    QCOMPARE(appState->curDevice->dataSource, QStringLiteral("PC Init Data"));
    QVERIFY(!deviceList.contains(0x26, 2));
    QCOMPARE(int(appState->deviceId), 0);
    QCOMPARE(list->slotButton(1)->text(), QStringLiteral("2IN6OUT:03"));
    QVERIFY(list->slotButton(3)->isHidden());

    appState->slotOnline[2] = 1;
    list->slotButton(0)->click();
    menuEntry("menuFile", "Clear ALL")->trigger();
    QVERIFY(area->isHidden());
    QVERIFY(!viewButton(0)->isEnabled());
    QCOMPARE(list->slotButton(0)->text(), QStringLiteral("2IN6OUT:04"));
    QCOMPARE(list->slotButton(0)->styleSheet(), QStringLiteral("color: rgb(0, 255, 0);"));
    QVERIFY(list->slotButton(1)->isHidden());
    QCOMPARE(deviceList.size(), 1);
    QCOMPARE(appState->curDevice->dataSource, QStringLiteral("PC Init Data"));
}

void MainWindowTest::noDeviceLeftIsAsAtStart_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Delete") << QStringLiteral("Delete");
    QTest::newRow("Clear ALL") << QStringLiteral("Clear ALL");
}

// With the last processor gone there is nothing to show a view of: the view buttons are disabled
// and the overview is in front, its button checked, as before the first device.
void MainWindowTest::noDeviceLeftIsAsAtStart()
{
    QFETCH(QString, entry);
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    viewButton(3)->click();
    QVERIFY(viewButton(3)->isChecked());
    QCOMPARE(frontView(), appState->geqSubWindow);

    menuEntry("menuFile", entry)->trigger();
    QVERIFY(app->find<QMdiArea>(QStringLiteral("mdiArea"))->isHidden());
    for (int i = 0; i < 7; ++i)
        QVERIFY(!viewButton(i)->isEnabled());
    QVERIFY(viewButton(0)->isChecked());
    QCOMPARE(frontView(), appState->mainSubWindow);
    QVERIFY(!appState->gainViewActive);
    viewButton(1)->click(); // disabled: nothing happens
    QVERIFY(viewButton(0)->isChecked());

    // The next device starts on the overview.
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    QVERIFY(viewButton(1)->isEnabled());
    QCOMPARE(frontView(), appState->mainSubWindow);
    QVERIFY(viewButton(0)->isChecked());
}

void MainWindowTest::viewMovesInWhenFirstShown_data()
{
    QTest::addColumn<int>("button");
    const char *const names[] = {"main", "gain", "delay", "geq", "limit", "peq", "settings"};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(names[i]) << i;
}

// The window's first show builds and styles no view. The first device shown builds them all and
// hosts the overview; each other view is hosted and styled by the window's style sheet when its
// button first brings it up.
void MainWindowTest::viewMovesInWhenFirstShown()
{
    QFETCH(int, button);
    app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    QVERIFY(!viewOf(button).view);

    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    QWidget *view = viewOf(button).view;
    QMdiSubWindow *window = viewOf(button).window;
    QVERIFY(view);
    // The sub-windows came with the views: the overview's maximized, the others hidden until asked for.
    QCOMPARE(app->find<QMdiArea>(QStringLiteral("mdiArea"))->subWindowList().size(), 7);
    QVERIFY(appState->mainSubWindow->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->isHidden(), button != 0);
    QCOMPARE(app->window()->styleSheet(), OrvantaResources::styleSheet());
    const auto styleName = [view] { return QLatin1String(view->style()->metaObject()->className()); };
    QCOMPARE(styleName() == QLatin1String("QStyleSheetStyle"), button == 0);
    QCOMPARE(appState->mainSubWindow->widget(), formMainView);

    viewButton(button)->click();
    QCOMPARE(window->widget(), view);
    QVERIFY(view->isVisible());
    QCOMPARE(styleName(), QLatin1String("QStyleSheetStyle"));
    QCOMPARE(app->find<QMdiArea>(QStringLiteral("mdiArea"))->activeSubWindow(), window);
    const QString titles[] = {"", "-[Gain View]", "-[Delay View]", "-[GEQ View]", "-[Limit View]", "-[PEQ View]",
                              "-[Set Device View]"};
    QCOMPARE(view->windowTitle(), QStringLiteral("2IN4OUT/2IN6OUT/4IN8OUT") + titles[button]);
}

// A page's large picture is held only while the page is the one shown: switching to another
// view lets it go, and coming back paints it again.
void MainWindowTest::pageLetsGoOfItsBackdropWhenLeft()
{
    app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    const int limit = 4;
    const int gain = 1;
    auto *backdrop = formLimit->findChild<Backdrop *>(QStringLiteral("widgetlimit"));
    QVERIFY(!backdrop->holdsPicture());
    for (int round = 0; round < 2; ++round) {
        viewButton(limit)->click();
        QTRY_VERIFY(backdrop->holdsPicture());
        viewButton(gain)->click();
        QVERIFY(!backdrop->holdsPicture());
    }
}

// Each page draws its sliders with the look of one of them: every such slider shows exactly what
// a plain slider of its name, place and value shows there.
void MainWindowTest::slidersWithASharedLookLookAsThemselves()
{
    app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    for (int view = 1; view <= 5; ++view)  // the editors; the overview and settings have none
        viewButton(view)->click();
    const QList<SharedLookSlider *> sliders = app->window()->findChildren<SharedLookSlider *>();
    QVERIFY(sliders.size() >= 150);
    for (SharedLookSlider *slider : sliders) {
        QSlider twin(slider->orientation(), slider->parentWidget());
        twin.setObjectName(slider->objectName());
        twin.setGeometry(slider->geometry());
        twin.setRange(slider->minimum(), slider->maximum());
        twin.setValue(slider->value());
        twin.setEnabled(!slider->testAttribute(Qt::WA_Disabled));
        twin.show();
        QVERIFY2(slider->grab().toImage() == twin.grab().toImage(), qPrintable(slider->objectName()));
    }
}

// Every combo box of the editors is one that a wheel turn changes only while it has the focus.
void MainWindowTest::editorComboBoxesTakeTheWheelOnlyWithFocus()
{
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    int boxes = 0;
    for (QWidget *editor : {static_cast<QWidget *>(formGain), static_cast<QWidget *>(formDelay),
                            static_cast<QWidget *>(formGeq), static_cast<QWidget *>(formEq),
                            static_cast<QWidget *>(formLimit)})
        for (QComboBox *box : editor->findChildren<QComboBox *>()) {
            QVERIFY2(qobject_cast<LateListComboBox *>(box), qPrintable(box->objectName()));
            QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
            ++boxes;
        }
    QCOMPARE(boxes, 9 + 2 + 12);  // band types, crossover slopes, knees
}

// The tool bar's view keys work before any device was loaded: the views, their sub-windows
// included, are built then, but nothing opens while no processor is shown. Once one is, the key
// moves the asked-for view into its sub-window and brings it forward.
void MainWindowTest::toolBarKeysBuildTheViews_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("view");
    QTest::newRow("overview") << "btnOpen" << 0;
    QTest::newRow("settings") << "btnSet" << 6;
}

void MainWindowTest::toolBarKeysBuildTheViews()
{
    QFETCH(QString, key);
    QFETCH(int, view);
    QVERIFY(!viewOf(view).view && !viewOf(view).window);
    QPushButton *toolBarKey = app->find<QWidget>(QStringLiteral("formtoolbutton"))->findChild<QPushButton *>(key);
    toolBarKey->click();
    QVERIFY(viewOf(view).view && viewOf(view).window);
    QVERIFY(app->find<QMdiArea>(QStringLiteral("mdiArea"))->isHidden());
    QCOMPARE(int(appState->gainViewActive), 0);

    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    toolBarKey->click();
    QCOMPARE(viewOf(view).window->widget(), viewOf(view).view);
    QCOMPARE(frontView(), viewOf(view).window);
}

// A device found and filled before any view exists: the views are built when it is shown, and
// each one, opened by its button, shows the record, the overview's values from the editors
// included.
void MainWindowTest::viewsBuiltLateShowTheRecord()
{
    app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    app->window()->findcomok(0x48, 1);
    DeviceRecord *record = findDeviceRecord(0x48, 1);
    QVERIFY(record);
    record->levels[4].gain = 300;
    record->delays[4].setPosition(480);
    record->limiters[4].threshold = 30;
    record->routeMatrix[1][4] = 1;
    QVERIFY(!formMainView);

    app->find<FormChTool>(QStringLiteral("formchtool"))->slotButton(0)->click();
    QCOMPARE(appState->curDevice, record);
    const auto text = [this](const char *name) { return app->find<QLabel>(QLatin1String(name))->text(); };
    QCOMPARE(text("label_gainout1"), OverviewText::gainText(GainScale::decibels(300)));
    QCOMPARE(text("label_limit4"), OverviewText::thresholdText(30));
    QVERIFY(appState->delayMs[4] > 0.0f);
    QCOMPARE(text("label_delay5"), OverviewText::delayText(appState->delayMs[4]));
    QVERIFY(app->find<QPushButton>(QStringLiteral("btnoutB_5"))->styleSheet().contains(QLatin1String("outb.png")));

    for (int button = 1; button < 7; ++button) {
        viewButton(button)->click();
        QCOMPARE(viewOf(button).window->widget(), viewOf(button).view);
        QVERIFY(viewOf(button).view->isVisible());
    }
    QCOMPARE(formGain->findChild<QSlider *>(QStringLiteral("vlSliderGain_5"))->value(), 300);
    bool delayShown = false;
    for (const QSlider *slider : formDelay->findChildren<QSlider *>())
        delayShown = delayShown || slider->value() == 480;
    QVERIFY(delayShown);
}

// A change still held back by the gain view's send pacing when another device is chosen goes to
// the device it was made for.
void MainWindowTest::pendingEditGoesToTheDeviceBeingLeft()
{
    RecordingSender sender;
    FrameSender *const link = comCtrl->frameSender();
    comCtrl->setFrameSender(&sender);
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QAction *add48 = menuEntry("menuFile", "Add New 4IN8OUT");
    add48->trigger();
    add48->trigger(); // id 2, now the selected one
    connectAsRead(appState->curDevice);
    viewButton(1)->click();
    auto *stepUp = formGain->findChild<QPushButton *>(QStringLiteral("btnup_3"));
    stepUp->click();
    stepUp->click();
    QVERIFY(formGain->findChild<SendThrottle *>()->hasPending());

    list->slotButton(0)->click();
    QList<QByteArray> gainFrames;
    for (const QByteArray &frame : std::as_const(sender.frames))
        if (Frame::command(frame) == CMD_GAIN)
            gainFrames.append(frame);
    comCtrl->setFrameSender(link);
    QVERIFY(!gainFrames.isEmpty());
    for (const QByteArray &frame : std::as_const(gainFrames))
        QCOMPARE(int(Frame::id(frame)), 2);
    // The third channel two steps up from 0 dB (400), its mute as it was.
    QCOMPARE(Frame::payload(gainFrames.last()), QByteArray::fromHex("02019201"));
    QCOMPARE(int(appState->deviceId), 1);
}

void MainWindowTest::lockedEditorStaysHidden()
{
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    appState->curDevice->lockState = 4;
    viewButton(1)->click();
    // The overview comes to the front instead, and the meters do not poll behind it.
    QCOMPARE(int(appState->gainViewActive), 0);
    QVERIFY(appState->gainSubWindow->isHidden());
    QVERIFY(viewButton(0)->isChecked());

    appState->curDevice->lockState = 1;
    viewButton(3)->click();
    QVERIFY(!appState->geqSubWindow->isHidden());
    QCOMPARE(app->find<QMdiArea>(QStringLiteral("mdiArea"))->activeSubWindow(), appState->geqSubWindow);
}

// The checked view button names the view in front, however it came there: by its own button,
// the tool bar's and the overview's keys, a disconnect, or a lock that keeps an editor hidden.
void MainWindowTest::checkedViewButtonNamesTheViewInFront()
{
    const auto checkedButton = [this] {
        for (int i = 0; i < 7; ++i)
            if (viewButton(i)->isChecked())
                return i;
        return -1;
    };
    const auto inFront = [this] { return app->find<QMdiArea>(QStringLiteral("mdiArea"))->activeSubWindow(); };
    const auto toolBarKey = [this](const char *name) {
        return app->find<QWidget>(QStringLiteral("formtoolbutton"))->findChild<QPushButton *>(QLatin1String(name));
    };
    // The overview is the one view shown when the first device is.
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    for (int i = 0; i < 7; ++i)
        QCOMPARE(viewOf(i).window->isHidden(), i != 0);
    QCOMPARE(checkedButton(), 0);

    viewButton(6)->click();
    QCOMPARE(inFront(), appState->setSubWindow);
    QCOMPARE(checkedButton(), 6);
    // The processor answers a Disconnect from the settings view: the overview comes to the front.
    const char disconnected[] = {char(0x48), char(1), char(CMD_DISCONNECT), char(0)};
    app->window()->connectok(bytesToHexString(QByteArray(disconnected, sizeof disconnected)));
    QCOMPARE(inFront(), appState->mainSubWindow);
    QCOMPARE(checkedButton(), 0);

    toolBarKey("btnSet")->click();
    QCOMPARE(inFront(), appState->setSubWindow);
    QCOMPARE(checkedButton(), 6);
    toolBarKey("btnOpen")->click();
    QCOMPARE(checkedButton(), 0);
    app->find<QPushButton>(QStringLiteral("btningain1"))->click();
    QCOMPARE(inFront(), appState->gainSubWindow);
    QCOMPARE(checkedButton(), 1);

    // A locked processor's editors do not open: asking for one brings the overview to the front,
    // and the button follows.
    appState->curDevice->lockState = 4;
    viewButton(3)->click();
    QCOMPARE(inFront(), appState->mainSubWindow);
    QCOMPARE(checkedButton(), 0);
    app->find<QPushButton>(QStringLiteral("btnindelay1"))->click();
    QCOMPARE(inFront(), appState->mainSubWindow);
    QCOMPARE(checkedButton(), 0);
    viewButton(6)->click();
    QCOMPARE(checkedButton(), 6);
}

void MainWindowTest::settingButtonWithoutConnection()
{
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    viewButton(6)->click();
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Critical);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Refresh Program Failed"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
    QVERIFY(!appState->setSubWindow->isHidden());
}

void MainWindowTest::peqButtonSetsDelayWithoutSending()
{
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    const int channel = appState->peqChannel;
    appState->curDevice->delays[channel].setPosition(70000);
    QSignalSpy sent(formEq, &FormEq::sendtodelayview);
    viewButton(5)->click();
    QCOMPARE(sent.count(), 0);
    QCOMPARE(int(appState->suppressDelaySend), 0);
    bool shown = false;
    for (const QSlider *slider : formEq->findChildren<QSlider *>())
        shown = shown || slider->value() == 70000;
    QVERIFY(shown);
    QVERIFY(!appState->peqSubWindow->isHidden());
}

// A reload elsewhere holds the gain frames while the PEQ page stays usable: the page's mute is
// handed to the gain editor, which sends it once the hold is over.
void MainWindowTest::peqMuteDuringAReloadGoesToTheGainEditor()
{
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    viewButton(5)->click();
    const int channel = appState->peqChannel;
    auto *gainThrottle = formGain->findChild<SendThrottle *>();
    const quint8 muted = appState->curDevice->levels[channel].mute ? 0 : 1;
    {
        SuppressSend hold(appState->suppressGainSend);
        formEq->findChild<QPushButton *>(QStringLiteral("btngainm"))->click();
    }
    QCOMPARE(appState->curDevice->levels[channel].mute, muted);
    QCOMPARE(gainThrottle->pendingKeys(), QList<int>{channel});
}

void MainWindowTest::replyFlagsLandOnCurrentRecord_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("ready") << 0;
    QTest::newRow("copy") << 1;
    QTest::newRow("name") << 2;
    QTest::newRow("read") << 3;
    QTest::newRow("write") << 4;
    QTest::newRow("lock") << 5;
}

void MainWindowTest::replyFlagsLandOnCurrentRecord()
{
    QFETCH(int, which);
    DeviceRecord *placeholder = appState->curDevice;
    struct Flag {
        void (CComCtrl::*signal)();
        quint8 DeviceRecord::*field;
    };
    const Flag flags[] = {
        {&CComCtrl::loadcurprogramisready, &DeviceRecord::readyAck},
        {&CComCtrl::loadcopy, &DeviceRecord::copyAck},
        {&CComCtrl::loadname, &DeviceRecord::nameAck},
        {&CComCtrl::loadcurprogram1to25isokflag, &DeviceRecord::readAck},
        {&CComCtrl::loadwritecurprogram1to25isokflag, &DeviceRecord::writeAck},
    };
    if (which < 5) {
        // The row is taken out of the table before its signal is called: GCC 12 built with
        // -fsanitize=bounds calls the first row's function when a member-function pointer is
        // called straight from an indexed table.
        const Flag &flag = flags[which];
        (comCtrl->*flag.signal)();
        QCOMPARE(int(placeholder->*flag.field), 1);
    } else {
        emit comCtrl->lockreturn(true);
        QCOMPARE(int(placeholder->lockResult), 1);
        emit comCtrl->lockreturn(false);
        QCOMPARE(int(placeholder->lockResult), 0);
    }
    const int before = appState->logoAckCount;
    emit comCtrl->logreturn();
    QCOMPARE(appState->logoAckCount, before + 1);
}

void MainWindowTest::busyOperationBlocksDeviceChanges()
{
    auto *list = app->find<FormChTool>(QStringLiteral("formchtool"));
    QAction *add = menuEntry("menuFile", "Add New 4IN8OUT");
    add->trigger();
    add->trigger();
    {
        DeviceBusy::Hold hold;
        QVERIFY(!list->slotButton(0)->isEnabled());
        QVERIFY(!app->find<QPushButton>(QStringLiteral("menuFile"))->menu()->isEnabled());
        QVERIFY(!app->find<QPushButton>(QStringLiteral("menuView"))->menu()->isEnabled());
        QVERIFY(!app->find<QPushButton>(QStringLiteral("menuEdit"))->menu()->isEnabled());
        add->trigger();
        menuEntry("menuFile", "Clear ALL")->trigger();
        QCOMPARE(deviceList.size(), 2);
        QCOMPARE(int(appState->selectedSlot), 1);
    }
    QVERIFY(list->slotButton(0)->isEnabled());
    QVERIFY(app->find<QPushButton>(QStringLiteral("menuFile"))->menu()->isEnabled());
    // The device list's own disable outlasts the busy state.
    app->window()->updatebuttonEn(0);
    QVERIFY(!list->slotButton(0)->isEnabled());
    app->window()->updatebuttonEn(1);
    QVERIFY(list->slotButton(0)->isEnabled());
}

void MainWindowTest::searchWithoutLinkDoesNothing()
{
    QCOMPARE(int(appState->linkType), 0);
    QElapsedTimer timer;
    timer.start();
    menuEntry("menuView", "Find Online")->trigger();
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(app->find<QLabel>(QStringLiteral("comshow"))->text(), QStringLiteral("DisConnect"));
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(deviceList.size(), 0);
}

// The help opens with the desktop's viewer; the test takes the request instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

void MainWindowTest::helpOpensTheFileBesideTheProgram()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    menuEntry("menuHelp", "Help")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Help.html"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(expected)});
    QVERIFY(app->boxes.isEmpty());
}

// The offscreen platform opens no documents, as a desktop with no program set for HTML files.
void MainWindowTest::helpThatDoesNotOpenNamesTheFile()
{
    QVERIFY(!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::temp().absoluteFilePath(QStringLiteral("x.html")))));
    menuEntry("menuHelp", "Help")->trigger();
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Help.html"));
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Warning);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Help"));
    QVERIFY2(app->boxes[0].text.contains(QDir::toNativeSeparators(expected)), qPrintable(app->boxes[0].text));
}

// The window starts with its part of the style sheet: the dialogs that may open before any view
// exists look the same as once the window has the whole sheet.
void MainWindowTest::dialogsLookTheSameBeforeTheViews()
{
    MainWindow *window = app->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    tcpDialog->ensureForm();
    const QList<QDialog *> dialogs = {tcpDialog, new DialogCom(window), window->aboutDialog()};
    const auto shots = [&dialogs] {
        QList<QImage> images;
        // Drawn without being shown, so no focus, cursor or selection tells the two apart.
        for (QDialog *dialog : dialogs)
            images << dialog->grab().toImage();
        return images;
    };
    const QList<QImage> before = shots();
    QVERIFY(!window->styleSheet().contains(OrvantaResources::viewsMarker));
    menuEntry("menuFile", "Add New 4IN8OUT")->trigger();
    QVERIFY(window->styleSheet().contains(OrvantaResources::viewsMarker));
    const QList<QImage> after = shots();
    for (int i = 0; i < dialogs.size(); ++i)
        QVERIFY2(before.at(i) == after.at(i), dialogs.at(i)->metaObject()->className());
    delete dialogs.at(1);
}

// Every list a combo box of the views or dialogs opens has the dark look, each item's text clear
// against its row, the current one included, and is wide enough for each item's whole text.
void MainWindowTest::openedListsAreReadableAndWideEnough()
{
    const QList<QWidget *> pages = showEveryViewAndDialog();
    QVERIFY(!pages.isEmpty());
    QList<QComboBox *> boxes;
    for (QWidget *page : pages)
        boxes << page->findChildren<QComboBox *>();
    int opened = 0;
    for (QComboBox *box : std::as_const(boxes)) {
        // A disabled box cannot be opened; neither can the PEQ page's boxes of a hidden strip.
        if (!box->isEnabled() || box->count() == 0)
            continue;
        box->showPopup();
        QAbstractItemView *list = box->view();
        QWidget *popup = list->window();
        QTRY_VERIFY(popup->isVisible());
        const QImage shot = popup->grab().toImage();
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect place = list->visualRect(index);
            const QRect shown = place.intersected(list->viewport()->rect());
            if (shown.height() < place.height())
                continue; // scrolled out of the list
            const QString where = box->objectName() + QLatin1Char(' ') + box->itemText(row);
            QVERIFY2(shown.width() >= list->sizeHintForIndex(index).width(), qPrintable(where + " is cut"));
            const QRect inPopup(list->viewport()->mapTo(popup, shown.topLeft()), shown.size());
            const double contrast = textContrast(shot.copy(inPopup));
            QVERIFY2(contrast >= 4.5, qPrintable(where + QStringLiteral(" contrast %1").arg(contrast)));
            // Dark rows but the highlighted one.
            if (row != box->currentIndex())
                QVERIFY2(commonest(shot.copy(inPopup)).lightness() < 80, qPrintable(where));
        }
        box->hidePopup();
        ++opened;
    }
    QVERIFY(opened >= 9 + 12 + 1);
}

// A disabled edit, spin or combo box of any view or dialog is a dark field with readable text,
// unlike the light editable look: the limiter's ratio boxes, disabled to only show the ratio,
// stand apart from the threshold boxes beside them.
void MainWindowTest::disabledBoxesLookDisabled()
{
    const QList<QWidget *> pages = showEveryViewAndDialog();
    QVERIFY(!pages.isEmpty());
    auto *ratio = formLimit->findChild<QLineEdit *>(QStringLiteral("Editdelayfe_5"));
    auto *threshold = formLimit->findChild<QLineEdit *>(QStringLiteral("Editlimithold"));
    QVERIFY(!ratio->isEnabled() && threshold->isEnabled());
    ratio->setText(QStringLiteral("1:4"));
    threshold->setText(QStringLiteral("4.0dBu"));
    QVERIFY(meanLightness(threshold->grab().toImage()) > 150);
    QVERIFY(meanLightness(ratio->grab().toImage()) < 80);
    QVERIFY(textContrast(ratio->grab().toImage()) >= 4.5);

    int boxes = 0;
    for (QWidget *page : std::as_const(pages)) {
        QList<QWidget *> found;
        for (QWidget *box : page->findChildren<QWidget *>())
            if (qobject_cast<QAbstractSpinBox *>(box) || qobject_cast<QComboBox *>(box)
                || (qobject_cast<QLineEdit *>(box) && !qobject_cast<QAbstractSpinBox *>(box->parentWidget())))
                found << box;
        for (QWidget *box : std::as_const(found)) {
            const bool enabled = box->isEnabled();
            auto *edit = qobject_cast<QLineEdit *>(box);
            const QString text = edit ? edit->text() : QString();
            if (edit)
                edit->setText(QStringLiteral("1:4"));
            box->setEnabled(false);
            const QImage shot = box->grab().toImage();
            box->setEnabled(enabled);
            if (edit)
                edit->setText(text);
            const QString name = page->objectName() + QLatin1Char(' ') + box->objectName();
            QVERIFY2(meanLightness(shot) < 80, qPrintable(name));
            QVERIFY2(textContrast(shot) >= 4.5, qPrintable(name));
            ++boxes;
        }
    }
    QVERIFY(boxes > 150);
}

// A picture narrower than its button would repeat across it and show the left edge of a second
// button near the right end: no button of a view or dialog shows its left edge twice, in any look.
void MainWindowTest::noButtonRepeatsItsPicture()
{
    QVERIFY(!showEveryViewAndDialog().isEmpty());
    const auto sameColumn = [](const QImage &shot, int a, int b) {
        for (int y = 0; y < shot.height(); ++y)
            if (shot.pixel(a, y) != shot.pixel(b, y))
                return false;
        return true;
    };
    int pictured = 0;
    // The window's own keys, those of its views and those of the dialogs, its children.
    for (QPushButton *button : app->window()->findChildren<QPushButton *>()) {
        if (button->isHidden() || button->width() < 8)
            continue;
        for (const bool down : {false, true}) {
            button->setDown(down);
            const QImage shot = button->grab().toImage();
            button->setDown(false);
            // Only a picture with an edge of its own can be seen to repeat.
            if (sameColumn(shot, 0, 1) && sameColumn(shot, 1, 2))
                continue;
            ++pictured;
            for (int x = 3; x + 2 < shot.width(); ++x)
                QVERIFY2(!(sameColumn(shot, 0, x) && sameColumn(shot, 1, x + 1) && sameColumn(shot, 2, x + 2)),
                         qPrintable(QStringLiteral("%1 %2 at %3")
                                        .arg(button->window()->objectName(), button->objectName())
                                        .arg(x)));
        }
    }
    QVERIFY(pictured > 300);
}

void MainWindowTest::bodyShowsItsPictureTiled()
{
    // As a style sheet background repeats, with the picture decoded on its own thread meanwhile.
    WindowBody body;
    body.resize(1014, 708);
    const QImage shot = body.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(WindowBody::picturePath).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(1014, 672));
    QCOMPARE(shot.copy(0, 0, 1014, 672), picture);
    QCOMPARE(shot.copy(0, 672, 1014, 36), picture.copy(0, 0, 1014, 36));
}

void MainWindowTest::aboutBoxCloses_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Ok") << int(QDialogButtonBox::Ok);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel);
    QTest::newRow("close") << 0;
}

void MainWindowTest::aboutBoxCloses()
{
    QFETCH(int, button);
    // The box is built the first time it is asked for, and kept.
    QStringList texts;
    QTimer::singleShot(0, [button, &texts] {
        QVERIFY(dialogAbout && dialogAbout->isVisible());
        for (const char *name : {"label", "label_5", "label_logo"})
            texts << dialogAbout->findChild<QLabel *>(QLatin1String(name))->text();
        if (button)
            dialogAbout->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::StandardButton(button))->click();
        else
            dialogAbout->close();
    });
    menuEntry("menuHelp", "About")->trigger();
    QCOMPARE(texts, (QStringList{QStringLiteral("Orvanta"), QStringLiteral("Version:2.0W"), QStringLiteral("BELMORA")}));
    QVERIFY(!dialogAbout->isVisible());
    QCOMPARE(dialogAbout->parentWidget(), static_cast<QWidget *>(app->window()));
    QVERIFY(app->boxes.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
