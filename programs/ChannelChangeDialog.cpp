#include "ChannelChangeDialog.h"

#include "DeviceBusy.h"
#include "MessageBoxes.h"
#include "OperationProgress.h"
#include "WaitMs.h"

ChannelChangeDialog::ChannelChangeDialog(QWidget *parent, const QString &title)
    : QDialog(parent)
    , m_title(title)
{
    prepareProgressDialog(m_progress);
}

void ChannelChangeDialog::applyChange(quint8 request, const Pacing &pacing, const std::function<void()> &send)
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;
    {
        OperationProgress shown(m_progress, m_title, m_title, pacing.firstValue, OperationProgress::ShowBusyCursor);
        const bool acknowledged = m_transfer.waitForAck(
            request, &DeviceRecord::copyAck, send, pacing.acknowledgement,
            [&shown, &pacing](int attempt) { shown.setValue(pacing.firstValue + pacing.valueStep * attempt); });
        if (!acknowledged) {
            shown.finish();
            MessageBoxes::critical(this, QStringLiteral("Copy Data Failed"), QStringLiteral("please try again"));
            return;
        }
        waitMs(50);
    }
    copywait();
}

void ChannelChangeDialog::copywait()
{
    DeviceBusy::Hold hold;
    OperationProgress shown(m_progress, m_title, m_title, 0, OperationProgress::ShowBusyCursor);
    if (!m_transfer.loadLiveData(shown)) {
        shown.finish();
        MessageBoxes::critical(this, QStringLiteral("Load Data Failed"), QStringLiteral("Please Try Again"));
        return;
    }
    shown.finish();
    emit updataallviews();
}
