#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class SimBus;

// The bus on a pseudo-terminal: the application opens the slave side (e.g. /dev/pts/4) as its
// serial port. The terminal is raw, 38400 8N1. The simulator keeps a slave descriptor of its own
// open, so the master stays usable (and the settings stay) while no client has the port open.
// The port is one client of the bus. The simulator watches the slave's opens and closes: while
// nobody has the port open, writes are dropped, and a process that opens it finds neither
// replies nor a part of a request left by an earlier one.
class SimPty : public QObject
{
    Q_OBJECT

public:
    SimPty(SimBus *bus, QObject *parent = nullptr);
    ~SimPty() override;

    bool open(QString *error = nullptr);
    QString slavePath() const { return m_slavePath; }

private:
    void readMaster();
    void readOpenEvents();
    void write(const QByteArray &bytes, int client);
    void hangUp(int client);
    void writePending();
    void close();

    SimBus *m_bus;
    int m_client;
    int m_master = -1;
    int m_slave = -1;
    int m_watch = -1;   // inotify descriptor watching the slave's opens and closes
    int m_clients = 0;  // slave descriptors open besides our own
    QString m_slavePath;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QSocketNotifier *m_watchNotifier = nullptr;
    QByteArray m_pending;
};
