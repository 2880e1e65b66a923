#pragma once

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

// Watches a window for its first paint, then reports and ends the process. By default it reports
// the moment of the paint as CLOCK_MONOTONIC nanoseconds on stdout (the driver subtracts the moment
// it started the process). Given a task, it runs the task after the paint and reports the
// process's resident memory in kB instead.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> task = {}) : m_task(std::move(task)) {}

    // The "--rss" argument asks for the memory report.
    static bool memoryAsked(int argc, char *argv[])
    {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]) == "--rss")
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            if (m_task) {
                // After the paint, like a user's first click.
                QTimer::singleShot(0, [this] {
                    m_task();
                    report(residentKb());
                });
            } else {
                report(monotonicNs());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long long monotonicNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    }

    static long long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        return -1;
    }

    static void report(long long value)
    {
        std::printf("%lld\n", value);
        std::fflush(stdout);
        // Let the paint finish, then leave.
        QTimer::singleShot(0, [] { std::_Exit(0); });
    }

    std::function<void()> m_task;
    bool m_seen = false;
};
