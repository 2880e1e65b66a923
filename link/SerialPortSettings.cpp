/*
 * Keeps the link's serial settings, port list and current port in file-local globals behind plain
 * setters and getters, and turns the dialog's list positions into QSerialPort values.
 * readPortNames() fills the list from SerialPortNames. applyPortSettings() checks each position
 * against its table before it sets anything on the port.
 */
#include "SerialPortSettings.h"

#include "SerialPortNames.h"

#include <QSerialPort>

namespace {
// Position of "38400" in baudRateTexts(): counting from "50" at 0, index 15 is "38400".
constexpr int baudRate38400 = 15;
// Added to QSerialPort::Data5 in applyPortSettings(): 5 + 3 gives Data8.
constexpr int eightDataBits = 3;
constexpr int readTimeoutMs = 10;
} // namespace

// The fields follow PortSettings' order: baud position, data bits, parity 0 (none), stop bits 0
// (one), flow control 0 (off), then the read time-out.
PortSettings portSettings{baudRate38400, eightDataBits, 0, 0, 0, readTimeoutMs};

namespace {
QStringList portList;
QString currentPort;
} // namespace

void setPortList(const QStringList &names) { portList = names; }
QStringList getPortList() { return portList; }
void setCurrentPort(const QString &name) { currentPort = name; }
QString getCurrentPort() { return currentPort; }

void readPortNames()
{
    // A rescan that finds ports makes the first one current, even when the port chosen before is
    // still in the list.
    const QStringList names = SerialPortNames::current()->names();
    if (names.isEmpty())
        return;
    setPortList(names);
    setCurrentPort(names.first());
}

const QStringList &baudRateTexts()
{
    // Built once, on the first call. Its order is the dialog's order, and PortSettings stores
    // positions, so inserting a rate would shift what baudRate38400 selects.
    static const QStringList rates = {
        QStringLiteral("50"),    QStringLiteral("75"),    QStringLiteral("110"),    QStringLiteral("134"),
        QStringLiteral("150"),   QStringLiteral("200"),   QStringLiteral("300"),    QStringLiteral("600"),
        QStringLiteral("1200"),  QStringLiteral("1800"),  QStringLiteral("2400"),   QStringLiteral("4800"),
        QStringLiteral("9600"),  QStringLiteral("14400"), QStringLiteral("19200"),  QStringLiteral("38400"),
        QStringLiteral("56000"), QStringLiteral("57600"), QStringLiteral("76800"),  QStringLiteral("115200"),
        QStringLiteral("128000"), QStringLiteral("256000"),
    };
    return rates;
}

bool applyPortSettings(QSerialPort &port, const PortSettings &settings)
{
    // Indexed by PortSettings::parity and stopBits: parity 2 gives EvenParity, stopBits 1 gives
    // OneAndHalfStop.
    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity};
    static constexpr QSerialPort::StopBits stopBits[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                         QSerialPort::TwoStop};
    const QStringList &rates = baudRateTexts();
    // Every position is checked before any setter runs, so out-of-range settings return false with
    // the port untouched, and only flow control 0 passes. The && chain then stops at the first
    // setter the port refuses, which leaves the earlier settings applied.
    if (settings.baudRate < 0 || settings.baudRate >= rates.size() || settings.dataBits < 0
        || settings.dataBits > 3 || settings.parity < 0 || settings.parity > 2 || settings.stopBits < 0
        || settings.stopBits > 2 || settings.flowControl != 0)
        return false;
    // The read time-out needs no setting: the receive thread polls the port every 10 ms.
    return port.setBaudRate(rates.at(settings.baudRate).toInt())
        && port.setDataBits(QSerialPort::DataBits(QSerialPort::Data5 + settings.dataBits))
        && port.setParity(parities[settings.parity]) && port.setStopBits(stopBits[settings.stopBits])
        && port.setFlowControl(QSerialPort::NoFlowControl);
}
