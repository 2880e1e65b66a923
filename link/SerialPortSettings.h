#pragma once

#include <QStringList>

class QSerialPort;

// The serial port names and settings the link uses. GUI thread only.

// Each field is a position in the serial settings dialog's list for that setting.
struct PortSettings
{
    int baudRate = 0;     // position in baudRateTexts()
    int dataBits = 0;     // 0..3: 5..8 data bits
    int parity = 0;       // 0 none, 1 odd, 2 even
    int stopBits = 0;     // 0: 1, 1: 1.5, 2: 2 stop bits
    int flowControl = 0;  // 0 off
    int readTimeoutMs = 0;
};

// The settings a port opened for the link gets: 38400 baud, 8 data bits, no parity, 1 stop bit,
// no flow control, the one way the processors speak. The serial settings dialog shows them fixed.
extern PortSettings portSettings;

void setPortList(const QStringList &names);
QStringList getPortList();
void setCurrentPort(const QString &name);
QString getCurrentPort();
// Reads the machine's port names into the list, the first one current; a machine without ports
// leaves the list as it was.
void readPortNames();

// The rates of the dialog's baud rate list, by position.
const QStringList &baudRateTexts();
// Applies the settings to an open port; false when the port refuses one of them.
bool applyPortSettings(QSerialPort &port, const PortSettings &settings);
