#include "forsettcpip.h"
#include "ui_forsettcpip.h"

#include "CComCtrl.h"
#include "LinkLog.h"
#include "MessageBoxes.h"
#include "WholeNumberValidator.h"
#include "net_if.h"

#include <QHostAddress>
#include <QThread>

forsettcpip *tcpDialog = nullptr;

const QString forsettcpip::defaultAddress = QStringLiteral("192.168.2.3");

forsettcpip::forsettcpip(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("forsettcpip"));
    m_settings.storeDefaults(defaultAddress, defaultPort);
    tcpLink = new net_if(this);
}

void forsettcpip::ensureForm()
{
    if (ui)
        return;
    ui = new Ui::forsettcpip;
    // A title given before the form was built stays.
    const QString title = windowTitle();
    ui->setupUi(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    // The fields show what the user confirmed last, so a start-up reconnect uses it.
    ui->lineEdit->setText(m_settings.address());
    ui->lineEdit_2->setText(QString::number(m_settings.port()));
    ui->lineEdit_2->setValidator(new WholeNumberValidator(this));
}

void forsettcpip::setVisible(bool visible)
{
    if (visible) {
        ensureForm();
        m_lastFailure.clear();
    }
    QDialog::setVisible(visible);
}

forsettcpip::~forsettcpip()
{
    // The link threads write to and read from this dialog's link: they stop before it goes.
    if (tcpDialog == this) {
        if (comCtrl)
            comCtrl->stopThreads();
        tcpDialog = nullptr;
    }
    delete ui;
}

quint8 forsettcpip::currentLinkMode()
{
    return tcpDialog ? tcpDialog->linkMode.load() : quint8(NoLink);
}

net_if *forsettcpip::currentTcpLink()
{
    return tcpDialog ? tcpDialog->tcpLink : nullptr;
}

void forsettcpip::setConnecting(bool connecting)
{
    m_connecting = connecting;
    ui->pushButton_ok->setEnabled(!connecting);
    ui->pushButton_cancel->setEnabled(!connecting);
}

void forsettcpip::on_pushButton_ok_clicked()
{
    // The tries process events: an OK that came meanwhile (the start-up's, a key) must not start
    // another round inside this one.
    if (m_connecting)
        return;
    ensureForm();
    tcpConnected = 0;
    m_lastFailure.clear();
    QHostAddress address;
    if (!address.setAddress(ui->lineEdit->text().simplified())
        || address.protocol() != QAbstractSocket::IPv4Protocol) {
        MessageBoxes::warning(this, QStringLiteral("Invalid IP"), QStringLiteral("Invalid IP"));
        return;
    }
    bool isNumber = false;
    const int port = ui->lineEdit_2->text().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        MessageBoxes::warning(this, QStringLiteral("Invalid Port"), QStringLiteral("Invalid Port"));
        return;
    }
    m_settings.setAddress(address.toString());
    m_settings.setPort(port);
    m_settings.sync();

    setConnecting(true);
    for (int attempt = 1; attempt <= connectTries && !tcpConnected; ++attempt) {
        if (tcpLink->connectToServer(address, quint16(port), QIODevice::ReadWrite, connectWaitMs))
            tcpConnected = 1;
        else if (attempt < connectTries)
            QThread::msleep(1);
    }
    setConnecting(false);
    if (!tcpConnected) {
        m_lastFailure = MessageBoxes::attemptDetails(QStringLiteral("%1:%2").arg(address.toString()).arg(port),
                                                     tcpLink->connectError());
        // Leave no attempt running, so the state shown is the real one.
        tcpLink->abort();
        qCDebug(lcLink) << "TCP connect failed after" << connectTries << "tries";
    }
    close();
}

void forsettcpip::on_pushButton_cancel_clicked()
{
    if (m_connecting)
        return;
    tcpConnected = tcpLink->isConnected() ? 1 : 0;
    close();
}

void forsettcpip::reject()
{
    if (!m_connecting)
        QDialog::reject();
}
