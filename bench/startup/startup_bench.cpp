#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <ctime>

// Starts each window program many times and reports the time from process start to its first
// paint: median and spread, and the ratio of the application to the minimal window.
//
//     startup_bench <app_window> <minimal_window> [runs]
namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds to first paint, or -1 when the program did not report one.
double timeOnce(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return -1;
    bool ok = false;
    const qint64 painted = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? double(painted - start) / 1e6 : -1;
}

struct Figures
{
    double median = 0;
    double low = 0;
    double high = 0;
};

Figures summarise(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.first(), times.last()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3) {
        out << "usage: startup_bench <app_window> <minimal_window> [runs]\n";
        return 2;
    }
    const int runs = args.size() > 3 ? args.at(3).toInt() : 15;

    // One untimed run of each warms the file cache.
    timeOnce(args.at(1));
    timeOnce(args.at(2));
    QList<double> appTimes;
    QList<double> minimalTimes;
    for (int i = 0; i < runs; ++i) {
        const double a = timeOnce(args.at(1));
        const double m = timeOnce(args.at(2));
        if (a < 0 || m < 0) {
            out << "a run reported no paint\n";
            return 1;
        }
        appTimes << a;
        minimalTimes << m;
    }
    const Figures a = summarise(appTimes);
    const Figures m = summarise(minimalTimes);
    out << QStringLiteral("application window: median %1 ms (%2 .. %3)\n").arg(a.median, 0, 'f', 1).arg(a.low, 0, 'f', 1).arg(a.high, 0, 'f', 1);
    out << QStringLiteral("minimal window:     median %1 ms (%2 .. %3)\n").arg(m.median, 0, 'f', 1).arg(m.low, 0, 'f', 1).arg(m.high, 0, 'f', 1);
    out << QStringLiteral("ratio:              %1\n").arg(a.median / m.median, 0, 'f', 2);
    return 0;
}
