#pragma once

#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;
class SimBus;

// The bus on a TCP port of 127.0.0.1, where the application's TCP link connects. Every
// connected client hears every reply (the link is shared, as a serial line would be); a new
// connection makes the bus forget a partly received frame.
class SimTcpServer : public QObject
{
    Q_OBJECT

public:
    SimTcpServer(SimBus *bus, QObject *parent = nullptr);
    ~SimTcpServer() override;

    // Port 0 picks a free port. Listens on the loopback address only.
    bool listen(quint16 port, QString *error = nullptr);
    quint16 port() const { return m_server.serverPort(); }
    int clientCount() const { return m_clients.size(); }

private:
    void accept();
    void write(const QByteArray &bytes);

    SimBus *m_bus;
    QTcpServer m_server;
    QList<QTcpSocket *> m_clients;
};
