#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct pcap;

// A live packet capture on one network interface, able to send raw frames too. Capturing and
// sending need the rights to do so (root or CAP_NET_RAW); without them open() fails.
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

    // Promiscuous, whole frames, delivered at once; a read returns after at most readTimeoutMs.
    bool open(const QString &device, int readTimeoutMs, QString *error);
    void close();

    bool send(const QByteArray &frame, QString *error);

    enum class Read { Frame, TimedOut, Failed };
    Read next(QByteArray *frame);

private:
    pcap *m_handle = nullptr;
};
