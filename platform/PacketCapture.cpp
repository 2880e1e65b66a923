#include "PacketCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pcap/pcap.h>

namespace {
constexpr int snapshotLength = 65536;

quint32 ipv4Of(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return 0;
    return ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr);
}
} // namespace

bool PacketCapture::listDevices(QList<Device> *devices, QString *error)
{
    char errorText[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t *all = nullptr;
    if (pcap_findalldevs(&all, errorText) == -1) {
        *error = QString::fromLocal8Bit(errorText);
        return false;
    }
    devices->clear();
    for (const pcap_if_t *entry = all; entry; entry = entry->next) {
        Device device;
        device.name = QString::fromLocal8Bit(entry->name);
        for (const pcap_addr_t *a = entry->addresses; a; a = a->next) {
            if (!a->addr)
                continue;
            device.addresses.append({a->addr->sa_family, ipv4Of(a->addr), ipv4Of(a->netmask)});
        }
        devices->append(device);
    }
    pcap_freealldevs(all);
    return true;
}

PacketCapture::~PacketCapture()
{
    close();
}

bool PacketCapture::open(const QString &device, int readTimeoutMs, QString *error)
{
    close();
    char errorText[PCAP_ERRBUF_SIZE] = {};
    pcap_t *handle = pcap_create(device.toLocal8Bit().constData(), errorText);
    if (!handle) {
        *error = QString::fromLocal8Bit(errorText);
        return false;
    }
    pcap_set_snaplen(handle, snapshotLength);
    pcap_set_promisc(handle, 1);
    pcap_set_timeout(handle, readTimeoutMs);
    pcap_set_immediate_mode(handle, 1);
    const int status = pcap_activate(handle);
    if (status < 0) {
        *error = QString::fromLocal8Bit(pcap_geterr(handle));
        if (error->isEmpty())
            *error = QString::fromLocal8Bit(pcap_statustostr(status));
        pcap_close(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

void PacketCapture::close()
{
    if (m_handle)
        pcap_close(m_handle);
    m_handle = nullptr;
}

bool PacketCapture::send(const QByteArray &frame, QString *error)
{
    if (pcap_sendpacket(m_handle, reinterpret_cast<const u_char *>(frame.constData()), int(frame.size())) != 0) {
        *error = QString::fromLocal8Bit(pcap_geterr(m_handle));
        return false;
    }
    return true;
}

PacketCapture::Read PacketCapture::next(QByteArray *frame)
{
    pcap_pkthdr *header = nullptr;
    const u_char *data = nullptr;
    switch (pcap_next_ex(m_handle, &header, &data)) {
    case 1:
        *frame = QByteArray(reinterpret_cast<const char *>(data), int(header->caplen));
        return Read::Frame;
    case 0:
        return Read::TimedOut;
    default:
        return Read::Failed;
    }
}
