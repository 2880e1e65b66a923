#include "MonotonicClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

// Starts the application window and the minimal window alternately, so the machine's load meets
// both alike, and reports min, median and max of each and the ratio of the medians:
//   - by default the time from process start to the first paint, in ms;
//   - with --rss the resident memory after the first paint, in MB; the application then also
//     adds a device and opens every view first.
// The windows draw offscreen, or with --xvfb on a virtual X server the bench starts itself.
//
//     startup_bench [--xvfb] [--rss] <app_window> <minimal_window> [runs]
namespace {

struct Figures
{
    double low = 0;
    double median = 0;
    double high = 0;
};

Figures summarise(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.first(), values.at(values.size() / 2), values.last()};
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// A virtual X server on a free display, for as long as the bench runs.
class VirtualDisplay
{
public:
    bool start()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1100x780x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(5000) || !m_server.waitForReadyRead(10000))
            return false;
        bool ok = false;
        m_number = m_server.readLine().trimmed().toInt(&ok);
        return ok;
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(3000);
    }
    QString name() const { return QStringLiteral(":%1").arg(m_number); }

private:
    QProcess m_server;
    int m_number = -1;
};

class Runner
{
public:
    Runner(QProcessEnvironment environment, bool memory) : m_environment(std::move(environment)), m_memory(memory) {}

    // One start of the program: ms to its first paint, or MB resident; -1 when it reported nothing.
    double once(const QString &program) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        const qint64 start = monotonicNs();
        process.start(program, m_memory ? QStringList{QStringLiteral("--rss")} : QStringList{});
        if (!process.waitForFinished(60000))
            return -1;
        bool ok = false;
        const qint64 reported = process.readAllStandardOutput().trimmed().toLongLong(&ok);
        if (!ok || reported < 0)
            return -1;
        return m_memory ? double(reported) / 1024.0 : double(reported - start) / 1e6;
    }

private:
    QProcessEnvironment m_environment;
    bool m_memory;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool xvfb = args.removeAll(QStringLiteral("--xvfb")) > 0;
    const bool memory = args.removeAll(QStringLiteral("--rss")) > 0;
    QTextStream out(stdout);
    if (args.size() < 2) {
        out << "usage: startup_bench [--xvfb] [--rss] <app_window> <minimal_window> [runs]\n";
        return 2;
    }
    const int runs = args.size() > 2 ? args.at(2).toInt() : 15;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    VirtualDisplay display;
    if (xvfb) {
        if (!display.start()) {
            out << "Xvfb did not start\n";
            return 1;
        }
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    const Runner runner(environment, memory);

    out << "load average at start: " << loadAverage() << "\n";
    // One untimed run of each warms the file cache.
    runner.once(args.at(0));
    runner.once(args.at(1));
    QList<double> appValues;
    QList<double> minimalValues;
    for (int i = 0; i < runs; ++i) {
        const double a = runner.once(args.at(0));
        const double m = runner.once(args.at(1));
        if (a < 0 || m < 0) {
            out << "a run reported nothing\n";
            return 1;
        }
        appValues << a;
        minimalValues << m;
    }
    const Figures a = summarise(appValues);
    const Figures m = summarise(minimalValues);
    const QString unit = memory ? QStringLiteral("MB resident") : QStringLiteral("ms to first paint");
    out << QStringLiteral("%1, %2, %3 runs each, min / median / max\n")
               .arg(unit, xvfb ? QStringLiteral("Xvfb") : QStringLiteral("offscreen"))
               .arg(runs);
    const auto line = [&out](const char *name, const Figures &f) {
        out << QStringLiteral("%1 %2 / %3 / %4\n")
                   .arg(QLatin1String(name))
                   .arg(f.low, 0, 'f', 1)
                   .arg(f.median, 0, 'f', 1)
                   .arg(f.high, 0, 'f', 1);
    };
    line("application window:", a);
    line("minimal window:    ", m);
    out << QStringLiteral("ratio of medians:   %1\n").arg(a.median / m.median, 0, 'f', 2);
    out << "load average at end: " << loadAverage() << "\n";
    return 0;
}
