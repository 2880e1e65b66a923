#pragma once

#include "Frame.h"

#include <QObject>
#include <QString>

class FrameSender;

// The one communication controller: builds request frames and hands them to the link, cuts the
// received bytes into reply frames and turns each into a signal.
class CComCtrl : public QObject
{
    Q_OBJECT

public:
    explicit CComCtrl(QObject *parent = nullptr);
    ~CComCtrl() override;

    void setFrameSender(FrameSender *sender) { m_sender = sender; }
    FrameSender *frameSender() const { return m_sender; }

    // Payload text: LEN then the payload bytes, as hex text.
    void sendFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText);
    void sendFrameWhole(quint8 model, quint8 id, quint8 command, const QString &payloadText);

    void dispatchReply(const QString &text);

    // Set by any search reply; cleared by the search before it sends.
    quint8 deviceFound = 0;

signals:
    void refreshcomdlg();
    void findok(quint8 modelCode, quint8 deviceId);
    void connectok(const QString &text);
    void readprogramname(const QString &text);
    void loadcurprogramdata(const QString &text);
    void loadcurprogramisready();
    void loadwritecurprogram1to25isokflag();
    void loadcopy();
    void loadname();
    void lockreturn(bool accepted);
    void loadcurprogram1to25isokflag();
    void writeok(const QString &text);
    void muterevok(const QString &text);
    void logreturn();
    void readlight(const QString &text);

public slots:
    void dataReceived(const QByteArray &bytes);

protected:
    // Drops bytes held from an earlier link so a new link starts clean.
    void resetReceiver() { m_replyCutter.clear(); }

private:
    QByteArray buildFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText) const;
    bool fromAddressedDevice(const QByteArray &frame) const;

    FrameSender *m_sender = nullptr;
    FrameCutter m_replyCutter{Frame::replySync, Frame::replyTrailer};
};

extern CComCtrl *comCtrl;
