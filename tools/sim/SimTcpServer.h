#pragma once

#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;
class SimBus;

// The bus on a TCP port of 127.0.0.1, where the application's TCP link connects. Each
// connection is a client of its own: it hears the replies to its requests and every
// unsolicited report.
class SimTcpServer : public QObject
{
    Q_OBJECT

public:
    SimTcpServer(SimBus *bus, QObject *parent = nullptr);
    ~SimTcpServer() override;

    // Port 0 picks a free port. Listens on the loopback address only.
    bool listen(quint16 port, QString *error = nullptr);
    quint16 port() const { return m_server.serverPort(); }

private:
    void accept();
    void write(const QByteArray &bytes, int client);
    void hangUp(int client);

    SimBus *m_bus;
    QTcpServer m_server;
    QHash<QTcpSocket *, int> m_clients; // socket -> the bus's client number
};
