/*
 * Runs a change the processor makes to its own settings, under a device busy hold and one progress
 * dialog. The request is resent until acknowledged, then after a short pause the live blocks are
 * reread and every view is told to reload. copywait() does only the reread, with the bar starting
 * at zero. Each failure closes the progress first and reports through reportOperationFailure,
 * which is handed the connectionEnded emitter.
 */
#include "ChannelChangeDialog.h"

#include "DeviceBusy.h"
#include "MessageBoxes.h"
#include "OperationFailure.h"
#include "OperationProgress.h"
#include "WaitMs.h"

ChannelChangeDialog::ChannelChangeDialog(QWidget *parent, const QString &title, const Pacing &pacing)
    : QDialog(parent)
    , m_title(title)
    , m_pacing(pacing)
{
    prepareProgressDialog(m_progress);
}

void ChannelChangeDialog::applyChange(quint8 request, const std::function<void()> &send)
{
    // Another operation holds the device: return without any message.
    if (DeviceBusy::isBusy())
        return;
    // Left open after its connection ended, the dialog has no processor to ask: trying cannot help.
    if (!currentRecord().connected) {
        MessageBoxes::critical(this, QStringLiteral("Can't Copy Data"), QStringLiteral("Please Connect First"));
        return;
    }
    // Held until return, so the device stays busy across both the send and the read-back.
    DeviceBusy::Hold hold;
    OperationProgress shown(m_progress, m_title, m_title, m_pacing.startValue, OperationProgress::ShowBusyCursor);
    const bool acknowledged =
        m_transfer.waitForAck(request, &DeviceRecord::copyAck, send, m_pacing.acknowledgement,
                              [this, &shown](int attempt) {
                                  shown.setValue(m_pacing.firstValue + m_pacing.valueStep * attempt);
                              });
    if (!acknowledged) {
        shown.finish();
        reportFailure(QStringLiteral("Copy Data Failed"), QStringLiteral("please try again"));
        return;
    }
    waitMs(50);
    readBack(shown);
}

void ChannelChangeDialog::copywait()
{
    DeviceBusy::Hold hold;
    OperationProgress shown(m_progress, m_title, m_title, 0, OperationProgress::ShowBusyCursor);
    readBack(shown);
}

void ChannelChangeDialog::readBack(OperationProgress &shown)
{
    if (!m_transfer.loadLiveData(shown, m_pacing.reread)) {
        shown.finish();
        reportFailure(QStringLiteral("Load Data Failed"), QStringLiteral("Please Try Again"));
        return;
    }
    shown.finish();
    emit updataallviews();
}

void ChannelChangeDialog::reportFailure(const QString &title, const QString &text)
{
    reportOperationFailure(this, &currentRecord(), title, text, [this] { emit connectionEnded(); });
}
