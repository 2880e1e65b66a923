/*
 * Serves the bus to TCP connections on the loopback address. Each accepted socket gets its own bus
 * client number, and its received bytes go to the bus tagged with that number. Bus transmissions
 * are written to the matching socket, or to all sockets for everyClient. A disconnect removes the
 * socket's hash entry and drops that client's unfinished input before the socket is deleted.
 */
#include "SimTcpServer.h"

#include "SimBus.h"

#include <QHostAddress>
#include <QTcpSocket>

SimTcpServer::SimTcpServer(SimBus *bus, QObject *parent)
    : QObject(parent), m_bus(bus), m_server(this)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SimTcpServer::accept);
    connect(m_bus, &SimBus::transmit, this, &SimTcpServer::write);
    connect(m_bus, &SimBus::hangUp, this, &SimTcpServer::hangUp);
}

SimTcpServer::~SimTcpServer()
{
    // The clients go before the list that tracks them.
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        // Disconnecting first keeps the disconnected handler, which edits m_clients, from running
        // while the loop walks the hash.
        it.key()->disconnect(this);
        delete it.key();
    }
}

bool SimTcpServer::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

void SimTcpServer::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const int number = m_bus->newClient();
        m_clients.insert(client, number);
        connect(client, &QTcpSocket::readyRead, this, [this, client, number] { m_bus->receive(client->readAll(), number); });
        // Uses deleteLater because the socket is still emitting this very signal.
        connect(client, &QTcpSocket::disconnected, this, [this, client, number] {
            m_clients.remove(client);
            m_bus->forgetInput(number);
            client->deleteLater();
        });
    }
}

void SimTcpServer::write(const QByteArray &bytes, int client)
{
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (client == SimBus::everyClient || client == it.value()) {
            it.key()->write(bytes);
            it.key()->flush();
        }
    }
}

void SimTcpServer::hangUp(int client)
{
    // Dropped at once, nothing more written: the application hears of it as of a processor gone.
    const QList<QTcpSocket *> sockets = m_clients.keys();
    for (QTcpSocket *socket : sockets) {
        if (client == SimBus::everyClient || client == m_clients.value(socket))
            socket->abort();
    }
}
