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
    // The change failed and ended the current record's connection, its settings in doubt: the
    // window shows it ended before the failure box comes.
    void connectionEnded();

public slots:
    // The 26 live blocks into the record, unpacked; a block that never came stops it with
    // "Load Data Failed", and nothing is unpacked.
    void copywait();

protected:
    // Sends until the processor acknowledges `request`, holding the device busy, then reads back
    // under the same progress; "Copy Data Failed" when the processor never acknowledged. Either
    // failure ends the connection: the processor may have made the change. Sends nothing, with
    // "Please Connect First", while the record is not connected.
    void applyChange(quint8 request, const std::function<void()> &send);

    // One modal run for the current device from `opener`, whose updataallviews() relays the reload
    // and connectionEnded() the end of a connection.
    template <class Dialog, class Opener>
    static void runFor(Opener *opener, void (Dialog::*showModel)(unsigned char))
    {
        Dialog dialog(opener);
        connect(&dialog, &Dialog::updataallviews, opener, &Opener::updataallviews);
        connect(&dialog, &Dialog::connectionEnded, opener, &Opener::connectionEnded);
        (dialog.*showModel)(appState->curDevice->modelCode);
        dialog.exec();
        dialog.close();
    }

private:
    void readBack(OperationProgress &shown);
    // A failed change's box, the connection ended first where the settings are in doubt.
    void reportFailure(const QString &title, const QString &text);

    QString m_title;
    Pacing m_pacing;
    QProgressDialog m_progress;
    ReplyWait m_wait;
    ProgramTransfer m_transfer{m_wait, m_progress};
};
