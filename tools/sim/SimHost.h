#pragma once

#include <QObject>
#include <QString>
#include <QThread>

class SimBus;

// Runs a SimBus and its transports on a worker thread of their own, so the simulated processors
// keep answering while the thread that drives the test sleeps or blocks.
//
// Threads: construct, use and destroy the host from one thread. bus() may be used from any
// thread (see SimBus); listenTcp() and openPty() run on the worker and wait for it.
class SimHost : public QObject
{
    Q_OBJECT

public:
    explicit SimHost(QObject *parent = nullptr);
    ~SimHost() override;

    SimBus *bus() const { return m_bus; }

    // Starts a TCP server on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listenTcp(quint16 port = 0, QString *error = nullptr);
    // Opens a pseudo-terminal. Returns the slave's path, empty on failure.
    QString openPty(QString *error = nullptr);

private:
    QThread m_thread;
    QObject *m_context; // lives on the worker; parent of the bus and the transports
    SimBus *m_bus;
};
