#include "net_if.h"

#include "CAdapterProbe.h"
#include "LinkLog.h"
#include "WaitMs.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {
constexpr int disconnectWaitMs = 10;
constexpr int waitStepMs = 10;

// A processor switched off or a cable pulled sends nothing more, not even a reset: the connection
// would stay up for many minutes. Keep-alive probes find a silent peer while nothing is sent, the
// user timeout bounds how long sent bytes may stay unacknowledged; either way the connection then
// fails, a few seconds after the peer went silent, and is reported lost.
struct SilentPeerLimits
{
    int idleS = 2;
    int probeIntervalS = 1;
    int probes = 3;
    unsigned unacknowledgedMs = 3000;
};

void limitSilentPeer(QTcpSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    const SilentPeerLimits limits;
    const int fd = int(socket->socketDescriptor());
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &limits.idleS, sizeof limits.idleS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &limits.probeIntervalS, sizeof limits.probeIntervalS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &limits.probes, sizeof limits.probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &limits.unacknowledgedMs, sizeof limits.unacknowledgedMs);
#endif
}

} // namespace

net_if::net_if(QObject *parent)
    : QObject(parent)
    , m_adapterProbe(new CAdapterProbe)
    , m_io(QStringLiteral("tcp-io"), [this] { emit bytesArrived(); })
{
    m_io.call([this] {
        m_socket = new QTcpSocket;
        m_io.setDevice(m_socket);
        QObject *context = m_io.context();
        connect(m_socket, &QAbstractSocket::stateChanged, context, [this](QAbstractSocket::SocketState state) {
            m_state = state;
            // Leaving the connected state unasked: the peer closed, or the connection failed.
            if (m_holdOpen && state != QAbstractSocket::ConnectedState) {
                m_holdOpen = false;
                emit connectionLost();
            }
        });
        connect(m_socket, &QAbstractSocket::connected, context, [this] {
            // A request is one small frame that the processor answers before the next: waiting to
            // fill a segment would only hold it back.
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            limitSilentPeer(m_socket);
            m_holdOpen = true;
            m_outcome = Connected;
            qCDebug(lcLink).nospace() << "TCP Connected local address:" << m_socket->localAddress().toString()
                                      << " local port:" << m_socket->localPort()
                                      << " Peer address" << m_socket->peerAddress().toString()
                                      << " Peer Port" << m_socket->peerPort();
        });
        connect(m_socket, &QAbstractSocket::errorOccurred, context, [this] {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                m_outcome = Failed;
        });
    });
    // The socket's own thread emits these; the slots run here, on the link's thread.
    connect(m_socket, &QAbstractSocket::disconnected, this, &net_if::tcp_diconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &net_if::tcp_error);
}

net_if::~net_if()
{
    delete m_adapterProbe;
    disconnectFromServer();
    // m_io destroys the socket on its own thread.
}

bool net_if::connectToServer(const QHostAddress &address, quint16 port, QIODevice::OpenMode mode, int waitMs)
{
    const int attempt = m_attempt + 1;
    {
        // A write of the link threads never meets the abort and the new connection.
        QMutexLocker lock(&m_ioLock);
        m_io.call([this, attempt] {
            m_holdOpen = false;
            m_socket->abort();
            m_io.discardBuffers();
            m_attempt = attempt;
            m_outcome = Pending;
        });
        QThread::msleep(10);
        m_io.call([this, address, port, mode] { m_socket->connectToHost(address, port, mode); });
    }

    const QDeadlineTimer deadline(qMax(0, waitMs)); // a negative time would mean no limit
    bool connected = false;
    bool ended = attemptEnded(attempt, &connected);
    while (!ended) {
        // Read once: a second reading could find less left than the first promised.
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        ::waitMs(unsigned(qMin<qint64>(waitStepMs, left)));
        ended = attemptEnded(attempt, &connected);
    }

    if (connected) {
        m_connectError.clear();
        return true;
    }
    // An attempt still running has no error to tell yet: the peer did not answer in time.
    m_connectError = ended ? m_io.call([this] { return m_socket->errorString(); })
                           : QStringLiteral("No answer within %1 ms").arg(waitMs);
    qCDebug(lcLink).nospace() << "TCP Fail to connect, error:\"" << m_connectError << "\"";
    return false;
}

bool net_if::attemptEnded(int attempt, bool *connected) const
{
    if (m_attempt != attempt)
        return false;
    *connected = m_outcome == Connected;
    return m_outcome != Pending;
}

bool net_if::disconnectFromServer()
{
    QMutexLocker lock(&m_ioLock);
    const bool closed = m_io.call([this] {
        m_holdOpen = false;
        m_io.flush(0);
        m_socket->disconnectFromHost();
        return m_socket->state() == QAbstractSocket::UnconnectedState
            || m_socket->waitForDisconnected(disconnectWaitMs);
    });
    qCDebug(lcLink) << (closed ? "Disconnected!" : "Disconnected error!");
    return closed;
}

void net_if::abort()
{
    QMutexLocker lock(&m_ioLock);
    m_io.call([this] {
        m_holdOpen = false;
        m_socket->abort();
        m_io.discardBuffers();
    });
}

bool net_if::send(const char *data, qint64 length)
{
    QMutexLocker lock(&m_ioLock);
    if (!isConnected())
        return false;
    m_io.write(QByteArray(data, int(length)));
    return true;
}

QList<ReadChunk> net_if::read()
{
    return m_io.takeReceived();
}

bool net_if::flush(int timeoutMs)
{
    return m_io.flush(timeoutMs);
}

void net_if::tcp_diconnected()
{
    qCDebug(lcLink) << "$$$$$$$$$$$$$$$$$$tcp disconnect$$$$$$$$$$$$$$$$$$$$$$";
}

void net_if::tcp_error(QAbstractSocket::SocketError error)
{
    qCDebug(lcLink) << "tcp error signal:" << error;
}
