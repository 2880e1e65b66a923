/*
 * Turns the simulator's command-line arguments into an Options record and applies typed control
 * lines to a running SimBus. The option objects sit at file scope, so parse() and helpText() each
 * build a fresh QCommandLineParser through configure() and always agree on one option set. parse()
 * resets the previous Options, lets Qt split the arguments, then checks each value in turn and
 * stops at the first bad one with m_error set. parseDevice() serves both the --device option and
 * the mute and levels control lines, so both accept the same MODEL:ID forms.
 */
#include "SimCommandLine.h"

#include "RequestFormat.h"
#include "SimBus.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption tcpOption(QStringLiteral("tcp"), QStringLiteral("Listen on 127.0.0.1:PORT (0 picks a free port)."),
                                   QStringLiteral("PORT"));
const QCommandLineOption ptyOption(QStringLiteral("pty"), QStringLiteral("Open a pseudo-terminal and print its device path."));
const QCommandLineOption deviceOption(QStringLiteral("device"),
                                      QStringLiteral("Simulate processor MODEL:ID, e.g. 0x48:1 (repeatable; default 0x48:1)."),
                                      QStringLiteral("MODEL:ID"));
const QCommandLineOption programsOption(QStringLiteral("programs"),
                                        QStringLiteral("User programs that exist at start, e.g. 1,2,5."),
                                        QStringLiteral("LIST"));
const QCommandLineOption faultOption(QStringLiteral("fault"),
                                     QStringLiteral("Fault switch (repeatable): ") + SimFault::syntaxHelp(),
                                     QStringLiteral("FAULT"));
const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Print every request and write."));
const QCommandLineOption controlOption(QStringLiteral("control"),
                                       QStringLiteral("Read control lines from standard input (type \"help\")."));
const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Show this help."));

// Both parse() and helpText() call this, which keeps the help text in step with what is accepted.
void configure(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Simulated Orvanta processors on a TCP port of 127.0.0.1 or a pseudo-terminal."));
    parser.addOptions({tcpOption, ptyOption, deviceOption, programsOption, faultOption, verboseOption,
                       controlOption, helpOption});
}

// Needs exactly levelCount comma-separated decimal integers in 0..60. Entries before a bad one are
// already written, but the only caller drops the array when this returns false.
bool parseLevels(const QString &text, std::array<quint8, SimProcessor::levelCount> *levels)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != SimProcessor::levelCount)
        return false;
    for (int c = 0; c < parts.size(); ++c) {
        bool ok = false;
        const int level = parts.at(c).trimmed().toInt(&ok);
        // trimmed() lets spaces around the commas pass; toInt without a base reads decimal only.
        if (!ok || level < 0 || level > 60)
            return false;
        (*levels)[c] = quint8(level);
    }
    return true;
}

} // namespace

// Base 0 lets each half be decimal, 0x hex or leading-zero octal, so "0x48:1" and "72:1" name the
// same device. The outputs are written only on success.
bool SimCommandLine::parseDevice(const QString &text, quint8 *model, quint8 *id)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    bool modelOk = false;
    bool idOk = false;
    const int modelCode = parts.at(0).toInt(&modelOk, 0);
    const int deviceId = parts.at(1).toInt(&idOk, 0);
    if (!modelOk || !idOk || !RequestFormat::isModelCode(modelCode)
        || deviceId < 1 || deviceId > 32)
        return false;
    *model = quint8(modelCode);
    *id = quint8(deviceId);
    return true;
}

// Options are reset first so a repeated call starts clean. The port, devices, programs and faults
// are checked in that order, and the first bad value returns false. The final transport check
// comes after help is read, so --help alone passes.
bool SimCommandLine::parse(const QStringList &arguments)
{
    m_options = Options();
    QCommandLineParser parser;
    configure(parser);
    // parse() hands unknown options and missing values back through errorText() instead of ending
    // the program as process() would.
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return false;
    }
    // The first argument is taken as the program name, so only extra words show up here.
    if (!parser.positionalArguments().isEmpty()) {
        m_error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    m_options.help = parser.isSet(helpOption);
    m_options.pty = parser.isSet(ptyOption);
    m_options.verbose = parser.isSet(verboseOption);
    m_options.control = parser.isSet(controlOption);

    // Accepts 0..65535. A port of 0 is kept and asks for a free port, while the -1 left by the
    // reset means no TCP server.
    if (parser.isSet(tcpOption)) {
        bool ok = false;
        m_options.tcpPort = parser.value(tcpOption).toInt(&ok);
        if (!ok || m_options.tcpPort < 0 || m_options.tcpPort > 65535) {
            m_error = QStringLiteral("Invalid TCP port: %1").arg(parser.value(tcpOption));
            return false;
        }
    }
    // Each --device adds one (model, id) pair in order; duplicates are not filtered here.
    for (const QString &device : parser.values(deviceOption)) {
        quint8 model = 0;
        quint8 id = 0;
        if (!parseDevice(device, &model, &id)) {
            m_error = QStringLiteral("Invalid device (MODEL:ID, model 0x48, 0x26 or 0x24, id 1..32): %1").arg(device);
            return false;
        }
        m_options.devices.append({model, id});
    }
    // With no --device the simulator still has one processor, 0x48:1.
    if (m_options.devices.isEmpty())
        m_options.devices.append({0x48, 1});
    // --programs may repeat, and each value is a comma list. Empty items, as in "1,,2", are
    // skipped. Numbers 1..30 are appended in order, duplicates included.
    for (const QString &list : parser.values(programsOption)) {
        for (const QString &item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = item.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 30) {
                m_error = QStringLiteral("Invalid user program (1..30): %1").arg(item);
                return false;
            }
            m_options.userPrograms.append(n);
        }
    }
    for (const QString &faultText : parser.values(faultOption)) {
        QString problem;
        const std::optional<SimFault> fault = SimFault::parse(faultText, &problem);
        if (!fault) {
            m_error = QStringLiteral("Invalid fault \"%1\": %2").arg(faultText, problem);
            return false;
        }
        m_options.faults.append(*fault);
    }
    // Without --tcp the port is still -1, so at least one transport must be asked for unless only
    // help is wanted.
    if (!m_options.help && m_options.tcpPort < 0 && !m_options.pty) {
        m_error = QStringLiteral("Nothing to serve: give --tcp PORT, --pty or both.");
        return false;
    }
    return true;
}

QString SimCommandLine::helpText()
{
    QCommandLineParser parser;
    configure(parser);
    return parser.helpText();
}

// simplified() folds runs of whitespace, so "  mute   0x48:1 " gives two words, and the verb is
// case-insensitive. Every verb but help needs an exact word count. A wrong count, or a device that
// does not parse, falls through to the unknown-command reply. A blank line returns an empty
// string.
QString SimCommandLine::runControlLine(SimBus &bus, const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString verb = words.first().toLower();
    quint8 model = 0;
    quint8 id = 0;

    if (verb == QLatin1String("fault") && words.size() == 2) {
        QString problem;
        const std::optional<SimFault> fault = SimFault::parse(words.at(1), &problem);
        if (!fault)
            return QStringLiteral("error: %1").arg(problem);
        bus.addFault(*fault);
        // Echoes the parsed fault through toString(), so the printed line shows the defaults that
        // filled the unset keys.
        return QStringLiteral("fault %1").arg(fault->toString());
    }
    if (verb == QLatin1String("clear") && words.size() == 1) {
        bus.clearFaults();
        return QStringLiteral("faults cleared");
    }
    if (verb == QLatin1String("faults") && words.size() == 1) {
        QStringList lines;
        for (const SimFault &fault : bus.faults())
            lines << QStringLiteral("fault %1").arg(fault.toString());
        return lines.isEmpty() ? QStringLiteral("no faults") : lines.join(QLatin1Char('\n'));
    }
    if (verb == QLatin1String("mute") && words.size() == 2 && parseDevice(words.at(1), &model, &id))
        return bus.sendMuteReport(model, id) ? QStringLiteral("mute report sent") : QStringLiteral("error: no such device");
    if (verb == QLatin1String("levels") && words.size() == 3 && parseDevice(words.at(1), &model, &id)) {
        std::array<quint8, SimProcessor::levelCount> levels{};
        if (!parseLevels(words.at(2), &levels))
            return QStringLiteral("error: give 12 levels 0..60, comma-separated");
        // The levels array is captured by reference for the processor update. A false result is
        // reported as no such device.
        return bus.updateProcessor(model, id, [&](SimProcessor &p) { p.setLevels(levels); })
                   ? QStringLiteral("levels set") : QStringLiteral("error: no such device");
    }
    // help takes any number of trailing words.
    if (verb == QLatin1String("help"))
        return QStringLiteral("fault FAULT | clear | faults | mute MODEL:ID | levels MODEL:ID V1,...,V12\nFAULT: ")
               + SimFault::syntaxHelp();
    return QStringLiteral("error: unknown command (try \"help\")");
}
