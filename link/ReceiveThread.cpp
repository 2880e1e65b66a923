/*
 * Every pollMs, takes what the link the mode names has received and emits it if not empty. The
 * destructor sets m_stopRequested and waits, so the loop ends within one pass.
 */
#include "ReceiveThread.h"

#include "MySerialPort.h"
#include "forsettcpip.h"
#include "net_if.h"

ReceiveThread::ReceiveThread(MySerialPort *port)
    : m_port(port)
{
    setObjectName(QStringLiteral("link-receive"));
}

ReceiveThread::~ReceiveThread()
{
    m_stopRequested = true;
    wait();
}

void ReceiveThread::run()
{
    while (!m_stopRequested) {
        msleep(pollMs);
        QByteArray bytes;
        switch (forsettcpip::currentLinkMode()) {
        case forsettcpip::SerialLink:
            bytes = m_port->readAll();
            break;
        case forsettcpip::TcpLink:
            if (net_if *link = forsettcpip::currentTcpLink())
                bytes = link->read();
            break;
        default:
            break;
        }
        if (!bytes.isEmpty())
            emit dataReceived(bytes);
    }
    // Reset so the same thread object can be started again.
    m_stopRequested = false;
}
