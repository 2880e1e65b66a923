/*
 * Wraps libpcap for raw frames. listDevices() lists each device with its address families and IPv4
 * address and netmask. open() creates and activates a promiscuous, immediate-mode, non-blocking
 * handle and keeps a descriptor that poll can wait on. send() injects a whole frame, and next()
 * returns at most one frame, waiting up to waitMs. open() and the destructor release any earlier
 * handle first, so one object holds at most one capture.
 */
#include "PacketCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pcap/pcap.h>
#include <poll.h>

namespace {
// Frames up to this many bytes are captured whole; next() copies caplen bytes.
constexpr int snapshotLength = 65536;
// Immediate mode hands frames over at once; a short buffer timeout keeps them from lingering
// where a kernel does not honour it.
constexpr int bufferTimeoutMs = 10;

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
    // Cleared only after the lookup succeeded, so a failure leaves the caller's list as it was.
    devices->clear();
    for (const pcap_if_t *entry = all; entry; entry = entry->next) {
        Device device;
        device.name = QString::fromLocal8Bit(entry->name);
        for (const pcap_addr_t *a = entry->addresses; a; a = a->next) {
            if (!a->addr)
                continue;
            // A null netmask becomes 0 through ipv4Of().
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

bool PacketCapture::open(const QString &device, QString *error)
{
    // The previous handle is released first, even when the new open then fails.
    close();
    char errorText[PCAP_ERRBUF_SIZE] = {};
    pcap_t *handle = pcap_create(device.toLocal8Bit().constData(), errorText);
    if (!handle) {
        *error = QString::fromLocal8Bit(errorText);
        return false;
    }
    // Options set on a created handle take effect at pcap_activate(), so they must come before it.
    pcap_set_snaplen(handle, snapshotLength);
    pcap_set_promisc(handle, 1);
    pcap_set_timeout(handle, bufferTimeoutMs);
    pcap_set_immediate_mode(handle, 1);
    const int status = pcap_activate(handle);
    // A positive status is a warning and counts as success; only a negative one fails.
    if (status < 0) {
        *error = QString::fromLocal8Bit(pcap_geterr(handle));
        // pcap_geterr() can be empty for some status codes; pcap_statustostr() then gives the
        // generic text.
        if (error->isEmpty())
            *error = QString::fromLocal8Bit(pcap_statustostr(status));
        pcap_close(handle);
        return false;
    }
    // The descriptor and non-blocking mode let next() return at once when nothing is buffered and
    // do its own waiting with poll.
    const int selectable = pcap_get_selectable_fd(handle);
    if (selectable < 0 || pcap_setnonblock(handle, 1, errorText) != 0) {
        *error = selectable < 0 ? QStringLiteral("the capture has no descriptor to wait on")
                                : QString::fromLocal8Bit(errorText);
        pcap_close(handle);
        return false;
    }
    m_handle = handle;
    m_selectable = selectable;
    return true;
}

void PacketCapture::close()
{
    if (m_handle)
        pcap_close(m_handle);
    m_handle = nullptr;
    m_selectable = -1;
}

bool PacketCapture::send(const QByteArray &frame, QString *error)
{
    if (pcap_sendpacket(m_handle, reinterpret_cast<const u_char *>(frame.constData()), int(frame.size())) != 0) {
        *error = QString::fromLocal8Bit(pcap_geterr(m_handle));
        return false;
    }
    return true;
}

PacketCapture::Read PacketCapture::next(QByteArray *frame, int waitMs)
{
    pcap_pkthdr *header = nullptr;
    const u_char *data = nullptr;
    int status = pcap_next_ex(m_handle, &header, &data);
    // The first read does not wait. Only when it finds nothing and waitMs > 0 does the code poll
    // once and read again. With waitMs 10, a frame that arrives after 3 ms is returned then; with
    // none, TimedOut comes after about 10 ms.
    if (status == 0 && waitMs > 0) {
        pollfd capture = {m_selectable, POLLIN, 0};
        // An interrupted wait counts as a timed-out one: the caller asks again.
        if (poll(&capture, 1, waitMs) > 0) {
            status = pcap_next_ex(m_handle, &header, &data);
            // A descriptor that stays in error would wake every wait at once without a frame.
            if (status == 0 && (capture.revents & (POLLERR | POLLHUP | POLLNVAL)))
                return Read::Failed;
        }
    }
    switch (status) {
    case 1:
        *frame = QByteArray(reinterpret_cast<const char *>(data), int(header->caplen));
        return Read::Frame;
    case 0:
        return Read::TimedOut;
    // Any negative status from pcap_next_ex is reported as Failed.
    default:
        return Read::Failed;
    }
}
