#include "DialogProjectLock.h"

#include "ui_DialogProjectLock.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "LockRequest.h"
#include "ProgramTransfer.h"
#include "TypedNumberValidator.h"

namespace {

// The processor keeps the count in 15 bits.
const TypedRange restartCounts{0, 32767, 0};

const LockRequest unlockRequest{QString(), QString(), LockRequest::Cursor::None, 16,
                                QStringLiteral("Set Project Unlock OK"),
                                QStringLiteral("Project Is UnLocked \nYou Can Set New Password"),
                                QStringLiteral("Set Project Unlock Failed")};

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
    ui->Editsetid->setValidator(new TypedNumberValidator(restartCounts, ui->Editsetid));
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
    const bool locked = record.projectLocked == 1;
    ui->pushButton->setVisible(locked);
    ui->pushButton_2->setVisible(!locked);
    ui->Editsetid->setText(QString::number(record.restartCount));
}

int DialogProjectLock::restartCount() const
{
    // A count out of range goes out as the nearest end of it, as the edit shows it once its
    // editing finishes; text that is not a number goes out as 0.
    return int(restartCounts.valueOf(ui->Editsetid->text(), ui->Editsetid->locale()).value_or(0));
}

void DialogProjectLock::request(const LockRequest &lockOrUnlock, int mode)
{
    const int count = restartCount();
    if (lockOrUnlock.run(this, ui->Editname, CMD_PROJECT_LOCK,
                         [mode, count](const QString &password) { sendProjectLock(mode, password, count); }))
        close();
}

void DialogProjectLock::on_pushButton_clicked()
{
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
