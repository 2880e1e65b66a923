/*
 * Shows the record's lock state, then runs one LockRequest, unlock or lock, with the typed
 * password and a device lock command. The dialog closes only when the run reports success. Unlock
 * sends code 0; lock sends 0x81 plus the index of the checked type.
 */
#include "DialogDeviceLock.h"

#include "ui_DialogDeviceLock.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "LockRequest.h"
#include "ProgramTransfer.h"

namespace {

constexpr int firstLockCode = 0x81; // lock types 1..4 go out as 0x81..0x84

// Unlock shows no busy cursor.
const LockRequest unlockRequest{QString(), QString(), LockRequest::Cursor::None, 16,
                                QStringLiteral("Set Unlock Ok"),
                                QStringLiteral("This Device Is UnLocked \n You Can Set New Password"),
                                QStringLiteral("Set Unlock Failed")};

// Lock shows the busy cursor before sending.
const LockRequest lockRequest{QStringLiteral("Lock"), QStringLiteral("Do you Set Lock?"),
                              LockRequest::Cursor::BeforeSending, 56, QStringLiteral("Set Lock OK"),
                              QStringLiteral("This Device Is Locked\nPlease Remember This Password"),
                              QStringLiteral("Set Lock Failed")};

} // namespace

DialogDeviceLock::DialogDeviceLock(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogDeviceLock)
{
    ui->setupUi(this);
}

DialogDeviceLock::~DialogDeviceLock()
{
    delete ui;
}

void DialogDeviceLock::runFor(QWidget *opener)
{
    DialogDeviceLock dialog(opener);
    dialog.showLockState();
    dialog.exec();
    dialog.close();
}

QList<QRadioButton *> DialogDeviceLock::lockTypeButtons() const
{
    return {ui->rbcopya, ui->rbcopyb, ui->rbcopyc, ui->rbcopyd};
}

void DialogDeviceLock::showLockState()
{
    const int state = currentRecord().lockState;
    // Only states 1 to 4 count as locked; any other value, 0 included, offers Lock.
    const bool locked = state >= 1 && state <= 4;
    ui->pushButton->setVisible(locked);
    ui->pushButton_2->setVisible(!locked);
    // E.g. state 3 checks the third type button.
    if (locked)
        lockTypeButtons().at(state - 1)->setChecked(true);
}

void DialogDeviceLock::on_pushButton_3_clicked()
{
    close();
}

void DialogDeviceLock::on_pushButton_clicked()
{
    // Unlock sends lock code 0 with the typed password; the dialog stays open when the run fails.
    if (unlockRequest.run(this, ui->Editname, CMD_DEVICE_LOCK,
                          [](const QString &password) { sendDeviceLock(0, password); }))
        close();
}

void DialogDeviceLock::on_pushButton_2_clicked()
{
    const QList<QRadioButton *> types = lockTypeButtons();
    // Type 1 (0x81) when no button is checked; with the third checked, the code becomes 0x83.
    int lockCode = firstLockCode;
    for (int i = 0; i < types.size(); ++i) {
        if (types[i]->isChecked())
            lockCode = firstLockCode + i;
    }
    if (lockRequest.run(this, ui->Editname, CMD_DEVICE_LOCK,
                        [lockCode](const QString &password) { sendDeviceLock(lockCode, password); }))
        close();
}
