#include "CComCtrl.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FrameSender.h"
#include "HexText.h"
#include "LinkLog.h"
#include "MySerialPort.h"
#include "SerialPortSettings.h"
#include "net_if.h"

Q_LOGGING_CATEGORY(lcLink, "orvanta.link", QtInfoMsg)

CComCtrl *comCtrl = nullptr;

namespace {

// Payload bytes the application reads from each reply; a shorter reply is not parsed.
int payloadNeeded(quint8 command)
{
    switch (command) {
    case CMD_CONNECT: return 7;
    case CMD_READ_LEVELS:
    case CMD_MUTE_REPORT: return 12;
    case CMD_READ_PROGRAM_NAME: return 22;
    case CMD_READ_BLOCK: return 66;
    case CMD_WRITE_BLOCK: return 2;
    case CMD_DEVICE_LOCK:
    case CMD_PROJECT_LOCK: return 1;
    default: return 0;
    }
}

// The lock payloads carry passwords: diagnostics show everything after LEN masked.
QString loggableFrameText(quint8 command, const QByteArray &frame)
{
    QString text = bytesToHexString(frame);
    if (command == CMD_DEVICE_LOCK || command == CMD_PROJECT_LOCK) {
        const int from = 2 * Frame::PayloadOffset;
        const int to = text.size() - 2 * Frame::requestTrailer.size();
        for (int i = from; i < to; ++i)
            text[i] = QLatin1Char('*');
    }
    return text;
}

} // namespace

CComCtrl::CComCtrl(QObject *parent)
    : QObject(parent)
    , serialPort(new MySerialPort(MySerialPort::LinkPort, this))
    , ownTcpLink(new net_if(this))
    , m_sender(serialPort)
{
    connect(serialPort, &MySerialPort::mycom_dataReceived, this, &CComCtrl::dataReceived);
    m_startAgeTimer.setObjectName(QStringLiteral("frameStartAgeTimer"));
    m_startAgeTimer.setSingleShot(true);
    // A coarse timer may fire a little early, and would only have to be aimed again.
    m_startAgeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_startAgeTimer, &QTimer::timeout, this, &CComCtrl::startWaitEnded);
}

CComCtrl::~CComCtrl()
{
    stopThreads();
}

bool CComCtrl::probe(const QString &name)
{
    ++m_probeCount;
    if (!serialPort->openPort(name))
        return false;
    setCurrentPort(name);
    serialPort->closePort();
    emit refreshcomdlg();
    return true;
}

QString CComCtrl::findFirstCom()
{
    const QStringList ports = getPortList();
    m_probeCount = 0;
    for (int i = 0; i < ports.size() && m_probeCount < maxProbes; ++i) {
        if (probe(ports.at(i))) {
            portIndex = i;
            return ports.at(i);
        }
    }
    return QStringLiteral("nocom");
}

QString CComCtrl::findNextCom()
{
    // A port that does not open is skipped, so one bad port does not end the search.
    const QStringList ports = getPortList();
    while (++portIndex < ports.size() && m_probeCount < maxProbes) {
        if (probe(ports.at(portIndex)))
            return ports.at(portIndex);
    }
    return QStringLiteral("endcom");
}

bool CComCtrl::openmaincom()
{
    const QString name = getCurrentPort();
    if (!serialPort->openPort(name))
        return false;
    if (!serialPort->applySettings(portSettings))
        qCDebug(lcLink) << "port settings refused by" << name;
    startLinkThreads();
    qCDebug(lcLink) << "openmaincom";
    curPortName = name;
    return true;
}

bool linkProbingPorts()
{
    return comCtrl && comCtrl->probingPorts();
}

void CComCtrl::setProbingPorts(bool probing)
{
    if (probing == m_probingPorts)
        return;
    m_probingPorts = probing;
    emit probingPortsChanged(probing);
}

void CComCtrl::connectToNetwork()
{
    startLinkThreads();
    qCDebug(lcLink) << "connectToNetwork";
}

void CComCtrl::resetReceiver()
{
    m_startAgeTimer.stop();
    m_replyCutter.clear();
}

void CComCtrl::startLinkThreads()
{
    // Bytes kept from an earlier link would only spoil the first reply on this one.
    resetReceiver();
    serialPort->enableReceiving();
    serialPort->createSendThread();
    serialPort->startReceiving();
    linkOpen = 1;
}

void CComCtrl::stopThreads()
{
    serialPort->deleteThreads();
    linkOpen = 0;
}

bool CComCtrl::shutdownLink(int timeoutMs)
{
    const bool written = serialPort->waitForSent(QDeadlineTimer(timeoutMs));
    serialPort->closePort();
    linkOpen = 0;
    return written;
}

QByteArray CComCtrl::buildFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText) const
{
    return Frame::encode(Frame::requestSync, model, id, command, hexStringToBytes(payloadText),
                         Frame::requestTrailer);
}

void CComCtrl::sendFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText)
{
    const QByteArray frame = buildFrame(model, id, command, payloadText);
    qCDebug(lcLink) << "send data" << loggableFrameText(command, frame);
    handOver(frame);
}

void CComCtrl::sendFrameWhole(quint8 model, quint8 id, quint8 command, const QString &payloadText)
{
    handOver(buildFrame(model, id, command, payloadText));
}

void CComCtrl::handOver(const QByteArray &frame)
{
    if (m_sender && m_sender->canSend())
        m_sender->send(frame);
}

void CComCtrl::dataReceived(const QByteArray &bytes, qint64 readAtMs)
{
    qCDebug(lcLink) << "receive data" << bytesToHexString(bytes) << "receive data len" << 2 * bytes.size();
    const QList<QByteArray> frames = m_replyCutter.feed(bytes, readAtMs);
    aimStartWait();
    dispatchReplies(frames);
}

void CComCtrl::aimStartWait()
{
    if (m_replyCutter.pendingBytes() == 0) {
        m_startAgeTimer.stop();
        return;
    }
    // Aimed at the held start's own deadline, which later reads do not push back.
    m_startAgeTimer.start(int(qMax<qint64>(0, m_replyCutter.giveUpDueMs() - readClockMs())));
}

void CComCtrl::startWaitEnded()
{
    // This thread may have been busy past the deadline while the rest of the frame was read in
    // time, its notice still queued, perhaps behind this timer. The clock is read first: every
    // byte read before then is handed on now, and cut by the time it was read.
    const qint64 nowMs = readClockMs();
    serialPort->handOnReadBytes();
    if (m_replyCutter.pendingBytes() > 0 && m_replyCutter.giveUpDueMs() <= nowMs)
        qCDebug(lcLink) << "frame start waited" << FrameCutter::startWaitMs << "ms with"
                        << m_replyCutter.pendingBytes() << "bytes held: given up";
    const QList<QByteArray> frames = m_replyCutter.giveUpWaitingStarts(nowMs);
    aimStartWait();
    dispatchReplies(frames);
}

void CComCtrl::dispatchReplies(const QList<QByteArray> &frames)
{
    for (const QByteArray &frame : frames)
        dispatchReply(bytesToHexString(frame));
}

bool CComCtrl::fromAddressedDevice(const QByteArray &frame) const
{
    return appState && Frame::model(frame) == appState->modelCode && Frame::id(frame) == appState->deviceId;
}

// "Not connected" from a device shown as connected is news whenever it comes: the answer to the
// user's disconnect, or the processor having dropped the connection.
bool CComCtrl::reportsLostConnection(quint8 command) const
{
    return command == CMD_DISCONNECT && appState->curDevice && appState->curDevice->connected;
}

void CComCtrl::dispatchReply(const QString &text)
{
    const QByteArray frame = hexStringToBytes(text);
    if (!frame.startsWith(Frame::replySync) || !frame.endsWith(Frame::replyTrailer)
        || frame.size() < Frame::overhead || frame.size() != Frame::overhead + Frame::payloadLength(frame))
        return;

    const quint8 command = Frame::command(frame);
    if (!Frame::checksumMatches(frame))
        qCDebug(lcLink) << "reply checksum differs" << text;
    if (Frame::payloadLength(frame) < payloadNeeded(command)) {
        qCDebug(lcLink) << "reply too short, dropped" << text;
        return;
    }

    if (command == CMD_FIND) {
        deviceFound = 1;
        emit findok(Frame::model(frame), Frame::id(frame));
        return;
    }

    auto slice = [&text](int from, int digits) { return text.mid(from, digits); };

    if (command == CMD_MUTE_REPORT) {
        // The processor reports on its own: the report belongs to whichever record it names.
        if (fromAddressedDevice(frame)) {
            emit muterevok(slice(14, 24));
        } else if (DeviceRecord *record = findDeviceRecord(Frame::model(frame), Frame::id(frame))) {
            record->parseMuteReply(slice(14, 24));
        } else {
            qCDebug(lcLink) << "mute report from an unknown device dropped" << text;
        }
        return;
    }

    if (!fromAddressedDevice(frame)) {
        qCDebug(lcLink) << "reply from another device dropped" << text;
        return;
    }
    if (AwaitedReplies::isGated(command) && !m_awaitedReplies.take(frame) && !reportsLostConnection(command)) {
        qCDebug(lcLink) << "reply nobody waits for dropped" << text;
        return;
    }

    switch (command) {
    case CMD_CONNECT:
        emit connectok(slice(6, 22));
        break;
    case CMD_DISCONNECT:
        emit connectok(slice(6, 8));
        break;
    case CMD_READ_LEVELS:
        emit readlight(slice(14, 24));
        break;
    case CMD_READ_PROGRAM_NAME:
        emit readprogramname(slice(14, 44));
        emit loadname();
        break;
    case CMD_READ_BLOCK: {
        const QString data = slice(14, 132);
        if (data.mid(2, 2) == QLatin1String("00"))
            emit loadcurprogramisready();
        emit loadcurprogramdata(data);
        emit loadcurprogram1to25isokflag();
        break;
    }
    case CMD_WRITE_BLOCK:
        emit writeok(slice(14, 4));
        emit loadwritecurprogram1to25isokflag();
        break;
    case CMD_RECALL_PROGRAM:
    case CMD_RESET_PROGRAMS:
    case CMD_DELETE_PROGRAM:
        emit loadcurprogramisready();
        break;
    case CMD_SAVE_PROGRAM:
    case CMD_COPY_CHANNEL:
    case CMD_LINK:
        emit loadcopy();
        break;
    case CMD_DEVICE_LOCK:
    case CMD_PROJECT_LOCK:
        emit loadcurprogramisready();
        emit lockreturn(slice(14, 2) == QLatin1String("01"));
        break;
    case CMD_LOGO_LINE:
        emit logreturn();
        break;
    default:
        // Parameter acknowledgements carry nothing the application uses.
        break;
    }
}
