/*
 * Shows the project lock state and the stored restart count. On Lock or UnLock it checks the typed
 * count, then runs the matching LockRequest with a project lock command carrying the mode, the
 * password and the count. The dialog closes only when the run reports success.
 */
#include "DialogProjectLock.h"

#include "ui_DialogProjectLock.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "LockRequest.h"
#include "MessageBoxes.h"
#include "ProgramTransfer.h"
#include "WholeNumberValidator.h"

namespace {

constexpr int maxRestartCount = 32767; // the processor keeps the count in 15 bits

// Unlock shows no busy cursor.
const LockRequest unlockRequest{QString(), QString(), LockRequest::Cursor::None, 16,
                                QStringLiteral("Set Project Unlock OK"),
                                QStringLiteral("Project Is UnLocked \nYou Can Set New Password"),
                                QStringLiteral("Set Project Unlock Failed")};

// Lock shows the busy cursor after sending.
const LockRequest lockRequest{QStringLiteral("Project Lock"), QStringLiteral("Do you Set Project Lock?"),
                              LockRequest::Cursor::AfterSending, 36, QStringLiteral("Set Project Lock OK"),
                              QStringLiteral("Project Is Locked\nPlease Remember This Password"),
                              QStringLiteral("Set Project Lock Failed")};

} // namespace

DialogProjectLock::DialogProjectLock(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogProjectLock)
{
    ui->setupUi(this);
    // The validator has the line edit as its Qt parent, so it is deleted together with the edit.
    ui->Editsetid->setValidator(new WholeNumberValidator(ui->Editsetid));
}

DialogProjectLock::~DialogProjectLock()
{
    delete ui;
}

void DialogProjectLock::runFor(QWidget *opener)
{
    DialogProjectLock dialog(opener);
    dialog.showLockState();
    dialog.exec();
    dialog.close();
}

void DialogProjectLock::showLockState()
{
    const DeviceRecord &record = currentRecord();
    // Only the value 1 counts as locked.
    const bool locked = record.projectLocked == 1;
    ui->pushButton->setVisible(locked);
    ui->pushButton_2->setVisible(!locked);
    // Shows the stored count, so an unchanged field sends it again.
    ui->Editsetid->setText(QString::number(record.restartCount));
}

std::optional<int> DialogProjectLock::restartCount() const
{
    // Judged as typed: text that is not a whole number (a lone sign, digits of another script), like
    // a number the processor cannot keep, goes nowhere.
    bool ok = false;
    // Base 10 after trimming: " 42 " gives 42; "40000" is refused as above 32767, and "-1" as
    // negative.
    const int count = ui->Editsetid->text().trimmed().toInt(&ok);
    if (!ok || count < 0 || count > maxRestartCount)
        return std::nullopt;
    return count;
}

void DialogProjectLock::request(const LockRequest &lockOrUnlock, int mode)
{
    const std::optional<int> count = restartCount();
    if (!count) {
        MessageBoxes::critical(this, QStringLiteral("Restart Times Error"),
                               QStringLiteral("Restart Times must be 0 to %1\nPlease Input Again").arg(maxRestartCount));
        return;
    }
    if (lockOrUnlock.run(this, ui->Editname, CMD_PROJECT_LOCK,
                         [mode, count](const QString &password) { sendProjectLock(mode, password, *count); }))
        close();
}

void DialogProjectLock::on_pushButton_clicked()
{
    // Unlock is mode 0 and lock is mode 1, each sent with the typed count.
    request(unlockRequest, 0);
}

void DialogProjectLock::on_pushButton_3_clicked()
{
    close();
}

void DialogProjectLock::on_pushButton_2_clicked()
{
    request(lockRequest, 1);
}
