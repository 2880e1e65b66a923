#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "LinkSettings.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "SimBus.h"
#include "SimHost.h"
#include "Startup.h"
#include "WaitMs.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int pacedGapMs = 200;
constexpr int toleranceMs = 15;
constexpr int stepMs = 100;
constexpr int giveUpSteps = 300;

bool waitUntil(const std::function<bool()> &done)
{
    for (int step = 0; step < giveUpSteps && !done(); ++step)
        waitMs(stepMs);
    return done();
}

} // namespace

// The application as main() builds it, with the simulated processor 0x48:1 on 127.0.0.1 in this
// process. It reopens the TCP link at start, adds the processor, then connects and loads it the
// given number of times (disconnecting between), and prints the gaps between the block requests
// of each load as the simulator received them: min, median and max, and how many fall outside
// 200 ms +- 15 ms. Run it in a network namespace of its own (load-gaps.sh does).
//   load_gaps [loads]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int loads = qMax(1, app.arguments().value(1, QStringLiteral("5")).toInt());

    SimHost sim;
    sim.bus()->addProcessor(0x48, 1);
    {
        LinkSettings settings;
        settings.setAddress(QStringLiteral("127.0.0.1"));
        settings.setPort(sim.listenTcp());
        settings.setLastLink(QStringLiteral("TCP"));
    }
    MessageBoxes::setHandler([](MessageBoxes::Kind, const QString &title, const QString &text) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(title), qPrintable(text));
        return true;
    });

    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    window.show();

    int result = 0;
    QTimer::singleShot(0, &window, [&] {
        if (!waitUntil([] { return appState->linkType == 2 && tcpDialog->tcpLink->isConnected(); })) {
            std::fprintf(stderr, "the link to the simulator did not come up\n");
            result = 1;
            QCoreApplication::quit();
            return;
        }
        window.addnewbtns();
        QList<qint64> all;
        for (int load = 1; load <= loads; ++load) {
            sim.bus()->clearLog();
            window.connectdevice();
            if (appState->curDevice->dataSource != QLatin1String("Online Data")) {
                std::fprintf(stderr, "load %d failed\n", load);
                result = 1;
                break;
            }
            const QList<SimRequest> reads = sim.bus()->requestsFor(CMD_READ_BLOCK);
            QList<qint64> gaps;
            for (int i = 1; i < reads.size(); ++i)
                gaps << reads.at(i).timeMs - reads.at(i - 1).timeMs;
            std::sort(gaps.begin(), gaps.end());
            std::printf("load %d: %d requests, gaps %lld / %lld / %lld ms (min / median / max)\n", load,
                        int(reads.size()), gaps.first(), gaps.at(gaps.size() / 2), gaps.last());
            std::fflush(stdout);
            all << gaps;
            window.connectdevice(); // disconnects
            waitUntil([] { return !appState->curDevice->connected; });
        }
        if (!all.isEmpty()) {
            std::sort(all.begin(), all.end());
            const auto outside = std::count_if(all.cbegin(), all.cend(), [](qint64 gap) {
                return gap < pacedGapMs - toleranceMs || gap > pacedGapMs + toleranceMs;
            });
            std::printf("all %d gaps: %lld / %lld / %lld ms (min / median / max), %d outside %d +- %d ms\n",
                        int(all.size()), all.first(), all.at(all.size() / 2), all.last(), int(outside), pacedGapMs,
                        toleranceMs);
        }
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
