/*
 * Supplies the serial port names: the installed source when one is set, otherwise a list built
 * from Qt's available ports and sorted by name.
 */
#include "SerialPortNames.h"

#include <QSerialPortInfo>

namespace {

class SystemSerialPortNames : public SerialPortNames
{
public:
    QStringList names() const override
    {
        QStringList result;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            result << info.portName();
        result.sort();
        return result;
    }
};

SystemSerialPortNames systemNames;
// Not owned here; null selects the system list.
SerialPortNames *installed = nullptr;

} // namespace

SerialPortNames *SerialPortNames::current()
{
    return installed ? installed : &systemNames;
}

void SerialPortNames::install(SerialPortNames *source)
{
    installed = source;
}
