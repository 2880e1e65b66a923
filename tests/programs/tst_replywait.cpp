// The acknowledgement wait: tries, time-outs, and a reply seen while the wait runs.

#include "ReplyWait.h"

#include <QElapsedTimer>
#include <QtTest>

class TestReplyWait : public QObject
{
    Q_OBJECT

private slots:
    void replyEndsTheWait_data();
    void replyEndsTheWait();
    void replyHandledWithTheTimeOutEndsTheWait();
    void noReplyUsesEveryTry();
};

void TestReplyWait::replyEndsTheWait_data()
{
    QTest::addColumn<int>("answeredSend");
    QTest::addColumn<int>("sends");
    QTest::newRow("first try") << 1 << 1;
    QTest::newRow("third try") << 3 << 3;
}

void TestReplyWait::replyEndsTheWait()
{
    QFETCH(int, answeredSend);
    QFETCH(int, sends);
    ReplyWait wait;
    bool flag = false;
    int sent = 0;
    QList<int> tries;
    // The reply comes from the event loop, as a reply slot would set it.
    auto send = [&] {
        if (++sent == answeredSend)
            QTimer::singleShot(50, [&flag] { flag = true; });
    };
    QVERIFY(wait.waitForReply(send, [&flag] { return flag; }, {10, 300, 4}, [&tries](int t) { tries << t; }));
    QCOMPARE(sent, sends);
    QCOMPARE(tries.size(), sends);
    QCOMPARE(tries.last(), sends);
}

// The thread gets the processor back only after the try's end: the reply, due long before, is
// handled in the same pass as the time-out, and it still ends the wait without another send.
void TestReplyWait::replyHandledWithTheTimeOutEndsTheWait()
{
    ReplyWait wait;
    bool flag = false;
    int sent = 0;
    bool starved = false;
    auto send = [&] {
        if (++sent == 1)
            QTimer::singleShot(50, [&flag] { flag = true; });
    };
    auto replied = [&] {
        if (!starved) {
            starved = true;
            QThread::msleep(400);
        }
        return flag;
    };
    QVERIFY(wait.waitForReply(send, replied, {10, 300, 4}));
    QCOMPARE(sent, 1);
}

void TestReplyWait::noReplyUsesEveryTry()
{
    ReplyWait wait;
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!wait.waitForReply([&sent] { ++sent; }, [] { return false; }, {20, 200, 3}));
    QCOMPARE(sent, 3);
    // Each try lasts its pre-wait and its time-out.
    QVERIFY(clock.elapsed() >= 3 * 220);
    QVERIFY(clock.elapsed() < 3 * 220 + 1500);
}

QTEST_GUILESS_MAIN(TestReplyWait)
#include "tst_replywait.moc"
