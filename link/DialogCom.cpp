#include "DialogCom.h"
#include "ui_DialogCom.h"

#include "MySerialPort.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"

DialogCom *dialogCom = nullptr;

namespace {
constexpr int baudRate38400 = 15;
constexpr int eightDataBits = 3;
constexpr int readTimeoutMs = 10;
} // namespace

DialogCom::DialogCom(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogCom)
{
    ui->setupUi(this);
    refreshPortList();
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
    delete ui;
}

void DialogCom::refreshPortList()
{
    const QStringList names = SerialPortNames::current()->names();
    if (!names.isEmpty()) {
        ui->portNameComboBox->clear();
        ui->portNameComboBox->addItems(names);
        setPortList(names);
        setCurrentPort(names.first());
    }
    ui->baudRateComboBox->setCurrentIndex(baudRate38400);
    ui->dataBitsComboBox->setCurrentIndex(eightDataBits);
    portSettings = {ui->baudRateComboBox->currentIndex(), ui->dataBitsComboBox->currentIndex(),
                    ui->parityComboBox->currentIndex(), ui->stopBitsComboBox->currentIndex(),
                    0, readTimeoutMs};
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
