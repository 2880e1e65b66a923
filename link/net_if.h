#pragma once

#include "DeviceThread.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QMutex>
#include <QObject>

#include <atomic>

class CAdapterProbe;
class QTcpSocket;

// The TCP client link to a processor. Its socket lives on a device thread of its own; the GUI
// thread connects and disconnects it, writes with send() and takes what arrived with read() when
// bytesArrived() says so. Making a link also starts the ARP exchange on the best adapter.
class net_if : public QObject
{
    Q_OBJECT

public:
    explicit net_if(QObject *parent = nullptr);
    ~net_if() override;

    // GUI thread. Aborts what the socket was doing, connects, and waits up to waitMs for the
    // connection while events are processed; it never waits past that time. A failed attempt is
    // left running, as the socket may still connect; abort() cancels it.
    bool connectToServer(const QHostAddress &address, quint16 port, QIODevice::OpenMode mode, int waitMs);
    // GUI thread. Why the last connectToServer failed, as the system said it; empty after one
    // that connected.
    QString connectError() const { return m_connectError; }
    // Writes what is queued, closes gracefully and waits up to 10 ms for the socket to close.
    bool disconnectFromServer();
    void abort();

    // The socket's state as its own thread last reported it.
    QAbstractSocket::SocketState state() const { return m_state.load(); }
    bool isConnected() const { return state() == QAbstractSocket::ConnectedState; }

    // Any thread. send() refuses while the socket is not connected.
    bool send(const char *data, qint64 length);
    QList<ReadChunk> read();
    // Waits, at most timeoutMs, until every byte sent has left the socket.
    bool flush(int timeoutMs);

signals:
    // Emitted on the socket's thread: connect with the default connection, so slots run on the
    // receiver's own thread.
    // Bytes wait to be taken with read().
    void bytesArrived();
    // A connection went down without disconnectFromServer(), abort() or a new connectToServer():
    // the peer closed it or it failed. Once per connection.
    void connectionLost();

public slots:
    void tcp_diconnected();
    void tcp_error(QAbstractSocket::SocketError error);

private:
    enum Outcome { Pending, Connected, Failed };

    bool attemptEnded(int attempt, bool *connected) const;

    CAdapterProbe *m_adapterProbe;
    QMutex m_ioLock;
    DeviceThread m_io;
    QTcpSocket *m_socket = nullptr; // lives on m_io's thread
    std::atomic<QAbstractSocket::SocketState> m_state{QAbstractSocket::UnconnectedState};
    // The attempt the socket's thread is serving and how it ended, so a late error of an earlier
    // attempt is never taken for the outcome of the current one.
    std::atomic<int> m_attempt{0};
    std::atomic<int> m_outcome{Pending};
    // On the socket's thread: connected, and nobody here has asked it to close.
    bool m_holdOpen = false;
    QString m_connectError;
};
