#pragma once

#include "SimFault.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class SimBus;

// The options of the orvanta-sim program, and the control lines it reads from standard input.
class SimCommandLine
{
public:
    struct Options
    {
        int tcpPort = -1; // -1: no TCP server
        bool pty = false;
        QList<QPair<quint8, quint8>> devices; // (model code, id); default 0x48:1
        QList<int> userPrograms;              // user programs that exist at start
        QList<SimFault> faults;
        bool verbose = false;
        bool control = false;
        bool help = false;
    };

    // False with errorText() set when the arguments (program name first) are not usable.
    bool parse(const QStringList &arguments);
    const Options &options() const { return m_options; }
    QString errorText() const { return m_error; }
    static QString helpText();

    // "MODEL:ID", e.g. "0x48:1"; false when the model is unknown or the id is outside 1..32.
    static bool parseDevice(const QString &text, quint8 *model, quint8 *id);

    // Applies one control line to the bus and returns what to print. Lines:
    //   fault FAULT | clear | mute MODEL:ID | levels MODEL:ID V1,...,V12 | faults | help
    static QString runControlLine(SimBus &bus, const QString &line);

private:
    Options m_options;
    QString m_error;
};
