#include "WaitMs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

int waitMs(unsigned ms)
{
    if (ms == 0)
        return 0;
    QElapsedTimer timer;
    timer.start();
    // Events are processed at least once, however late this thread got the processor back.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Yield briefly instead of spinning a core while nothing is pending.
        const qint64 left = qint64(ms) - timer.elapsed();
        if (left > 0)
            QThread::msleep(unsigned(qMin<qint64>(left, 2)));
    } while (timer.elapsed() < qint64(ms));
    return int(timer.elapsed());
}
