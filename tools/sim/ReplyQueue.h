#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

// Orders and paces the bytes the bus writes. Writes leave strictly in the order they were
// pushed: a delayed or split reply holds back everything pushed after it, as on a serial line, and
// so does a hang-up, which comes after every reply pushed before it.
// Lives in the bus's thread and is only used from there.
class ReplyQueue : public QObject
{
    Q_OBJECT

public:
    // How one reply goes out.
    struct Shape
    {
        int delayMs = 0;
        int splitAt = -1;  // -1: in one write; otherwise the byte where the second write starts
        int splitGapMs = 0;
        int coalesce = 0;  // > 1: hold replies until this many go out together
    };

    // A coalesced batch is written anyway once it has waited this long.
    static constexpr int coalesceHoldMs = 300;

    explicit ReplyQueue(QObject *parent = nullptr);

    // `client` travels with the bytes to written(); the queue keeps one order for all clients.
    void push(const QByteArray &bytes, int client, const Shape &shape);
    // The client's link goes down once everything pushed before has been written, and `delayMs`
    // after now at the earliest.
    void pushHangUp(int client, int delayMs);

signals:
    void written(const QByteArray &bytes, int client);
    void hungUp(int client);

private:
    struct Pending
    {
        QByteArray bytes;
        int client;
        qint64 notBefore;
        int gapAfterPreviousMs;
        bool hangUp;
    };

    void enqueue(const QByteArray &bytes, int client, qint64 notBefore, int gapAfterPreviousMs = 0,
                 bool hangUp = false);
    void flushBatch();
    void pump();

    QElapsedTimer m_clock;
    QTimer m_timer;
    QTimer m_holdTimer;
    QList<Pending> m_pending;
    QByteArray m_batch;
    int m_batchClient = 0;
    int m_batchWanted = 0;
    int m_batchCount = 0;
    qint64 m_lastWrite = 0;
};
