#include "WaitMs.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// The wait every operation uses while it waits for a reply.
class TestWaitMs : public QObject
{
    Q_OBJECT

private slots:
    void zeroReturnsAtOnceWithoutEvents()
    {
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(waitMs(0), 0);
        // No wait was made; the limit leaves a busy machine room to run this thread late.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
    }

    void waitsItsLengthWhileEventsRun_data()
    {
        QTest::addColumn<int>("ms");
        for (int ms : {1, 50, 200})
            QTest::addRow("%d ms", ms) << ms;
    }
    void waitsItsLengthWhileEventsRun()
    {
        QFETCH(int, ms);
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QElapsedTimer timer;
        timer.start();
        const int reported = waitMs(unsigned(ms));
        const qint64 elapsed = timer.elapsed();
        QVERIFY(ran);
        QVERIFY2(reported >= ms && elapsed >= ms, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestWaitMs)
#include "tst_waitms.moc"
