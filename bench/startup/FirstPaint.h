#pragma once

#include "MonotonicClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

// Watches a window for its first paint, then reports and ends the process. By default it reports
// the moment of the paint as CLOCK_MONOTONIC nanoseconds on stdout (the driver subtracts the moment
// it started the process). Started with "--rss", it runs the given task after the paint, like a
// user's first clicks, and reports the process's resident memory in kB instead.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> beforeMemoryReport = {})
        : m_memory(QCoreApplication::arguments().contains(QStringLiteral("--rss")))
        , m_task(std::move(beforeMemoryReport))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            if (m_memory) {
                QTimer::singleShot(0, [this] {
                    if (m_task)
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

    const bool m_memory;
    std::function<void()> m_task;
    bool m_seen = false;
};
