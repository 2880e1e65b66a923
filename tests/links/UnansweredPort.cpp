/*
 * Binds a loopback listener on a port the kernel picks and listens with backlog 0. The listener
 * never accepts, so three nonblocking filler connects fill its queue. port() stays 0 if any setup
 * step failed. The destructor closes the fillers and then the listener.
 */
#include "UnansweredPort.h"

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

UnansweredPort::UnansweredPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    // A queue of length 0 still holds one connection; the others wait, then fill it over.
    for (int i = 0; i < 3; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        m_fillers.append(filler);
    }
    // The 50 ms pause gives the filler handshakes time to reach the queue before the port is
    // handed out.
    QThread::msleep(50);
    m_port = ntohs(address.sin_port);
}

UnansweredPort::~UnansweredPort()
{
    for (int filler : std::as_const(m_fillers))
        ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}
