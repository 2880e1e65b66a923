/*
 * Encodes the typed lock password as hex and runs one lock or unlock exchange with the processor.
 * run refuses while the device is busy, then checks the password and the confirmation, and holds
 * the device busy until it returns. It clears the record's ready and result flags, sends within a
 * reply window and polls the ready flag. The result flag read afterwards decides whether a connect
 * follows and which box is shown.
 */
#include "LockRequest.h"

#include "BusyCursor.h"
#include "Commands.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "HexText.h"
#include "MessageBoxes.h"
#include "ProgramTransfer.h"
#include "ReplyWindow.h"
#include "WaitMs.h"
#include "Wipe.h"

#include <QLineEdit>

#include <optional>

namespace {

constexpr int passwordLength = 8;
constexpr unsigned pollMs = 100;

} // namespace

QString lockPasswordHex(const QString &typed)
{
    QString password = typed.trimmed();
    if (password.isEmpty())
        return QString();
    // With truncation on, "abc" becomes "abc" plus five blanks, and a ten-character password keeps
    // only its first eight characters.
    password = password.leftJustified(passwordLength, QLatin1Char(' '), true);
    QByteArray bytes = password.toLatin1();
    QString hex = bytesToHexString(bytes);
    // The plain copies are wiped before returning, so only the hex form leaves this function.
    wipe(password);
    wipe(bytes);
    return hex;
}

bool LockRequest::run(QWidget *parent, QLineEdit *passwordEdit, quint8 request,
                      const std::function<void(const QString &passwordHex)> &send) const
{
    // The check comes before the field is read, so a busy device leaves the typed text in place.
    if (DeviceBusy::isBusy())
        return false;
    QString passwordHex = lockPasswordHex(passwordEdit->text());
    if (passwordHex.isEmpty()) {
        MessageBoxes::critical(parent, QStringLiteral("Password is empty"), QStringLiteral("Please input password"));
        return false;
    }
    // A cancelled confirmation wipes the hex but leaves the field's text as typed.
    if (!confirmTitle.isEmpty() && !MessageBoxes::confirm(parent, confirmTitle, confirmText)) {
        wipe(passwordHex);
        return false;
    }

    DeviceBusy::Hold hold;
    std::optional<BusyCursor> busyCursor;
    if (cursor == Cursor::BeforeSending)
        busyCursor.emplace();
    DeviceRecord &record = currentRecord();
    // Both flags are cleared before sending, so a value left by an earlier request cannot pass for
    // this answer.
    record.readyAck = 0;
    record.lockResult = 0;
    {
        // The window is scoped to this block, so the request is expected only while sending and
        // polling.
        ReplyWindow answer;
        answer.expect(request);
        send(passwordHex);
        wipe(passwordHex);
        passwordEdit->clear();
        if (cursor == Cursor::AfterSending)
            busyCursor.emplace();

        // Allows at most `waits` polls; for example, 30 waits give about 3 s. The loop stops at
        // the first ready flag, and lockResult is read only after it ends.
        for (int n = 1; n <= waits; ++n) {
            waitMs(pollMs);
            if (currentRecord().readyAck)
                break;
        }
    }
    // The busy cursor is restored before any box appears, but the Hold lasts until return.
    busyCursor.reset();

    const DeviceRecord &answered = currentRecord();
    const bool accepted = answered.lockResult != 0;
    // A refused request that was answered sends no connect.
    if (accepted || !answered.readyAck)
        sendConnectUnwaited();
    if (accepted)
        MessageBoxes::information(parent, acceptedTitle, acceptedText);
    else
        MessageBoxes::information(parent, refusedTitle, QStringLiteral("Please Try Again"));
    return accepted;
}
