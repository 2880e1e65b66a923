// orvanta-sim: simulated processors for running and testing the application without hardware.

#include "RequestFormat.h"
#include "SimBus.h"
#include "SimCommandLine.h"
#include "SimPty.h"
#include "SimTcpServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Flushes each line so that a process reading the simulator through a pipe sees it at once;
// standard C buffers a piped stream in blocks.
void say(const QString &text, FILE *stream = stdout)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// Control lines from standard input, one command per line.
void readControlLines(SimBus &bus)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &bus);
    // The partial-line buffer lives on the heap so it survives between activations. It is freed
    // when the notifier, a child of the bus, is destroyed.
    auto *pending = new QByteArray;
    QObject::connect(notifier, &QSocketNotifier::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, &bus, [&bus, notifier, pending] {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false); // end of input: the simulator runs on
            return;
        }
        pending->append(buffer, n);
        int end;
        // Runs each complete line and keeps any tail without a newline. For example, with "a\nb"
        // read, "a" runs and "b" waits for more input.
        while ((end = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending->left(end));
            pending->remove(0, end + 1);
            const QString answer = SimCommandLine::runControlLine(bus, line);
            if (!answer.isEmpty())
                say(answer);
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-sim"));

    SimCommandLine commandLine;
    if (!commandLine.parse(QCoreApplication::arguments())) {
        say(QStringLiteral("orvanta-sim: %1\n\n%2").arg(commandLine.errorText(), SimCommandLine::helpText()), stderr);
        // Exits with 2 for bad arguments and with 1 when a transport cannot start.
        return 2;
    }
    const SimCommandLine::Options &options = commandLine.options();
    if (options.help) {
        say(SimCommandLine::helpText());
        return 0;
    }

    SimBus bus;
    for (const auto &[model, id] : options.devices) {
        SimProcessor processor(model, id);
        for (int n : options.userPrograms)
            processor.storeProgram(n, defaultProgramImage(), QStringLiteral("USER %1").arg(n, 2, 10, QLatin1Char('0')).toLatin1());
        bus.addProcessor(processor);
        // For example, model 0x48 with id 1 prints "device 0x48:1".
        say(QStringLiteral("device 0x%1:%2").arg(model, 2, 16, QLatin1Char('0')).arg(id));
    }
    for (const SimFault &fault : options.faults) {
        bus.addFault(fault);
        say(QStringLiteral("fault %1").arg(fault.toString()));
    }

    if (options.verbose) {
        QObject::connect(&bus, &SimBus::requestReceived, [](const SimRequest &request) { say(request.describe()); });
        // The slot ignores the client argument, so every transmission is logged, unsolicited
        // reports included.
        QObject::connect(&bus, &SimBus::transmit, [&bus](const QByteArray &bytes) {
            say(QStringLiteral("%1 ms  -> %2").arg(bus.elapsedMs(), 7).arg(RequestFormat::loggableText(bytes)));
        });
    }

    // Both transports are always built and tied to the bus, but each only listens or opens when
    // its option asks. A negative tcpPort leaves TCP off; port 0 lets the system choose, and the
    // printed port then shows which.
    SimTcpServer server(&bus);
    SimPty pty(&bus);
    QString error;
    if (options.tcpPort >= 0) {
        if (!server.listen(quint16(options.tcpPort), &error)) {
            say(QStringLiteral("orvanta-sim: cannot listen on 127.0.0.1:%1: %2").arg(options.tcpPort).arg(error), stderr);
            return 1;
        }
        say(QStringLiteral("tcp 127.0.0.1:%1").arg(server.port()));
    }
    if (options.pty) {
        if (!pty.open(&error)) {
            say(QStringLiteral("orvanta-sim: cannot open a pseudo-terminal: %1").arg(error), stderr);
            return 1;
        }
        say(QStringLiteral("pty %1").arg(pty.slavePath()));
    }
    if (options.control)
        readControlLines(bus);
    return app.exec();
}
