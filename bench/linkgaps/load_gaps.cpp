#include "Commands.h"
#include "DrivenApp.h"
#include "MainWindow.h"
#include "ProgramImage.h"
#include "SimBus.h"
#include "SimFault.h"
#include "SimHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int pacedGapMs = 200;
constexpr int toleranceMs = 15;

// Min, median and max of some gaps, sorted in place.
void printSpread(const char *what, QList<qint64> &gaps)
{
    std::sort(gaps.begin(), gaps.end());
    const auto outside = std::count_if(gaps.cbegin(), gaps.cend(), [](qint64 gap) {
        return gap < pacedGapMs - toleranceMs || gap > pacedGapMs + toleranceMs;
    });
    std::printf("%s: %d gaps, %lld / %lld / %lld ms (min / median / max), %d outside %d +- %d ms\n", what,
                int(gaps.size()), gaps.first(), gaps.at(gaps.size() / 2), gaps.last(), int(outside), pacedGapMs,
                toleranceMs);
    std::fflush(stdout);
}

} // namespace

// The application with the simulated processor 0x48:1 on 127.0.0.1 in this process: it reopens
// the TCP link at start, adds the processor, then connects and loads it the given number of times
// (disconnecting between), and prints the gaps between the block requests of each load as the
// simulator received them, how many blocks were asked for again and how long connect and load
// took. Faults in the simulator's command-line form (e.g. split,ms=150) shape its replies. It runs
// in a network namespace of its own, however it is started: the application probes its network
// adapter at start.
//   load_gaps [loads [fault...]]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int loads = qMax(1, app.arguments().value(1, QStringLiteral("5")).toInt());

    SimHost sim;
    sim.bus()->addProcessor(0x48, 1);
    for (const QString &text : app.arguments().mid(2)) {
        QString error;
        const std::optional<SimFault> fault = SimFault::parse(text, &error);
        if (!fault) {
            std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(text), qPrintable(error), qPrintable(SimFault::syntaxHelp()));
            return 2;
        }
        sim.bus()->addFault(*fault);
    }
    DrivenApp driven(sim.listenTcp());

    int result = 0;
    QTimer::singleShot(0, &driven.window(), [&] {
        if (!driven.addProcessorOnceLinked()) {
            std::fprintf(stderr, "the link to the simulator did not come up\n");
            result = 1;
        }
        QList<qint64> all;
        for (int load = 1; load <= loads && result == 0; ++load) {
            sim.bus()->clearLog();
            QElapsedTimer took;
            took.start();
            if (!driven.connectAndLoad()) {
                std::fprintf(stderr, "load %d failed\n", load);
                result = 1;
                break;
            }
            const QList<SimRequest> reads = sim.bus()->requestsFor(CMD_READ_BLOCK);
            QList<qint64> gaps;
            for (int i = 1; i < reads.size(); ++i)
                gaps << reads.at(i).timeMs - reads.at(i - 1).timeMs;
            all << gaps;
            printSpread(qPrintable(QStringLiteral("load %1").arg(load)), gaps);
            std::printf("load %d: connect and load %lld ms, %d blocks asked for again\n", load, took.elapsed(),
                        int(reads.size()) - ProgramImage::blockCount);
            driven.disconnect();
        }
        if (!all.isEmpty())
            printSpread("all loads", all);
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
