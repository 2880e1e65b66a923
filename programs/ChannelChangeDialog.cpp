#include "ChannelChange.h"

#include "DeviceRecord.h"
#include "MessageBoxes.h"
#include "OperationProgress.h"
#include "WaitMs.h"

ChannelChange::ChannelChange(QWidget *dialog, const QString &title)
    : m_dialog(dialog)
    , m_title(title)
{
    prepareProgressDialog(m_progress);
}

bool ChannelChange::sendAcknowledged(const Pacing &pacing, const std::function<void()> &send)
{
    OperationProgress shown(m_progress, m_title, m_title, pacing.firstValue, OperationProgress::ShowBusyCursor);
    currentRecord().copyAck = 0;
    const bool acknowledged = m_wait.waitForReply(
        send, [] { return currentRecord().copyAck != 0; }, pacing.acknowledgement,
        [&shown, &pacing](int attempt) { shown.setValue(pacing.firstValue + pacing.valueStep * attempt); });
    if (!acknowledged) {
        shown.finish();
        MessageBoxes::critical(m_dialog, QStringLiteral("Copy Data Failed"), QStringLiteral("please try again"));
        return false;
    }
    waitMs(50);
    return true;
}

bool ChannelChange::readLiveSettings()
{
    OperationProgress shown(m_progress, m_title, m_title, 0, OperationProgress::ShowBusyCursor);
    if (!m_transfer.loadLiveData(shown)) {
        shown.finish();
        MessageBoxes::critical(m_dialog, QStringLiteral("Load Data Failed"), QStringLiteral("Please Try Again"));
        return false;
    }
    return true;
}
