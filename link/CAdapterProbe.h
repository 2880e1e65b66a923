#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QString>

#include <atomic>

class PacketCapture;
class QThread;

// Asks, with an ARP request on the adapter that routes to 8.8.8.8, which hardware address belongs
// to that adapter's own IPv4 address. The exchange runs on a thread of its own and gives up after
// timeBoundMs, so it never holds up its owner. Nothing depends on the result; failures are reported
// on the debug output, a device list the library cannot read on stderr.
class CAdapterProbe
{
public:
    static constexpr int timeBoundMs = 2000;
    // The longest a single wait for a frame lasts, so a stop request is seen this soon.
    static constexpr int readTimeoutMs = 10;

    CAdapterProbe();
    CAdapterProbe(const CAdapterProbe &) = delete;
    CAdapterProbe &operator=(const CAdapterProbe &) = delete;
    // Stops the exchange within one read (readTimeoutMs) and waits for its thread.
    ~CAdapterProbe();

    bool waitForFinished(int timeoutMs);

    // What the exchange has found so far.
    struct Findings
    {
        int deviceCount = 0;
        QString ipText;   // the adapter's IPv4 address, dotted
        QString maskText; // its net mask, dotted
        QByteArray mac;   // the hardware address the reply reported
    };
    Findings findings() const;

    // Sends the request for ipText and waits for the reply until the probe's time bound.
    // 1 with the address in mac, else 0.
    int getmine(QByteArray &mac, const QString &ipText, PacketCapture &capture);

private:
    void run();
    bool chooseDevice(QString *deviceName);

    QDeadlineTimer m_deadline;
    std::atomic<bool> m_stop{false};
    QThread *m_thread = nullptr;

    mutable QMutex m_findingsLock;
    Findings m_findings;
};
