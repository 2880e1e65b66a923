#pragma once

#include "DeviceThread.h"
#include "FrameSender.h"

#include <QObject>
#include <QDeadlineTimer>

#include <atomic>

struct PortSettings;
class ReceiveThread;
class SendThread;

// The serial port and the two link threads. The port lives on a device thread of its own; the
// link threads hand it bytes and take what it received through that thread's buffers. The link
// port is the controller's, which carries the traffic: closing it also drops the TCP connection.
// A probe port only tries whether a port opens.
class MySerialPort : public QObject, public FrameSender
{
    Q_OBJECT

public:
    enum Role { LinkPort, ProbePort };

    explicit MySerialPort(Role role = LinkPort, QObject *parent = nullptr);
    ~MySerialPort() override;

    // GUI thread. openPort restores the threads a previous closePort removed, whether or not the
    // port opens.
    bool openPort(const QString &name);
    void closePort();
    bool isOpen() const { return m_open.load(); }
    bool applySettings(const PortSettings &settings);

    void createSendThread();
    void enableReceiving();
    // 1 started or running, 2 serial link without an open port, 3 no receive thread.
    int startReceiving();
    // Deletes both link threads; queued frames are dropped.
    void deleteThreads();
    // Waits, at most until the deadline, until every frame handed over has been written to the
    // link in use.
    bool waitForSent(QDeadlineTimer deadline);

    bool hasSendThread() const { return m_sendThread != nullptr; }
    bool hasReceiveThread() const { return m_receiveThread != nullptr; }
    bool isReceiving() const;
    SendThread *sendThread() const { return m_sendThread; }

    // Any thread: the link threads' access to the port.
    void write(const QByteArray &bytes) { m_io.write(bytes); }
    QByteArray readAll() { return m_io.takeReceived(); }

    // FrameSender, GUI thread.
    bool canSend() const override;
    void queueBytes(const QByteArray &frame) override;
    void sendWhole(const QByteArray &frame) override;

signals:
    void mycom_dataReceived(const QByteArray &bytes);

public slots:
    void OnReadThreadCom(const QByteArray &bytes);

private:
    Role m_role;
    DeviceThread m_io;
    std::atomic<bool> m_open{false};
    SendThread *m_sendThread = nullptr;
    ReceiveThread *m_receiveThread = nullptr;
    bool m_hadSendThread = false;
    bool m_hadReceiveThread = false;
    bool m_receivingStarted = false;
    bool m_reopenPending = false;
};
