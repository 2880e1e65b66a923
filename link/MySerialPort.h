#pragma once

#include "DeviceThread.h"
#include "FrameSender.h"

#include <QObject>
#include <QDeadlineTimer>

#include <atomic>

struct PortSettings;

// The serial port, and the send and receive paths of the link in use. The port lives on a device
// thread of its own, as the TCP link's socket does on its; each of those threads is its link's one
// long-lived worker: it writes the frames queued for it, each whole, and reads as soon as its device
// reports bytes. The link mode names the link in use: frames go to it, and only its bytes reach
// mycom_dataReceived, on the GUI thread, each chunk with the time its device thread read it. The
// link port is the controller's, which carries the traffic: closing it also drops the TCP
// connection. A probe port only tries whether a port opens.
class MySerialPort : public QObject, public FrameSender
{
    Q_OBJECT

public:
    enum Role { LinkPort, ProbePort };

    explicit MySerialPort(Role role = LinkPort, QObject *parent = nullptr);
    ~MySerialPort() override;

    // GUI thread. openPort restores the paths a previous closePort removed, whether or not the
    // port opens.
    bool openPort(const QString &name);
    void closePort();
    bool isOpen() const { return m_open.load(); }
    // The system's reason the last openPort failed; empty after one that opened.
    QString openError() const { return m_openError; }
    bool applySettings(const PortSettings &settings);

    // The send path: frames are handed to the link in use while it exists.
    void createSendThread();
    // The receive path, created stopped.
    void enableReceiving();
    // 1 started or running, 2 serial link without an open port, 3 no receive path.
    int startReceiving();
    // Removes both paths; frames handed over from then on are dropped.
    void deleteThreads();
    // Waits, at most until the deadline, until every frame handed over has been written to the
    // link in use.
    bool waitForSent(QDeadlineTimer deadline);

    bool hasSendThread() const { return m_sending; }
    bool hasReceiveThread() const { return m_receiveEnabled; }
    bool isReceiving() const { return m_receiving; }

    // GUI thread. Hands on now what the link in use has read and not yet handed on, rather than
    // when the link's notice of it comes: whoever judges the age of the bytes received then sees
    // every byte read before that moment, however far behind this thread is.
    void handOnReadBytes();

    // FrameSender, GUI thread.
    bool canSend() const override;
    void send(const QByteArray &frame) override;

signals:
    void mycom_dataReceived(const QByteArray &bytes, qint64 readAtMs);
    // The link in use went down by itself: the TCP connection closed or failed, or the serial
    // port went away. Link port only.
    void linkLost();

public slots:
    void OnReadThreadCom(const QByteArray &bytes, qint64 readAtMs);

private:
    void takeSerialBytes();
    void takeTcpBytes();
    void takeTcpLinkBytes();
    void handOn(const QList<ReadChunk> &chunks);
    void serialPortLost();
    void tcpConnectionLost();
    void watchTcpLink();
    bool inUse(quint8 linkMode) const;

    Role m_role;
    DeviceThread m_io;
    std::atomic<bool> m_open{false};
    QString m_openError;
    bool m_sending = false;
    bool m_receiveEnabled = false;
    bool m_receiving = false;
    bool m_hadSendThread = false;
    bool m_hadReceiveThread = false;
    bool m_receivingStarted = false;
    bool m_reopenPending = false;
};
