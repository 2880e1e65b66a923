/*
 * Picks the capture device the system routes a fixed outside address through and records the
 * device count and that device's IPv4 address and mask. It then sends an ARP request for that
 * address and polls for the reply, all on a thread the constructor starts. That thread writes the
 * findings and findings() reads them from any thread, so each access holds m_findingsLock. The
 * destructor's m_stop and the deadline, which runs from construction, end the thread early.
 */
#include "CAdapterProbe.h"

#include "ArpFrame.h"
#include "BestInterface.h"
#include "LinkLog.h"
#include "PacketCapture.h"

#include <QHostAddress>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sys/socket.h>

namespace {
const QString routeProbeAddress = QStringLiteral("8.8.8.8");

QString dotted(quint32 ipv4)
{
    return QHostAddress(ipv4).toString();
}
} // namespace

CAdapterProbe::CAdapterProbe()
    : m_deadline(timeBoundMs)
{
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("adapter-probe"));
    m_thread->start();
}

CAdapterProbe::~CAdapterProbe()
{
    // Set before the wait: the read loop tests it after each read of at most readTimeoutMs.
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

bool CAdapterProbe::waitForFinished(int timeoutMs)
{
    return m_thread->wait(QDeadlineTimer(timeoutMs));
}

CAdapterProbe::Findings CAdapterProbe::findings() const
{
    QMutexLocker lock(&m_findingsLock);
    return m_findings;
}

bool CAdapterProbe::chooseDevice(QString *deviceName)
{
    QList<PacketCapture::Device> devices;
    QString error;
    if (!PacketCapture::listDevices(&devices, &error)) {
        std::fprintf(stderr, "Error in pcap_findalldevs: %s\n", qPrintable(error));
        return false;
    }
    {
        QMutexLocker lock(&m_findingsLock);
        // Recorded before any later step can fail, so even an empty list is reported through
        // findings().
        m_findings.deviceCount = int(devices.size());
    }
    if (devices.isEmpty())
        return false;

    const QString interface = routeInterfaceFor(routeProbeAddress, &error);
    if (interface.isEmpty()) {
        qCDebug(lcLink) << "no route to" << routeProbeAddress << error << "no interface is suitable";
        return false;
    }
    const auto chosen = std::find_if(devices.cbegin(), devices.cend(),
                                     [&](const PacketCapture::Device &d) { return d.name == interface; });
    if (chosen == devices.cend()) {
        qCDebug(lcLink) << "Can not find appropriate capture adapter" << interface << "no interface is suitable";
        return false;
    }

    // The last IPv4 address of the device is the one asked for.
    QMutexLocker lock(&m_findingsLock);
    // Each IPv4 address overwrites the one before, so the last is kept; a zero mask leaves the
    // earlier mask in place.
    for (const PacketCapture::Address &address : chosen->addresses) {
        if (address.family == AF_INET) {
            m_findings.ipText = dotted(address.ipv4);
            if (address.netmask)
                m_findings.maskText = dotted(address.netmask);
        } else if (address.family != AF_INET6) {
            qCDebug(lcLink) << "\tAddress Family Name: Unknown";
        }
    }
    *deviceName = chosen->name;
    return true;
}

void CAdapterProbe::run()
{
    QString deviceName;
    // A stop, or a bound that expired during the slow device search, means no capture is opened.
    if (!chooseDevice(&deviceName) || m_stop || m_deadline.hasExpired())
        return;

    PacketCapture capture;
    QString error;
    if (!capture.open(deviceName, &error)) {
        // Most often an ordinary user without the right to capture; nothing needs the probe, and
        // every link object runs one, so the reason is said once.
        static std::once_flag reported;
        std::call_once(reported, [&] {
            qCDebug(lcLink).noquote() << "adapter probe skipped: capture on" << deviceName << "refused:" << error;
        });
        return;
    }
    QByteArray found;
    // ipText is read back through findings(), under the lock; it stays empty when the device had
    // no IPv4 address.
    if (getmine(found, findings().ipText, capture)) {
        QMutexLocker lock(&m_findingsLock);
        m_findings.mac = found;
    }
}

int CAdapterProbe::getmine(QByteArray &mac, const QString &ipText, PacketCapture &capture)
{
    const QHostAddress target(ipText);
    // Empty or non-IPv4 text gives up before anything is sent.
    if (target.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    QString error;
    if (!capture.send(ArpFrame::probeRequest(target.toIPv4Address()), &error)) {
        qCDebug(lcLink) << "PacketSendPacket in getmine Error:" << errno << error;
        return 0;
    }
    // No read blocks: each waits for at most readTimeoutMs and never past the bound, so both the
    // bound and a stop request are seen in time.
    QByteArray frame;
    while (!m_stop) {
        const qint64 leftMs = m_deadline.remainingTime();
        if (leftMs <= 0)
            return 0;
        // Each wait is the smaller of the time left and readTimeoutMs: with 25 ms left it waits
        // 10, with 4 ms left it waits 4.
        switch (capture.next(&frame, int(qMin<qint64>(leftMs, readTimeoutMs)))) {
        case PacketCapture::Read::Frame:
            if (ArpFrame::isProbeReply(frame)) {
                mac = ArpFrame::senderMac(frame);
                return 1;
            }
            break;
        case PacketCapture::Read::TimedOut:
            break;
        case PacketCapture::Read::Failed:
            return 0;
        }
    }
    return 0;
}
