#include "DialogCom.h"
#include "ui_DialogCom.h"

#include "MySerialPort.h"
#include "SerialPortSettings.h"

DialogCom *dialogCom = nullptr;

DialogCom::DialogCom(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogCom)
{
    ui->setupUi(this);
    // Built late, after a link chose its port, the dialog shows that choice rather than reading
    // the names again, which would make the first port current.
    if (getPortList().isEmpty())
        readPortNames();
    showPorts();
    ui->baudRateComboBox->setEnabled(false);
    ui->dataBitsComboBox->setEnabled(false);
    ui->parityComboBox->setEnabled(false);
    ui->stopBitsComboBox->setEnabled(false);
    ui->label_9->hide();
    ui->label_10->hide();
    ui->label_11->hide();
}

DialogCom::~DialogCom()
{
    if (dialogCom == this)
        dialogCom = nullptr;
    delete ui;
}

void DialogCom::showPorts()
{
    // Without any port read the list keeps the names it was designed with.
    const QStringList names = getPortList();
    if (!names.isEmpty()) {
        ui->portNameComboBox->clear();
        ui->portNameComboBox->addItems(names);
    }
    refreshcomdlg();
    ui->baudRateComboBox->setCurrentIndex(portSettings.baudRate);
    ui->dataBitsComboBox->setCurrentIndex(portSettings.dataBits);
    ui->parityComboBox->setCurrentIndex(portSettings.parity);
    ui->stopBitsComboBox->setCurrentIndex(portSettings.stopBits);
}

void DialogCom::showEvent(QShowEvent *event)
{
    // The names may have been read again since the dialog was last open.
    showPorts();
    QDialog::showEvent(event);
}

void DialogCom::refreshcomdlg()
{
    const int position = getPortList().indexOf(getCurrentPort());
    if (position >= 0)
        ui->portNameComboBox->setCurrentIndex(position);
}

void DialogCom::on_m_btn_open_clicked()
{
    delete probePort;
    probePort = new MySerialPort(MySerialPort::ProbePort, this);
    const QStringList names = getPortList();
    for (int i = 0; i < names.size(); ++i) {
        if (probePort->openPort(names.at(i))) {
            setCurrentPort(names.at(i));
            ui->portNameComboBox->setCurrentIndex(i);
            probePort->closePort();
            return;
        }
    }
}

void DialogCom::on_m_btn_close_clicked()
{
    // The port is only probed, never held open, so there is nothing to close.
}

void DialogCom::on_pushButton_clicked()
{
    close();
}
