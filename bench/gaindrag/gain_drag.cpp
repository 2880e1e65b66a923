#include "Commands.h"
#include "DrivenApp.h"
#include "FormGain.h"
#include "MainWindow.h"
#include "SimBus.h"
#include "SimHost.h"
#include "WaitMs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// While the gain view is shown, the meters are asked for their levels at least this often, a drag
// or not.
constexpr qint64 longestGapAllowedMs = 200;
constexpr int dragMs = 3000;
constexpr unsigned stepMs = 8;
// Between two drags the last gain goes out and the meters settle.
constexpr unsigned settleMs = 500;
constexpr int activationWaitSteps = 50;

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

struct Drag
{
    int levelRequests = 0;
    int gains = 0;
    int mostGainsInARow = 0;
    qint64 longestGapMs = 0;
};

// What the processor saw between startMs and endMs on the simulator's clock: the level requests
// and gains, and the longest time without a level request, counted from the last request before
// the drag to the end of the drag.
Drag seenDuring(const QList<SimRequest> &log, qint64 startMs, qint64 endMs)
{
    Drag drag;
    qint64 lastRequestMs = startMs;
    int gainsInARow = 0;
    for (const SimRequest &request : log) {
        if (request.timeMs > endMs)
            break;
        if (request.command() == CMD_READ_LEVELS) {
            if (request.timeMs > startMs) {
                ++drag.levelRequests;
                drag.longestGapMs = qMax(drag.longestGapMs, request.timeMs - lastRequestMs);
            }
            lastRequestMs = request.timeMs;
            gainsInARow = 0;
        } else if (request.command() == CMD_GAIN && request.timeMs > startMs) {
            ++drag.gains;
            drag.mostGainsInARow = qMax(drag.mostGainsInARow, ++gainsInARow);
        }
    }
    drag.longestGapMs = qMax(drag.longestGapMs, endMs - lastRequestMs);
    return drag;
}

} // namespace

// The application with the simulated processor 0x48:1 on 127.0.0.1 in this process: it reopens
// the TCP link at start, adds, connects and loads the processor and shows its gain view. Then it
// drags one gain slider the given number of times, a step every 8 ms for three seconds, as the
// tests do, and prints what the simulator saw of each drag: the level requests, the gains, the
// most gains in a row and the longest time without a level request. Exits with 1 when that time
// went over 200 ms in any drag. It runs in a network namespace of its own, however it is started.
//   gain_drag [drags]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int drags = qMax(1, app.arguments().value(1, QStringLiteral("5")).toInt());

    SimHost sim;
    sim.bus()->addProcessor(0x48, 1);
    DrivenApp driven(sim.listenTcp());

    int result = 0;
    QTimer::singleShot(0, &driven.window(), [&] {
        const auto fail = [&](const char *why) {
            std::fprintf(stderr, "%s\n", why);
            result = 2;
            QCoreApplication::quit();
        };
        if (!driven.addProcessorOnceLinked() || !driven.connectAndLoad())
            return fail("the processor did not load");
        MainWindow &window = driven.window();
        window.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
        window.activateWindow();
        for (int step = 0; step < activationWaitSteps && QApplication::activeWindow() != &window; ++step)
            waitMs(100);
        auto *slider = window.findChild<FormGain *>()->findChild<QSlider *>(QStringLiteral("vlSliderGain_5"));
        slider->setFocus();
        if (!slider->hasFocus())
            return fail("the gain slider did not take the focus");

        const QByteArray loadAtStart = loadAverage();
        QList<qint64> longestGaps;
        int position = 0;
        for (int n = 1; n <= drags; ++n) {
            const qint64 startMs = sim.bus()->elapsedMs();
            QElapsedTimer drag;
            drag.start();
            while (drag.elapsed() < dragMs) {
                slider->setValue(position);
                position = (position + 1) % 521;
                waitMs(stepMs);
            }
            const Drag seen = seenDuring(sim.bus()->requests(), startMs, sim.bus()->elapsedMs());
            std::printf("drag %d: %d level requests, %d gains in %lld ms, at most %d gains in a row, "
                        "longest time without a level request %lld ms\n",
                        n, seen.levelRequests, seen.gains, drag.elapsed(), seen.mostGainsInARow, seen.longestGapMs);
            std::fflush(stdout);
            longestGaps << seen.longestGapMs;
            waitMs(settleMs);
            sim.bus()->clearLog();
        }
        std::sort(longestGaps.begin(), longestGaps.end());
        std::printf("longest time without a level request over %d drags: %lld / %lld / %lld ms (min / median / max), "
                    "allowed %lld ms\n",
                    drags, longestGaps.first(), longestGaps.at(longestGaps.size() / 2), longestGaps.last(),
                    longestGapAllowedMs);
        std::printf("load average at start: %s, at end: %s\n", loadAtStart.constData(), loadAverage().constData());
        if (longestGaps.last() > longestGapAllowedMs) {
            std::printf("FAIL: the meters went %lld ms without a level request\n", longestGaps.last());
            result = 1;
        }
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
