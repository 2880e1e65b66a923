#include "SendThread.h"

#include "MySerialPort.h"
#include "forsettcpip.h"
#include "net_if.h"

SendThread::SendThread(MySerialPort *port)
    : m_port(port)
{
    setObjectName(QStringLiteral("link-send"));
}

SendThread::~SendThread()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
    }
    wait();
}

void SendThread::queueBytes(const QByteArray &bytes)
{
    handOver({bytes, false});
}

void SendThread::setBuffer(const QByteArray &bytes)
{
    handOver({bytes, true});
}

void SendThread::handOver(Pending pending)
{
    QMutexLocker lock(&m_mutex);
    m_queue.enqueue(std::move(pending));
    if (!m_serving) {
        m_serving = true;
        // A loop that has just found the queue empty may not have returned yet: let it end first,
        // or start() would do nothing and this frame would wait for the next hand-over.
        wait();
        start();
    }
}

bool SendThread::isIdle() const
{
    QMutexLocker lock(&m_mutex);
    return !m_serving;
}

void SendThread::run()
{
    for (;;) {
        Pending pending;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty() || m_stopRequested) {
                m_serving = false;
                m_stopRequested = false;
                return;
            }
            pending = m_queue.dequeue();
        }
        write(pending);
    }
}

void SendThread::write(const Pending &pending)
{
    switch (forsettcpip::currentLinkMode()) {
    case forsettcpip::SerialLink:
        if (pending.whole) {
            m_port->write(pending.bytes);
        } else {
            for (char byte : pending.bytes)
                m_port->write(QByteArray(1, byte));
        }
        break;
    case forsettcpip::TcpLink:
        if (net_if *link = forsettcpip::currentTcpLink()) {
            if (pending.whole) {
                link->send(pending.bytes.constData(), pending.bytes.size());
            } else {
                for (char byte : pending.bytes)
                    link->send(&byte, 1);
            }
        }
        break;
    default:
        break; // no link: the frame is dropped
    }
}
