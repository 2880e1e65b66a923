/*
 * Carries the link's traffic over the serial port, held by m_io, or over the forsettcpip TCP link,
 * chosen anew on each call by the current link mode. The send and receive paths are flags here:
 * m_sending gates send, m_receiveEnabled gates startReceiving, and m_receiving gates handing bytes
 * on. Read bytes go from takeSerialBytes or takeTcpLinkBytes through handOn and OnReadThreadCom to
 * mycom_dataReceived. closePort records which paths existed, and the next openPort restores them.
 */
#include "MySerialPort.h"

#include "LinkLog.h"
#include "SerialPortSettings.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QSerialPort>

MySerialPort::MySerialPort(Role role, QObject *parent)
    : QObject(parent)
    , m_role(role)
    , m_io(QStringLiteral("serial-io"),
           [this] { QMetaObject::invokeMethod(this, &MySerialPort::takeSerialBytes, Qt::QueuedConnection); })
{
}

MySerialPort::~MySerialPort()
{
    deleteThreads();
    // The flags are cleared first, so no frame is written while the device is being detached.
    m_io.call([this] { m_io.setDevice(nullptr); });
}

bool MySerialPort::openPort(const QString &name)
{
    // Cleared first, so an open that succeeds leaves openError empty.
    m_openError.clear();
    const bool opened = m_io.call([this, name] {
        auto *port = new QSerialPort(name);
        // The port is handed to m_io before the open is tried, so a port that fails to open is
        // still the device m_io holds.
        m_io.setDevice(port);
        if (!port->open(QIODevice::ReadWrite)) {
            m_openError = port->errorString();
            return false;
        }
        // A port that goes away (an unplugged adapter, a terminal hung up) is closed, so the link
        // sees it closed. An unplugged adapter reports a resource error; a hung-up terminal reads
        // as the end of its data, which the port reports as a read error, again on every read.
        connect(port, &QSerialPort::errorOccurred, m_io.context(), [this, port](QSerialPort::SerialPortError error) {
            // The isOpen test makes a repeating read error act only once, because the port is
            // closed right here.
            if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && port->isOpen()) {
                qCDebug(lcLink) << "serial port gone:" << error << port->errorString();
                m_open = false;
                port->close();
                // linkLost is decided on this object's thread, where the link mode and the flags
                // are read.
                QMetaObject::invokeMethod(this, &MySerialPort::serialPortLost, Qt::QueuedConnection);
            }
        });
        return true;
    });
    m_open = opened;

    // The restore runs whether or not the port opened. With a serial link that did not open,
    // startReceiving returns 2 and receiving stays off.
    if (m_reopenPending) {
        if (m_hadSendThread)
            createSendThread();
        if (m_hadReceiveThread)
            enableReceiving();
        if (m_receivingStarted)
            startReceiving();
        m_reopenPending = false;
    }
    return opened;
}

void MySerialPort::closePort()
{
    // Recorded before deleteThreads clears the flags these read.
    m_hadSendThread = hasSendThread();
    m_hadReceiveThread = hasReceiveThread();
    m_reopenPending = true;
    deleteThreads();
    if (m_role == LinkPort) {
        if (net_if *link = forsettcpip::currentTcpLink())
            link->disconnectFromServer();
    }
    m_open = false;
    m_io.call([this] {
        if (m_io.device())
            m_io.device()->close();
        // Bytes left over from the closed port are discarded.
        m_io.discardBuffers();
    });
}

bool MySerialPort::applySettings(const PortSettings &settings)
{
    return m_io.call([this, settings] {
        auto *port = qobject_cast<QSerialPort *>(m_io.device());
        // No device, or a closed one, gives false without touching the settings.
        return port && port->isOpen() && applyPortSettings(*port, settings);
    });
}

void MySerialPort::createSendThread()
{
    m_sending = true;
}

void MySerialPort::enableReceiving()
{
    qCDebug(lcLink) << "enableReceiving";
    m_receiveEnabled = true;
}

int MySerialPort::startReceiving()
{
    // Serial mode needs an open port. TCP mode is checked only for a receive path.
    if (forsettcpip::currentLinkMode() == forsettcpip::SerialLink && !isOpen())
        return 2;
    if (!m_receiveEnabled)
        return 3;
    // Called on every start. UniqueConnection keeps repeated starts from connecting the same TCP
    // link twice.
    watchTcpLink();
    // Remembered for the next reopen. deleteThreads does not clear it.
    m_receivingStarted = true;
    m_receiving = true;
    return 1;
}

void MySerialPort::watchTcpLink()
{
    // The TCP link belongs to the settings dialog, which may come after this port: it is looked up
    // whenever receiving starts.
    if (net_if *link = forsettcpip::currentTcpLink()) {
        connect(link, &net_if::bytesArrived, this, &MySerialPort::takeTcpBytes, Qt::UniqueConnection);
        connect(link, &net_if::connectionLost, this, &MySerialPort::tcpConnectionLost, Qt::UniqueConnection);
    }
}

void MySerialPort::deleteThreads()
{
    m_sending = false;
    m_receiveEnabled = false;
    m_receiving = false;
}

bool MySerialPort::waitForSent(QDeadlineTimer deadline)
{
    // A forever deadline gives -1. A passed deadline gives 0, not a negative wait.
    const int remaining = deadline.isForever() ? -1 : int(qMax<qint64>(0, deadline.remainingTime()));
    switch (forsettcpip::currentLinkMode()) {
    case forsettcpip::SerialLink:
        return m_io.flush(remaining);
    case forsettcpip::TcpLink:
        if (net_if *link = forsettcpip::currentTcpLink())
            return link->flush(remaining);
        // Without a TCP link there is nothing queued to wait for.
        return true;
    default:
        return true;
    }
}

bool MySerialPort::canSend() const
{
    if (!m_sending)
        return false;
    // In TCP mode the serial port need not be open.
    return forsettcpip::currentLinkMode() != forsettcpip::SerialLink || isOpen();
}

void MySerialPort::send(const QByteArray &frame)
{
    if (!m_sending)
        return;
    switch (forsettcpip::currentLinkMode()) {
    case forsettcpip::SerialLink:
        m_io.write(frame);
        break;
    case forsettcpip::TcpLink:
        if (net_if *link = forsettcpip::currentTcpLink())
            link->send(frame.constData(), frame.size());
        break;
    default:
        break; // no link: the frame is dropped
    }
}

bool MySerialPort::inUse(quint8 linkMode) const
{
    return m_receiving && forsettcpip::currentLinkMode() == linkMode;
}

void MySerialPort::handOnReadBytes()
{
    // Pulls the read bytes at once rather than waiting for the queued notice, so a later age check
    // sees them all.
    if (inUse(forsettcpip::SerialLink))
        takeSerialBytes();
    else if (inUse(forsettcpip::TcpLink))
        takeTcpLinkBytes();
}

void MySerialPort::takeSerialBytes()
{
    // Taken whether or not they are wanted, so bytes of a link not in use never wait for it.
    const QList<ReadChunk> chunks = m_io.takeReceived();
    if (inUse(forsettcpip::SerialLink))
        handOn(chunks);
}

void MySerialPort::takeTcpBytes()
{
    // Only the current TCP link's bytes are taken here; the link's own notice says there are some.
    if (sender() == forsettcpip::currentTcpLink())
        takeTcpLinkBytes();
}

void MySerialPort::takeTcpLinkBytes()
{
    net_if *link = forsettcpip::currentTcpLink();
    if (!link)
        return;
    const QList<ReadChunk> chunks = link->read();
    if (inUse(forsettcpip::TcpLink))
        handOn(chunks);
}

void MySerialPort::handOn(const QList<ReadChunk> &chunks)
{
    for (const ReadChunk &chunk : chunks)
        OnReadThreadCom(chunk.bytes, chunk.readAtMs);
}

void MySerialPort::serialPortLost()
{
    // Only the link port reports, and only while receiving over the serial link.
    if (m_role == LinkPort && inUse(forsettcpip::SerialLink))
        emit linkLost();
}

void MySerialPort::tcpConnectionLost()
{
    if (m_role == LinkPort && sender() == forsettcpip::currentTcpLink() && inUse(forsettcpip::TcpLink))
        emit linkLost();
}

void MySerialPort::OnReadThreadCom(const QByteArray &bytes, qint64 readAtMs)
{
    // Empty chunks are not signalled.
    if (bytes.isEmpty())
        return;
    qCDebug(lcLink) << "OnReadThreadCom";
    emit mycom_dataReceived(bytes, readAtMs);
}
