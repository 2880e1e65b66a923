#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class SimBus;

// The bus on a pseudo-terminal: the application opens the slave side (e.g. /dev/pts/4) as its
// serial port. The terminal is raw, 38400 8N1. The simulator keeps a slave descriptor of its own
// open, so the master stays usable while no client has the port open.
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
    void write(const QByteArray &bytes);
    void writePending();
    void close();

    SimBus *m_bus;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_pending;
};
