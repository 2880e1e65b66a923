#pragma once

#include "ProgramTransfer.h"
#include "ReplyWait.h"

#include <QProgressDialog>
#include <QString>

#include <functional>

class QWidget;

// A change the processor makes to its own settings, a channel link or a channel copy: the request
// is repeated until the processor acknowledges it, then the live settings are read back, so the
// record and every view show what the processor did rather than a local guess. The caller holds
// DeviceBusy for the whole run.
class ChannelChange
{
public:
    struct Pacing
    {
        ReplyWait::Timing acknowledgement;
        int firstValue; // progress before the first try
        int valueStep;  // progress added by each try
    };

    ChannelChange(QWidget *dialog, const QString &title);

    // Sends until acknowledged; false after the last try, having shown "Copy Data Failed".
    bool sendAcknowledged(const Pacing &pacing, const std::function<void()> &send);
    // The 26 live blocks into the record, unpacked; false after a block that never came, having
    // shown "Load Data Failed". Nothing is unpacked then.
    bool readLiveSettings();

private:
    QWidget *m_dialog;
    QString m_title;
    QProgressDialog m_progress;
    ReplyWait m_wait;
    ProgramTransfer m_transfer{m_wait, m_progress};
};
