/*
 * Runs the main window's tool bar, where the buttons show pictures only and their tooltips carry
 * the text. Clicks on the view buttons emit signals for the main window and show a view. Link,
 * copy and lock dialogs open only when the current device allows it. The connect, link, copy and
 * lock buttons follow DeviceBusy's busy state, so none can start a device operation while another
 * is waiting. The COM dialog is created on first use and reused after that.
 */
#include "FormToolButton.h"
#include "ui_FormToolButton.h"

#include "AppState.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "DialogCom.h"
#include "DialogCopy.h"
#include "DialogDeviceLock.h"
#include "DialogLink.h"
#include "MessageBoxes.h"
#include "Views.h"

namespace {

const DeviceRecord *currentRecord()
{
    // Null before the app state exists, so callers treat that case as having no device.
    return appState ? appState->curDevice : nullptr;
}

bool deviceConnected()
{
    const DeviceRecord *record = currentRecord();
    return record && record->connected;
}

bool deviceUnlocked()
{
    const DeviceRecord *record = currentRecord();
    // Only a lockState of exactly 0 counts as unlocked, and a missing record counts as locked.
    return record && record->lockState == 0;
}

} // namespace

FormToolButton::FormToolButton(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormToolButton)
{
    ui->setupUi(this);
    const struct
    {
        QPushButton *button;
        const char *toolTip;
    } tips[] = {
        {ui->btnHelp, "Set Connect Type"}, {ui->btnOpen, "Main View"},   {ui->btnSet, "Setting View"},
        {ui->btnSave, "Set Copy"},         {ui->btnLock, "Set Lock Info"}, {ui->btnDownload, "Set Link"},
        {ui->btnExcel, "Connect Device"},
    };
    // Only the pictures show.
    for (const auto &tip : tips)
        tip.button->setText(QString());
    for (const auto &tip : tips)
        tip.button->setToolTip(QString::fromLatin1(tip.toolTip));

    connect(DeviceBusy::instance(), &DeviceBusy::busyChanged, this,
            [this](bool busy) { setDeviceButtonsEnabled(!busy); });
    // busyChanged reports only later changes, so the buttons are set to match the busy state as it
    // is now.
    setDeviceButtonsEnabled(!DeviceBusy::isBusy());
}

FormToolButton::~FormToolButton() = default;

// While one device operation waits for the processor no other may start.
void FormToolButton::setDeviceButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {ui->btnExcel, ui->btnDownload, ui->btnSave, ui->btnLock})
        button->setEnabled(enabled);
}

void FormToolButton::updateConnectButton()
{
    // With no current record the button shows the connect picture.
    if (deviceConnected()) {
        ui->btnExcel->setStyleSheet(QStringLiteral("background-image:url(:/buttons/skin/excel2.png);"));
        ui->btnExcel->setToolTip(QStringLiteral("Disonnect Device"));
    } else {
        ui->btnExcel->setStyleSheet(QStringLiteral("background-image:url(:/buttons/skin/excel1.png);"));
        ui->btnExcel->setToolTip(QStringLiteral("Connect  Device"));
    }
    update();
}

void FormToolButton::on_btnExcel_clicked()
{
    // The slot is public and can be called while the button is disabled, so the busy state is
    // checked again here.
    if (DeviceBusy::isBusy())
        return;
    emit connectcom();
}

void FormToolButton::on_btnOpen_clicked()
{
    emit sChangeButtonview(0);
    showMainView();
}

void FormToolButton::on_btnSet_clicked()
{
    emit sChangeButtonview(6);
    // The settings view is shown in every case, even when the refresh is skipped because a device
    // operation is still waiting.
    if (deviceConnected()) {
        if (!DeviceBusy::isBusy())
            emit refprogram();
    } else {
        MessageBoxes::critical(this, QStringLiteral("Refresh Program Failed"),
                               QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
    }
    showSetView();
}

void FormToolButton::on_btnDownload_clicked()
{
    // Link and copy each need an idle, connected and unlocked device.
    if (DeviceBusy::isBusy() || !deviceConnected() || !deviceUnlocked())
        return;
    DialogLink::runFor(this);
}

void FormToolButton::on_btnSave_clicked()
{
    if (DeviceBusy::isBusy() || !deviceConnected() || !deviceUnlocked())
        return;
    DialogCopy::runFor(this);
}

void FormToolButton::on_btnLock_clicked()
{
    // A locked device may open it too: it is where the lock is lifted.
    if (DeviceBusy::isBusy() || !deviceConnected())
        return;
    DialogDeviceLock::runFor(this);
}

void FormToolButton::on_btnHelp_clicked()
{
    // Built the first time it is asked for: most sessions never open it.
    if (!dialogCom)
        dialogCom = new DialogCom(window());
    // The title is set again each time the dialog opens, so the first use and later uses look the
    // same.
    dialogCom->setWindowTitle(QStringLiteral("COM INFO"));
    // Opening, the dialog selects the current port itself.
    dialogCom->exec();
}
