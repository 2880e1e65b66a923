#include "LinkControl.h"

#include "AppState.h"
#include "BusyCursor.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "DialogCom.h"
#include "LinkSettings.h"
#include "MessageBoxes.h"
#include "MySerialPort.h"
#include "SerialPortSettings.h"
#include "WaitMs.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>

namespace {

constexpr int maxPortPasses = 30;

} // namespace

LinkControl::LinkControl(QWidget *window, QLabel *status, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_status(status)
    , m_menu(new QMenu(window))
{
    m_rs232 = m_menu->addAction(QStringLiteral("RS232"), this, &LinkControl::set232);
    m_rs232->setCheckable(true);
    m_tcp = m_menu->addAction(QStringLiteral("TCP/IP"), this, &LinkControl::settcpip);
    m_tcp->setCheckable(true);
    m_none = m_menu->addAction(QStringLiteral("No Connection"), this, &LinkControl::cutconnect);
    connect(comCtrl->serialPort, &MySerialPort::linkLost, this, &LinkControl::linkLost);
}

void LinkControl::setLinkType(quint8 type)
{
    appState->linkType = type;
    tcpDialog->linkMode = type;
}

bool LinkControl::tcpSocketConnected() const
{
    return tcpDialog && tcpDialog->tcpLink->isConnected();
}

void LinkControl::dropTcp()
{
    if (tcpSocketConnected())
        tcpDialog->tcpLink->disconnectFromServer();
    tcpDialog->tcpConnected = 0;
}

void LinkControl::closeSerial()
{
    comCtrl->serialPort->closePort();
    comCtrl->linkOpen = 0;
    comCtrl->curPortName.clear();
}

void LinkControl::writeRegd(const QString &flag)
{
    LinkSettings().setLastLink(flag);
}

void LinkControl::tryOpenSerial(const QString &failText)
{
    if (dialogCom)
        connect(comCtrl, &CComCtrl::refreshcomdlg, dialogCom, &DialogCom::refreshcomdlg, Qt::UniqueConnection);
    // Read now, not at start-up: an adapter plugged in since is found too.
    readPortNames();
    comCtrl->findFirstCom();
    if (comCtrl->openmaincom()) {
        m_status->setText(comCtrl->portName() + QStringLiteral(":OK"));
        writeRegd(QStringLiteral("COM"));
        setLinkType(1);
        MessageBoxes::information(m_window, QStringLiteral("RS232/USB"), QStringLiteral("RS232/USB OK"));
    } else {
        m_status->setText(QStringLiteral("Can't Open"));
        const QString tried = getCurrentPort();
        MessageBoxes::critical(m_window, QStringLiteral("RS232/USB"), failText,
                               tried.isEmpty() ? QStringLiteral("No serial port was found.")
                                               : MessageBoxes::attemptDetails(tried, comCtrl->serialPort->openError()));
    }
}

void LinkControl::set232()
{
    m_tcp->setChecked(false);
    if (appState->linkType == 2) {
        closeLink();
        comCtrl->stopThreads();
    }

    if (m_rs232->isChecked()) {
        if (comCtrl->deviceFound) {
            if (!comCtrl->linkOpen)
                tryOpenSerial(QStringLiteral("RS232/USB Fail!"));
            return;
        }
        if (!comCtrl->linkOpen) {
            tryOpenSerial(QStringLiteral("RS232/USB Fail"));
            return;
        }
    }
    // Unchecked, or chosen again while a port is open and nothing was found on it: drop the port.
    closeLink();
    MessageBoxes::critical(m_window, QStringLiteral("RS232/USB"), QStringLiteral("RS232/USB Fail!"));
}

bool LinkControl::showTcpipDialog()
{
    tcpDialog->setWindowTitle(QStringLiteral("TCP/IP SET"));
    tcpDialog->setWindowModality(Qt::WindowModal);
    tcpDialog->exec();
    // The live socket decides, never an earlier success.
    return tcpDialog->tcpConnected && tcpSocketConnected();
}

void LinkControl::settcpip()
{
    if (m_tcp->isChecked()) {
        m_rs232->setChecked(false);
        writeRegd(QStringLiteral("TCP"));
        // The serial link ends now, whatever the TCP attempt gives: no processor reached over the
        // port may be shown connected while its edits go over TCP. Closed before the dialog, as
        // closing the port afterwards would also drop the socket just connected.
        if (appState->linkType == 1 && comCtrl->linkOpen)
            closeLink();
        if (tcpSocketConnected()) {
            comCtrl->connectToNetwork();
            return;
        }
        const bool connected = showTcpipDialog();
        // TCP is the link from now on, whether or not it connected: a search says "Can't Find".
        setLinkType(2);
        if (connected) {
            m_status->setText(QStringLiteral("Network OK"));
            m_tcp->setChecked(true);
            MessageBoxes::information(m_window, QStringLiteral("TCP/IP"), QStringLiteral("TCP/IP OK!"));
            comCtrl->connectToNetwork();
        } else {
            // Whatever link was still up carries nothing now that TCP is the link.
            if (comCtrl->linkOpen)
                closeLink();
            m_status->setText(QStringLiteral("DisConnect"));
            tcpDialog->tcpConnected = 0;
            m_tcp->setChecked(false);
            MessageBoxes::critical(m_window, QStringLiteral("TCP/IP"), QStringLiteral("TCP/IP DisConnect!"),
                                   tcpDialog->lastFailure());
        }
        return;
    }

    m_tcp->setChecked(false);
    setLinkType(0);
    closeLink();
    MessageBoxes::critical(m_window, QStringLiteral("DisConnect"), QStringLiteral("DisConnect"));
}

void LinkControl::closeLink()
{
    if (comCtrl->linkOpen)
        closeSerial();
    // A connection made at start-up carries traffic without the threads' bookkeeping: drop it too.
    dropTcp();
    dropDevices();
    clearFoundMarks();
    m_status->setText(QStringLiteral("DisConnect"));
    emit slotsChanged();
}

void LinkControl::dropDevices()
{
    // Nothing reaches the processors as they were connected: no record may claim a connection,
    // so the editors and builders treat each as offline until it is connected and loaded again.
    // What was read over the old link is not taken for what the next one reaches.
    for (int i = 0; i < deviceList.size(); ++i)
        deviceList.at(i)->dropConnection();
    ++appState->linkNumber;
    for (quint8 &online : appState->slotOnline)
        online = 0;
    emit devicesDropped();
}

void LinkControl::cutconnect()
{
    m_rs232->setChecked(false);
    closeLink();
    MessageBoxes::critical(m_window, QStringLiteral("DisConnect"), QStringLiteral("DisConnect"));
}

void LinkControl::linkLost()
{
    if (!comCtrl->linkOpen)
        return;
    // No menu entry claims the link any more, so choosing it again in the menu reconnects.
    m_rs232->setChecked(false);
    m_tcp->setChecked(false);
    closeLink();
    MessageBoxes::notice(m_window, QStringLiteral("Link Lost"),
                         QStringLiteral("The link to the processors was lost.\n"
                                        "Check the cable or the network, then choose the link again in the Remote menu."));
}

void LinkControl::clearFoundMarks()
{
    for (quint8 &found : appState->slotFound)
        found = 0;
}

void LinkControl::readTCPsetting()
{
    // A link the user opened in the first moments is kept: reopening would toggle it shut.
    if (appState->linkType != 0)
        return;
    LinkSettings settings;
    if (!settings.hasLastLink()) {
        settings.setLastLink(QStringLiteral("COM"));
        qDebug("no regedit");
        return;
    }
    const QString flag = settings.lastLink();
    if (flag == QLatin1String("TCP")) {
        m_tcp->setChecked(true);
        connect(this, &LinkControl::pushButton_ok, tcpDialog, &forsettcpip::on_pushButton_ok_clicked,
                Qt::UniqueConnection);
        emit pushButton_ok();
        if (tcpDialog->tcpConnected && tcpSocketConnected()) {
            m_status->setText(QStringLiteral("Network OK"));
            setLinkType(2);
            m_tcp->setChecked(true);
            // The threads start with the link, so a connect works without a search first.
            comCtrl->connectToNetwork();
            MessageBoxes::information(m_window, QStringLiteral("Network"), QStringLiteral("Network OK!"));
        } else {
            m_status->setText(QStringLiteral("DisConnect"));
            setLinkType(0);
            tcpDialog->tcpConnected = 0;
            m_tcp->setChecked(false);
            MessageBoxes::critical(m_window, QStringLiteral("Network"), QStringLiteral("Network DisConnect!"),
                                   tcpDialog->lastFailure());
        }
    } else if (flag == QLatin1String("COM")) {
        m_rs232->trigger();
    } else {
        qDebug("no connect");
    }
}

void LinkControl::finddevice()
{
    if (appState->linkType == 2)
        findOverTcp();
    else if (appState->linkType == 1)
        findOverSerial();
}

void LinkControl::findOverTcp()
{
    if (!tcpSocketConnected()) {
        m_status->setText(QStringLiteral("Can't Find"));
        m_rs232->setChecked(false);
        m_tcp->setChecked(false);
        return;
    }
    comCtrl->connectToNetwork();
    sendFindDevices();
    waitMs(200);
    m_rs232->setChecked(false);
    m_tcp->setChecked(true);
    emit slotsChanged();
}

void LinkControl::findOverSerial()
{
    // Until the search has settled which port is the link, the port open may reach other
    // processors at the records' addresses: nothing goes out for the records meanwhile.
    comCtrl->setProbingPorts(true);
    const auto probed = qScopeGuard([] { comCtrl->setProbingPorts(false); });
    readPortNames();
    // The port the connected processors are reached through, if one is open.
    const QString linkPort = comCtrl->linkOpen ? comCtrl->portName() : QString();
    if (comCtrl->linkOpen)
        closeSerial();
    clearFoundMarks();
    comCtrl->deviceFound = 0;
    comCtrl->portIndex = 0;

    {
        BusyCursor cursor;
        for (int pass = 0; pass <= maxPortPasses; ++pass) {
            if (pass == 0) {
                if (comCtrl->findFirstCom() == QLatin1String("nocom"))
                    break;
                if (comCtrl->openmaincom())
                    sendFindDevices();
                waitMs(200);
            } else if (pass >= 2) {
                if (comCtrl->linkOpen) {
                    waitMs(100);
                    closeSerial();
                }
                if (comCtrl->findNextCom() == QLatin1String("endcom"))
                    break;
                if (comCtrl->openmaincom())
                    sendFindDevices();
                waitMs(200);
            }
            if (comCtrl->deviceFound)
                break;
        }
    }

    if (comCtrl->deviceFound) {
        // Found on another port: the processors connected over the old one are not reached any
        // more, and one at the same address here is another processor until it is connected.
        if (!linkPort.isEmpty() && comCtrl->portName() != linkPort)
            dropDevices();
        m_status->setText(comCtrl->portName() + QStringLiteral(":OK"));
        m_rs232->setChecked(true);
        emit slotsChanged();
        return;
    }
    // The port the devices were reached through was closed for the search, and none is open now.
    closeLink();
    m_status->setText(QStringLiteral("Can't Open"));
    m_rs232->setChecked(false);
}
