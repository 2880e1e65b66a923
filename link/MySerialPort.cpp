#include "MySerialPort.h"

#include "LinkLog.h"
#include "ReceiveThread.h"
#include "SendThread.h"
#include "SerialPortSettings.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QSerialPort>

MySerialPort::MySerialPort(Role role, QObject *parent)
    : QObject(parent)
    , m_role(role)
    , m_io(QStringLiteral("serial-io"))
{
}

MySerialPort::~MySerialPort()
{
    deleteThreads();
    m_io.call([this] { m_io.setDevice(nullptr); });
}

bool MySerialPort::openPort(const QString &name)
{
    const bool opened = m_io.call([this, name] {
        auto *port = new QSerialPort(name);
        m_io.setDevice(port);
        if (!port->open(QIODevice::ReadWrite))
            return false;
        // A port that goes away (an unplugged adapter) is closed, so the link sees it closed.
        connect(port, &QSerialPort::errorOccurred, m_io.context(), [this, port](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ResourceError) {
                m_open = false;
                port->close();
            }
        });
        return true;
    });
    m_open = opened;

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
        m_io.discardBuffers();
    });
}

bool MySerialPort::applySettings(const PortSettings &settings)
{
    return m_io.call([this, settings] {
        auto *port = qobject_cast<QSerialPort *>(m_io.device());
        return port && port->isOpen() && applyPortSettings(*port, settings);
    });
}

void MySerialPort::createSendThread()
{
    if (!m_sendThread)
        m_sendThread = new SendThread(this);
}

void MySerialPort::enableReceiving()
{
    qCDebug(lcLink) << "enableReceiving";
    if (!m_receiveThread) {
        m_receiveThread = new ReceiveThread(this);
        connect(m_receiveThread, &ReceiveThread::dataReceived, this, &MySerialPort::OnReadThreadCom);
    }
}

int MySerialPort::startReceiving()
{
    if (forsettcpip::currentLinkMode() == forsettcpip::SerialLink && !isOpen())
        return 2;
    if (!m_receiveThread)
        return 3;
    if (!m_receiveThread->isRunning()) {
        m_receivingStarted = true;
        m_receiveThread->start();
    }
    return 1;
}

bool MySerialPort::isReceiving() const
{
    return m_receiveThread && m_receiveThread->isRunning();
}

void MySerialPort::deleteThreads()
{
    delete m_receiveThread;
    m_receiveThread = nullptr;
    delete m_sendThread;
    m_sendThread = nullptr;
}

bool MySerialPort::waitForSent(QDeadlineTimer deadline)
{
    while (m_sendThread && !m_sendThread->isIdle()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    const int remaining = deadline.isForever() ? -1 : int(qMax<qint64>(0, deadline.remainingTime()));
    switch (forsettcpip::currentLinkMode()) {
    case forsettcpip::SerialLink:
        return m_io.flush(remaining);
    case forsettcpip::TcpLink:
        if (net_if *link = forsettcpip::currentTcpLink())
            return link->flush(remaining);
        return true;
    default:
        return true;
    }
}

bool MySerialPort::canSend() const
{
    if (!m_sendThread)
        return false;
    return forsettcpip::currentLinkMode() != forsettcpip::SerialLink || isOpen();
}

void MySerialPort::queueBytes(const QByteArray &frame)
{
    if (m_sendThread)
        m_sendThread->queueBytes(frame);
}

void MySerialPort::sendWhole(const QByteArray &frame)
{
    if (m_sendThread)
        m_sendThread->setBuffer(frame);
}

void MySerialPort::OnReadThreadCom(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    qCDebug(lcLink) << "OnReadThreadCom";
    emit mycom_dataReceived(bytes);
}
