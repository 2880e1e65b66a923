#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct pcap;

// A live packet capture on one network interface, able to send raw frames too. Capturing and
// sending need the rights to do so (root or CAP_NET_RAW); without them open() fails.
// Reading never blocks inside libpcap: its own read timeout is not to be trusted on every kernel
// (a blocking read may wait forever when no frame arrives), so next() waits on the capture's
// descriptor for no longer than it is told.
class PacketCapture
{
public:
    struct Address
    {
        int family = 0;          // AF_INET, AF_INET6, ...
        quint32 ipv4 = 0;        // host byte order, for AF_INET
        quint32 netmask = 0;     // host byte order, 0 when the entry has none
    };
    struct Device
    {
        QString name;
        QList<Address> addresses; // in the order the system lists them
    };

    // Every capture device; false with the library's reason when they cannot be listed.
    static bool listDevices(QList<Device> *devices, QString *error);

    PacketCapture() = default;
    PacketCapture(const PacketCapture &) = delete;
    PacketCapture &operator=(const PacketCapture &) = delete;
    ~PacketCapture();

    // Promiscuous, whole frames, delivered at once, in non-blocking mode.
    bool open(const QString &device, QString *error);
    void close();

    bool send(const QByteArray &frame, QString *error);

    enum class Read { Frame, TimedOut, Failed };
    // The next frame, waiting at most waitMs for one to arrive (0: only one already there).
    Read next(QByteArray *frame, int waitMs);

private:
    pcap *m_handle = nullptr;
    int m_selectable = -1; // readable when frames wait in the capture buffer
};
