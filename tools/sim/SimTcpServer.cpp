#include "SimTcpServer.h"

#include "SimBus.h"

#include <QHostAddress>
#include <QTcpSocket>

SimTcpServer::SimTcpServer(SimBus *bus, QObject *parent)
    : QObject(parent), m_bus(bus), m_server(this)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SimTcpServer::accept);
    connect(m_bus, &SimBus::transmit, this, &SimTcpServer::write);
}

SimTcpServer::~SimTcpServer()
{
    // The clients go before the list that tracks them.
    for (QTcpSocket *client : std::as_const(m_clients)) {
        client->disconnect(this);
        delete client;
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
        m_clients.append(client);
        m_bus->resetInput();
        connect(client, &QTcpSocket::readyRead, this, [this, client] { m_bus->receive(client->readAll()); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            m_clients.removeOne(client);
            client->deleteLater();
        });
    }
}

void SimTcpServer::write(const QByteArray &bytes)
{
    for (QTcpSocket *client : std::as_const(m_clients)) {
        client->write(bytes);
        client->flush();
    }
}
