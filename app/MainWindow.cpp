#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AppState.h"
#include "BusyCursor.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "ConnectReply.h"
#include "DeviceBusy.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "DialogAbout.h"
#include "FormChTool.h"
#include "FormDelay.h"
#include "FormEq.h"
#include "FormGain.h"
#include "FormGeq.h"
#include "FormLimit.h"
#include "FormMainView.h"
#include "FormSetView.h"
#include "FormToolButton.h"
#include "LinkControl.h"
#include "LiveLoad.h"
#include "MessageBoxes.h"
#include "OperationFailure.h"
#include "OrvantaResources.h"
#include "ReplyWindow.h"
#include "Views.h"
#include "WaitMs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace {

const QString viewTitle = QStringLiteral("2IN4OUT/2IN6OUT/4IN8OUT");
constexpr int redrawOnly = 34;
constexpr int shutdownWaitMs = 1000;
constexpr int connectPollMs = 100;

// The current record while it still is that of the device (model, id); null once it is not. An
// operation asks again after every wait, as anything may have happened meanwhile.
std::function<DeviceRecord *()> recordWhileCurrent(quint8 modelCode, quint8 deviceId)
{
    return [=]() -> DeviceRecord * {
        DeviceRecord *record = appState->curDevice;
        return record && record->modelCode == modelCode && record->deviceId == deviceId ? record : nullptr;
    };
}

// An empty frameless sub-window in the document area; its view is built later.
QMdiSubWindow *addViewWindow(QMdiArea *area)
{
    return area->addSubWindow(new QMdiSubWindow(nullptr, Qt::FramelessWindowHint), Qt::FramelessWindowHint);
}

// Builds a view for its sub-window; the view moves in when it is first shown (see hostOnFirstShow).
template<typename View>
View *buildView(const QString &titleSuffix, QMdiSubWindow *subWindow)
{
    auto *view = new View;
    view->setWindowTitle(viewTitle + titleSuffix);
    hostOnFirstShow(subWindow, view);
    return view;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , m_placeholder(std::make_unique<DeviceRecord>())
    , m_slots(m_placeholder.get())
{
    // Views may read the current record while they are built: the placeholder stands in until
    // a device is chosen.
    appState->curDevice = m_placeholder.get();
    ui->setupUi(this);
    m_link = new LinkControl(this, ui->comshow, this);

    connect(comCtrl, &CComCtrl::findok, this, &MainWindow::findcomok);
    connect(comCtrl, &CComCtrl::connectok, this, &MainWindow::connectok);
    connect(comCtrl, &CComCtrl::readprogramname, this, &MainWindow::readprogramname);
    connect(comCtrl, &CComCtrl::loadcurprogramdata, this, &MainWindow::loadcurprogramdata);
    connect(comCtrl, &CComCtrl::loadcurprogramisready, this, &MainWindow::loadcurprogramisready);
    connect(comCtrl, &CComCtrl::loadcopy, this, &MainWindow::loadcopy);
    connect(comCtrl, &CComCtrl::writeok, this, &MainWindow::writeok);
    connect(comCtrl, &CComCtrl::loadcurprogram1to25isokflag, this, &MainWindow::loadcurprogram1to25isokflag);
    connect(comCtrl, &CComCtrl::muterevok, this, &MainWindow::muterevok);
    connect(comCtrl, &CComCtrl::loadwritecurprogram1to25isokflag, this,
            &MainWindow::loadwritecurprogram1to25isokflag);
    connect(comCtrl, &CComCtrl::loadname, this, &MainWindow::loadname);
    connect(comCtrl, &CComCtrl::lockreturn, this, &MainWindow::lockreturn);
    connect(comCtrl, &CComCtrl::logreturn, this, &MainWindow::logreturn);

    buildMenus();

    connect(this, &MainWindow::updateguibtns, ui->formchtool, &FormChTool::refreshguibtns);
    connect(ui->formchtool, &FormChTool::startgui, this, &MainWindow::startgui);
    connect(this, &MainWindow::updatebuttonEn, ui->formchtool, &FormChTool::setbuttonEn);
    connect(m_link, &LinkControl::slotsChanged, this, [this] { emit updateguibtns(redrawOnly); });
    connect(m_link, &LinkControl::devicesDropped, this, [this] {
        updateLinkStatus();
        emit updatesetview();
        emitLockSignals();
    });

    // The last link is reopened once, a moment after start, so the window is up first.
    m_startTimer = new QTimer(this);
    connect(m_startTimer, &QTimer::timeout, this, &MainWindow::Time_set);
    m_startTimer->start(2500);
    connect(this, &MainWindow::readconnectsetting, m_link, &LinkControl::readTCPsetting);

    FormToolButton *toolBar = ui->formtoolbutton;
    connect(toolBar, &FormToolButton::connectcom, this, &MainWindow::connectdevice);
    connect(toolBar, &FormToolButton::connectionEnded, this, &MainWindow::showConnectionEnded);
    connect(toolBar, &FormToolButton::updataallviews, this, &MainWindow::startgui);
    connect(toolBar, &FormToolButton::sChangeButtonview, this, &MainWindow::setButtonView);

    // The views and their sub-windows are built when the first device is shown or a view is first
    // asked for, not here: none is visible before, and building them is most of what a start
    // would cost.
    resetEditorState();
    setViewBuilder([this] { ensureViewsBuilt(); });
    setViewRequestListener([this] { checkFrontViewButton(); });
    // Only the window's routes bring an editor forward: one the area raises by itself (it activates
    // a sub-window whose widget is given the focus by code) goes back behind, while the overview or
    // the settings view stays, its button checked. Checked once the area is done: while it
    // activates a sub-window, the one it raises is not in front yet.
    connect(ui->mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                keepRoutedViewInFront();
                checkFrontViewButton();
            },
            Qt::QueuedConnection);
    });

    ui->mdiArea->hide();
    setViewButtonsEnabled(false);
}

MainWindow::~MainWindow()
{
    setViewBuilder({});
    setViewRequestListener({});
    // The sub-windows go with AppState below, activating each other as they go.
    disconnect(ui->mdiArea, nullptr, this, nullptr);
    sendDisconnectAll();
    // The disconnects go out whole, then the link threads stop before anything they use goes.
    comCtrl->shutdownLink(shutdownWaitMs);
    delete dialogAbout;
    dialogAbout = nullptr;
    // The views go before AppState, whose destructor removes their sub-windows.
    delete formGeq;
    delete formGain;
    delete formDelay;
    delete formEq;
    delete formLimit;
    delete formMainView;
    delete formSetView;
    formGeq = nullptr;
    formGain = nullptr;
    formDelay = nullptr;
    formEq = nullptr;
    formLimit = nullptr;
    formMainView = nullptr;
    formSetView = nullptr;
    delete appState;
    appState = nullptr;
    delete ui;
}

void MainWindow::buildMenus()
{
    m_fileMenu = new QMenu(this);
    m_fileMenu->addAction(QStringLiteral("Add New 4IN8OUT"), this, &MainWindow::addnewbtns);
    m_fileMenu->addAction(QStringLiteral("Add New 2IN6OUT"), this, &MainWindow::addnewbtnskr6);
    m_fileMenu->addAction(QStringLiteral("Add New 2IN4OUT"), this, &MainWindow::addnewbtnskr4);
    m_fileMenu->addAction(QStringLiteral("Delete"), this, &MainWindow::DeleteSelect);
    m_fileMenu->addAction(QStringLiteral("Clear ALL"), this, &MainWindow::ClearAllDevice);
    ui->menuFile->setMenu(m_fileMenu);

    m_deviceMenu = new QMenu(this);
    m_deviceMenu->addAction(QStringLiteral("Find Online"), this, &MainWindow::finddevice);
    ui->menuView->setMenu(m_deviceMenu);

    ui->menuEdit->setMenu(m_link->menu());

    m_helpMenu = new QMenu(this);
    m_helpMenu->addAction(QStringLiteral("Help"), this, &MainWindow::sethelp);
    m_helpMenu->addAction(QStringLiteral("About"), this, &MainWindow::setabout);
    ui->menuHelp->setMenu(m_helpMenu);

    // While an operation waits for the processor, nothing else may touch the device list or link.
    connect(DeviceBusy::instance(), &DeviceBusy::busyChanged, this, [this](bool busy) {
        m_fileMenu->setEnabled(!busy);
        m_deviceMenu->setEnabled(!busy);
        m_link->menu()->setEnabled(!busy);
    });
}

// All seven views are built and wired together, the first time any of them is needed: the
// overview shows the gain, delay and limiter editors' display values, and the PEQ page edits
// through the gain and delay editors, so none of them is complete alone. Views built after the
// current device was chosen read its record when the main window refreshes them next.
void MainWindow::ensureViewsBuilt()
{
    if (formMainView)
        return;
    // A styled window started with its part of the style sheet only; the views need the rest.
    if (!styleSheet().isEmpty())
        setStyleSheet(OrvantaResources::styleSheet());
    addViewWindows();
    formMainView = buildView<FormMainView>(QString(), appState->mainSubWindow);
    formGain = buildView<FormGain>(QStringLiteral("-[Gain View]"), appState->gainSubWindow);
    formDelay = buildView<FormDelay>(QStringLiteral("-[Delay View]"), appState->delaySubWindow);
    formGeq = buildView<FormGeq>(QStringLiteral("-[GEQ View]"), appState->geqSubWindow);
    formEq = buildView<FormEq>(QStringLiteral("-[PEQ View]"), appState->peqSubWindow);
    formLimit = buildView<FormLimit>(QStringLiteral("-[Limit View]"), appState->limitSubWindow);
    formSetView = buildView<FormSetView>(QStringLiteral("-[Set Device View]"), appState->setSubWindow);
    connectViews();
}

void MainWindow::connectViews()
{
    connect(ui->formtoolbutton, &FormToolButton::refprogram, formSetView, &FormSetView::on_btn_ref1_clicked);

    connect(formMainView, &FormMainView::updategaindlg, formGain, &FormGain::updategain);
    connect(formGain, &FormGain::upmetubtns, formMainView, &FormMainView::updatemetubtn);
    connect(formGain, &FormGain::updategainvalues, formMainView, &FormMainView::updategainvalues);
    connect(comCtrl, &CComCtrl::readlight, formGain, &FormGain::readlight);
    connect(comCtrl, &CComCtrl::probingPortsChanged, formGain, &FormGain::updateMeterTimer);

    connect(formMainView, &FormMainView::updatedelaydlg, formDelay, &FormDelay::updatedelay);
    connect(formDelay, &FormDelay::updatedelayvalues, formMainView, &FormMainView::updatedelayvalues);

    connect(formMainView, &FormMainView::updategeqdlg, formGeq, &FormGeq::updategeq);
    connect(formGeq, &FormGeq::geqbypassalltomain, formMainView, &FormMainView::updategeqbypass);

    connect(formMainView, &FormMainView::updatelimitdlg, formLimit, &FormLimit::updatelimit);
    connect(formLimit, &FormLimit::updatelimitvalues, formMainView, &FormMainView::updatelimitvalues);

    connect(formMainView, &FormMainView::updateeqdlg, formEq, &FormEq::updateeq);
    connect(formEq, &FormEq::peqbypassalltomain, formMainView, &FormMainView::updatepeqbypass);

    connect(formSetView, &FormSetView::updataallviews, this, &MainWindow::startgui);
    connect(formSetView, &FormSetView::connectAndLoad, this, &MainWindow::connectFromSetView);
    connect(formSetView, &FormSetView::connectionEnded, this, &MainWindow::showConnectionEnded);

    connect(formMainView, &FormMainView::sChangeButtonview, this, &MainWindow::setButtonView);

    connect(this, &MainWindow::updatemainview, formMainView, &FormMainView::updatemainview);
    connect(this, &MainWindow::updategainview, formGain, &FormGain::updategainview);
    connect(this, &MainWindow::updatedelayview, formDelay, &FormDelay::updatedelayview);
    connect(this, &MainWindow::updategeqview, formGeq, &FormGeq::updategeqview);
    connect(this, &MainWindow::updatepeqview, formEq, &FormEq::updatepeqview);
    connect(this, &MainWindow::updatelimitview, formLimit, &FormLimit::updatelimitview);
    connect(this, &MainWindow::updatesetview, formSetView, &FormSetView::refreshdata);
    connect(this, &MainWindow::refprogram, formSetView, &FormSetView::on_btn_ref1_clicked);
    connect(this, &MainWindow::updatemainlock, formMainView, &FormMainView::updatemainlock);
    connect(this, &MainWindow::updategainlock, formGain, &FormGain::updategainlock);
    connect(this, &MainWindow::updatedelaylock, formDelay, &FormDelay::updatedelaylock);
    connect(this, &MainWindow::updategeqlock, formGeq, &FormGeq::updategeqlock);
    connect(this, &MainWindow::updatelimitlock, formLimit, &FormLimit::updatelimitlock);
    connect(this, &MainWindow::updatepeqlock, formEq, &FormEq::updatepeqlock);
    connect(this, &MainWindow::updatemutes, formMainView, &FormMainView::updatemetubtn);
    connect(this, &MainWindow::updatemutes, formGain, &FormGain::updateMuteButtons);
    connect(this, &MainWindow::updatemutes, formEq, &FormEq::updateMuteButton);

    connect(formEq, &FormEq::sendtogainview, formGain, &FormGain::messgeformpeq);
    connect(formEq, &FormEq::sendmutetogainview, formGain, &FormGain::mutefrompeq);
    connect(formEq, &FormEq::sendtodelayview, formDelay, &FormDelay::messgeformpeq);
}

void MainWindow::addViewWindows()
{
    for (int i = 0; i < viewCount; ++i) {
        const View view = View(i);
        QMdiSubWindow *window = addViewWindow(ui->mdiArea);
        viewWindow(view) = window;
        // The GEQ and settings pages are a little taller than the others.
        window->setGeometry(0, 0, 919, view == View::Geq || view == View::Set ? 608 : 605);
        if (view == View::Main)
            window->setWindowState(Qt::WindowMaximized);
        else
            window->hide();
    }
}

void MainWindow::resetEditorState()
{
    appState->maximizeViews = 1;
    appState->peqChannel = 0;
    appState->geqChannel = 0;
    appState->gainEditChannel = 0;
    appState->delayEditChannel = 0;
    appState->geqEditChannel = 0;
    appState->peqEditChannel = 0;
    appState->limitEditChannel = 0;
}

QPushButton *MainWindow::viewButton(int index) const
{
    QPushButton *const buttons[] = {ui->pushButton,   ui->pushButton_2, ui->pushButton_3, ui->pushButton_4,
                                    ui->pushButton_5, ui->pushButton_6, ui->pushButton_7};
    return index >= 0 && index < 7 ? buttons[index] : nullptr;
}

void MainWindow::setViewButtonsEnabled(bool enabled)
{
    for (int i = 0; i < 7; ++i)
        viewButton(i)->setEnabled(enabled);
}

void MainWindow::setButtonView(int index)
{
    // While no processor is shown no view opens: the button of the view in front stays checked.
    if (ui->mdiArea->isHidden())
        index = viewIndexOf(frontView());
    if (QPushButton *button = viewButton(index))
        button->setChecked(true);
}

void MainWindow::checkFrontViewButton()
{
    const int front = viewIndexOf(frontView());
    if (front >= 0)
        setButtonView(front);
}

void MainWindow::Time_set()
{
    m_startTimer->stop();
    emit readconnectsetting();
}

// --- view buttons ---

void MainWindow::on_pushButton_clicked()
{
    ensureViewsBuilt();
    formMainView->updatemetubtn();
    emit updatemainlock();
    showMainView();
}

void MainWindow::on_pushButton_2_clicked()
{
    ensureViewsBuilt();
    formGain->updateMuteButtons();
    emit updategainlock();
    showGainView();
}

void MainWindow::on_pushButton_3_clicked()
{
    ensureViewsBuilt();
    emit updatedelaylock();
    showDelayView();
}

void MainWindow::on_pushButton_4_clicked()
{
    ensureViewsBuilt();
    emit updategeqlock();
    showGeqView();
}

void MainWindow::on_pushButton_5_clicked()
{
    ensureViewsBuilt();
    emit updatelimitlock();
    showLimitView();
}

void MainWindow::on_pushButton_6_clicked()
{
    ensureViewsBuilt();
    formEq->updateLevelControls();
    emit updatepeqlock();
    showPeqView();
}

void MainWindow::on_pushButton_7_clicked()
{
    ensureViewsBuilt();
    // The click has checked Setting already. While no processor is shown the check goes back to
    // the view in front before the box below waits for the user.
    setButtonView(int(View::Set));
    if (appState->curDevice->connected) {
        showSetView();
        emit refprogram();
    } else {
        MessageBoxes::critical(this, QStringLiteral("Refresh Program Failed"),
                               QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
        showSetView();
    }
}

// --- device list ---

void MainWindow::addDeviceByHand(quint8 modelCode)
{
    if (DeviceBusy::isBusy())
        return;
    const int slot = m_slots.addByHand(modelCode);
    if (slot < 0)
        return;
    // Select the slot just added.
    emit updateguibtns(slot + 1);
}

void MainWindow::addnewbtns() { addDeviceByHand(0x48); }
void MainWindow::addnewbtnskr6() { addDeviceByHand(0x26); }
void MainWindow::addnewbtnskr4() { addDeviceByHand(0x24); }

void MainWindow::addautofind(quint8 modelCode, quint8 deviceId)
{
    if (m_slots.addFound(modelCode, deviceId) >= 0)
        emit updateguibtns(redrawOnly);
}

void MainWindow::findcomok(quint8 modelCode, quint8 deviceId)
{
    addautofind(modelCode, deviceId);
}

void MainWindow::DeleteSelect()
{
    if (DeviceBusy::isBusy())
        return;
    if (!m_slots.remove(appState->selectedSlot))
        return;
    afterSlotsRemoved();
}

void MainWindow::ClearAllDevice()
{
    if (DeviceBusy::isBusy())
        return;
    m_slots.clearOffline();
    setViewButtonsEnabled(false);
    afterSlotsRemoved();
}

void MainWindow::afterSlotsRemoved()
{
    // The views close over whatever they showed. The overview is put in front first, while the
    // area can still raise it, so the checked button names it and the next device shown starts
    // there rather than in an editor of the device just removed.
    if (formMainView)
        showMainView();
    ui->mdiArea->hide();
    // No processor left: as at start.
    if (m_slots.firstFreeSlot() == 0)
        setViewButtonsEnabled(false);
    emit updateguibtns(redrawOnly);
}

// --- search, connect, load ---

void MainWindow::finddevice()
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;
    m_link->finddevice();
}

void MainWindow::startgui()
{
    // A refresh asked for while one runs (from inside an editor's wait) follows it, and a device
    // chosen meanwhile is selected only then: the views never end on a mix of two devices.
    m_refreshAgain = true;
    if (m_refreshing)
        return;
    m_refreshing = true;
    ui->formchtool->holdSelection(true);
    while (m_refreshAgain) {
        m_refreshAgain = false;
        refreshViews();
    }
    m_refreshing = false;
    ui->formchtool->holdSelection(false);
}

void MainWindow::refreshViews()
{
    ensureViewsBuilt();
    ui->mdiArea->show();
    // The overview is the view in front when the document area first shows.
    hostNow(appState->mainSubWindow);
    setViewButtonsEnabled(true);
    checkFrontViewButton();

    SuppressSend gain(appState->suppressGainSend);
    SuppressSend delay(appState->suppressDelaySend);
    SuppressSend geq(appState->suppressGeqSend);
    SuppressSend peq(appState->suppressPeqSend);
    SuppressSend limit(appState->suppressLimitSend);

    DeviceRecord *record = findDeviceRecord(appState->modelCode, appState->deviceId);
    appState->curDevice = record ? record : m_placeholder.get();
    // The editor in front stays for the device chosen unless its lock forbids it.
    applyLockToFrontView();
    updateLinkStatus();
    emit updatesetview();

    appState->inputsLinked = appState->curDevice->inputsLinked() ? 1 : 0;
    appState->outputsLinked = appState->curDevice->outputsLinked() ? 1 : 0;

    const int model = modelIndex(appState->modelCode);
    if (model < 0)
        return;
    emit updatemainview(model);
    emit updategainview(model);
    emit updatedelayview(model);
    emit updategeqview(model);
    emit updatepeqview(model);
    emit updatelimitview(model);
}

void MainWindow::connectdevice()
{
    connectSelected(true);
}

void MainWindow::connectFromSetView()
{
    connectSelected(false);
}

void MainWindow::connectSelected(bool overviewAfterConnect)
{
    if (!connectOrDisconnect(overviewAfterConnect))
        return;
    // The list of a new connection is read before the settings view's program keys act, also
    // where the user brought the view forward while the load ran: its own refresh then found the
    // device busy.
    if (appState->curDevice->connected && frontView() == appState->setSubWindow)
        formSetView->on_btn_ref1_clicked();
}

bool MainWindow::connectOrDisconnect(bool overviewAfterConnect)
{
    if (appState->deviceId == 0 || DeviceBusy::isBusy())
        return false;
    DeviceBusy::Hold hold;
    emit updatebuttonEn(0);

    const int slot = appState->selectedSlot;
    const auto current = recordWhileCurrent(appState->modelCode, appState->deviceId);
    DeviceRecord *record = current();
    if (!record) {
        emit updatebuttonEn(1);
        return false;
    }

    if (record->connected) {
        record->programListLoaded = 0;
        sendDisconnect();
        appState->slotOnline[slot] = 0;
        emit updateguibtns(redrawOnly);
        emit updatebuttonEn(1);
        return false;
    }

    if (m_slots.firstFreeSlot() == 0) {
        emit updatebuttonEn(1);
        return false;
    }

    record->connectAck = 0;
    {
        // Once this wait gives up, a late answer no longer counts as a connect.
        ReplyWindow answer;
        answer.expect(CMD_CONNECT);
        sendConnect();
        for (int step = 0; step < connectAnswerMs / connectPollMs; ++step) {
            waitMs(connectPollMs);
            record = current();
            if (!record || record->connectAck)
                break;
        }
    }
    if (!record || !record->connectAck) {
        sendDisconnect();
        appState->slotOnline[slot] = 0;
        emit updateguibtns(redrawOnly);
        emit updatebuttonEn(1);
        return false;
    }

    waitMs(50);
    if (overviewAfterConnect)
        showMainView();
    loadOnlineData(current);

    // The link may have gone during the load.
    record = current();
    appState->slotOnline[slot] = record && record->connected ? 1 : 0;
    emit updateguibtns(redrawOnly);
    emit updatebuttonEn(1);
    return true;
}

void MainWindow::loadOnlineData(const std::function<DeviceRecord *()> &current)
{
    BusyCursor cursor;
    ui->comshow->setText(QStringLiteral("Load Data..."));
    DeviceRecord *record = current();
    if (!record)
        return;
    // A failed load must leave the record as it was, live image included.
    const ProgramImage before = record->liveImage;
    // Closed during the load, the link leaves settings the next link has not read.
    const int link = appState->linkNumber;

    const bool complete = readLiveBlocks(current);
    record = current();
    if (record && complete) {
        record->takeLiveImage(link);
        waitMs(50);
        startgui();
        if ((record = current()))
            record->dataSource = QStringLiteral("Online Data");
        return;
    }
    if (record)
        record->liveImage = before;
    // A load cut short by a lost link leaves the status and the word to the link.
    if (record && !record->connected)
        return;
    updateLinkStatus();
    cursor.restore();
    // Settings never read, read over a link since closed, or replaced on the processor since, are
    // not this processor's: unread, they may not pass for its own, so the connection is not kept.
    reportOperationFailure(this, record, QStringLiteral("Load Data Failed"), QStringLiteral("Please Try Again"),
                           [this] { showConnectionEnded(); });
}

void MainWindow::emitLockSignals()
{
    emit updatemainlock();
    emit updategainlock();
    emit updatedelaylock();
    emit updategeqlock();
    emit updatelimitlock();
    emit updatepeqlock();
}

void MainWindow::connectok(const QString &text)
{
    DeviceRecord *record = appState->curDevice;
    const int slot = appState->selectedSlot;
    const ConnectReply reply = ConnectReply::parse(text);

    if (!reply.accepted) {
        record->dropConnection();
        showConnectionEnded();
        showMainView();
        return;
    }

    record->connected = 1;
    record->lockState = reply.lockState;
    record->projectLocked = reply.projectLocked;
    record->restartCount = reply.restartCount;
    record->currentProgram = reply.currentProgram;
    record->connectAck = 1;
    updateLinkStatus();
    addautofind(appState->modelCode, appState->deviceId);
    emit updatesetview();
    emitLockSignals();
    appState->slotOnline[slot] = 1;
    emit updateguibtns(redrawOnly);
    // In these lock states the editors do not open: the overview comes forward over any view.
    if (record->editorsLocked())
        showMainView();
}

void MainWindow::showConnectionEnded()
{
    appState->slotOnline[appState->selectedSlot] = 0;
    updateLinkStatus();
    emit updateguibtns(redrawOnly);
    emit updatesetview();
    emitLockSignals();
}

// --- replies into the current record ---

void MainWindow::readprogramname(const QString &text) { appState->curDevice->parseProgramNameReply(text); }
void MainWindow::loadcurprogramdata(const QString &text) { appState->curDevice->parseBlockReply(text); }
void MainWindow::writeok(const QString &text) { appState->curDevice->markBlockWritten(text); }

void MainWindow::muterevok(const QString &text)
{
    appState->curDevice->parseMuteReply(text);
    emit updatemutes();
}

void MainWindow::loadcurprogramisready() { appState->curDevice->readyAck = 1; }
void MainWindow::loadcopy() { appState->curDevice->copyAck = 1; }
void MainWindow::loadname() { appState->curDevice->nameAck = 1; }
void MainWindow::loadcurprogram1to25isokflag() { appState->curDevice->readAck = 1; }
void MainWindow::loadwritecurprogram1to25isokflag() { appState->curDevice->writeAck = 1; }
void MainWindow::lockreturn(bool accepted) { appState->curDevice->lockResult = accepted ? 1 : 0; }
void MainWindow::logreturn() { ++appState->logoAckCount; }

// --- status, help, about ---

void MainWindow::updateLinkStatus()
{
    ui->formtoolbutton->updateConnectButton();
    if (appState->curDevice->connected) {
        ui->comshow->setText(QStringLiteral("Online..."));
        ui->btnonlinetype->setStyleSheet(QStringLiteral("background-image:url(:/buttons/skin/aonline.png);"));
    } else {
        ui->comshow->setText(QStringLiteral("Disconnect"));
        ui->btnonlinetype->setStyleSheet(QStringLiteral("background-image:url(:/buttons/skin/aoutline.png);"));
    }
    if (formGain)
        formGain->updateMeterTimer();
    update();
}

void MainWindow::sethelp()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Help.html"));
    // A desktop with nothing set to open HTML files refuses quietly: the user learns where the file is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        MessageBoxes::warning(this, QStringLiteral("Help"),
                              QStringLiteral("Cannot open the help file %1").arg(QDir::toNativeSeparators(path)),
                              QStringLiteral("No program on this desktop opens it. Open it in a web browser."));
}

DialogAbout *MainWindow::aboutDialog()
{
    if (!dialogAbout)
        dialogAbout = new DialogAbout(this);
    return dialogAbout;
}

void MainWindow::setabout()
{
    aboutDialog()->exec();
}
