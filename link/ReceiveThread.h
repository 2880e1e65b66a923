#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>

class MySerialPort;

// Every 10 ms takes whatever the link the link mode names has received and hands it to the GUI
// thread through dataReceived (a queued connection).
class ReceiveThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int pollMs = 10;

    explicit ReceiveThread(MySerialPort *port);
    // Ends within one pass.
    ~ReceiveThread() override;

signals:
    void dataReceived(const QByteArray &bytes);

protected:
    void run() override;

private:
    MySerialPort *m_port;
    std::atomic<bool> m_stopRequested{false};
};
