#pragma once

#include "AppState.h"
#include "DeviceRecord.h"
#include "ProgramTransfer.h"
#include "ReplyWait.h"

#include <QDialog>
#include <QProgressDialog>
#include <QString>

#include <functional>

class OperationProgress;

// The common ground of the channel link and channel copy dialogs: a change the processor makes
// to its own settings. The request is repeated until the processor acknowledges it, then the live
// settings are read back, so the record and every view show what the processor did rather than a
// local guess.
class ChannelChangeDialog : public QDialog
{
    Q_OBJECT

public:
    struct Pacing
    {
        ReplyWait::Timing acknowledgement;
        int startValue; // progress as the request first goes out
        int firstValue; // each try of the request leaves firstValue + valueStep * try
        int valueStep;
        LiveReadPacing reread;
    };

    ChannelChangeDialog(QWidget *parent, const QString &title, const Pacing &pacing);

signals:
    // Emitted once the record holds the processor's new settings.
    void updataallviews();

public slots:
    // The 26 live blocks into the record, unpacked; a block that never came stops it with
    // "Load Data Failed", and nothing is unpacked.
    void copywait();

protected:
    // Sends until the processor acknowledges `request`, holding the device busy, then reads back
    // under the same progress; "Copy Data Failed" when the processor never acknowledged.
    void applyChange(quint8 request, const std::function<void()> &send);

    // One modal run for the current device from `opener`, whose updataallviews() relays the reload.
    template <class Dialog, class Opener>
    static void runFor(Opener *opener, void (Dialog::*showModel)(unsigned char))
    {
        Dialog dialog(opener);
        connect(&dialog, &Dialog::updataallviews, opener, &Opener::updataallviews);
        (dialog.*showModel)(appState->curDevice->modelCode);
        dialog.exec();
        dialog.close();
    }

private:
    void readBack(OperationProgress &shown);

    QString m_title;
    Pacing m_pacing;
    QProgressDialog m_progress;
    ReplyWait m_wait;
    ProgramTransfer m_transfer{m_wait, m_progress};
};
