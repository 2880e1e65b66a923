#pragma once

#include <QByteArray>
#include <QMutex>
#include <QQueue>
#include <QThread>

class MySerialPort;

// Writes the frames handed to it to the link the link mode names: the serial port or the TCP link.
// Frames leave in the order they were handed over, each one whole before the next begins; a frame
// from the per-byte path goes one byte per write. The thread runs while it has something to send
// and each hand-over starts it again.
class SendThread : public QThread
{
public:
    explicit SendThread(MySerialPort *port);
    // Stops after the current write; frames not yet written are dropped.
    ~SendThread() override;

    void queueBytes(const QByteArray &bytes);
    void setBuffer(const QByteArray &bytes);

    // Nothing queued and nothing being written.
    bool isIdle() const;

protected:
    void run() override;

private:
    struct Pending
    {
        QByteArray bytes;
        bool whole = false;
    };

    void handOver(Pending pending);
    void write(const Pending &pending);

    MySerialPort *m_port;
    mutable QMutex m_mutex;
    QQueue<Pending> m_queue;
    bool m_stopRequested = false;
    // Under m_mutex: the loop is serving the queue. It is cleared in the same locked step in which
    // the loop finds the queue empty, so a hand-over always sees whether it must start the thread.
    bool m_serving = false;
};
