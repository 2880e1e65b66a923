#pragma once

#include <QStringList>

// Where the serial port names come from. By default the machine's ports as Qt sees them, sorted by
// name; tests install a list of their own (pseudo-terminals are not enumerated by the system).
class SerialPortNames
{
public:
    virtual ~SerialPortNames() = default;

    // The names in a stable order, each one a name the serial port opens by.
    virtual QStringList names() const = 0;

    static SerialPortNames *current();
    // Null restores the machine's list. The caller keeps ownership.
    static void install(SerialPortNames *source);
};

// A fixed list, for tests and for callers that know their ports.
class FixedSerialPortNames : public SerialPortNames
{
public:
    explicit FixedSerialPortNames(QStringList names = {}) : m_names(std::move(names)) {}
    QStringList names() const override { return m_names; }
    void setNames(const QStringList &names) { m_names = names; }

private:
    QStringList m_names;
};
