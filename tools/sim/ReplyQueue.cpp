/*
 * Paces outgoing replies for one bus while keeping them in push order. push() either adds bytes to
 * a coalescing batch or turns them into one or two pending entries; pushHangUp() and flushBatch()
 * add entries too. enqueue() always ends in pump(), which writes every entry already due and
 * rearms m_timer for the first one that is not. m_holdTimer writes an unfinished batch after
 * coalesceHoldMs, and all due times are milliseconds on m_clock.
 */
#include "ReplyQueue.h"

#include <algorithm>

ReplyQueue::ReplyQueue(QObject *parent)
    : QObject(parent), m_timer(this), m_holdTimer(this)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplyQueue::pump);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &ReplyQueue::flushBatch);
}

void ReplyQueue::push(const QByteArray &bytes, int client, const Shape &shape)
{
    // A batch holds the bytes of one client; bytes for another end it early.
    if (!m_batch.isEmpty() && client != m_batchClient)
        flushBatch();
    // An open batch takes everything that follows, so the order on the wire stays the order pushed.
    if (shape.coalesce > 1 || !m_batch.isEmpty()) {
        if (m_batch.isEmpty()) {
            m_batchClient = client;
            m_batchWanted = shape.coalesce;
            m_batchCount = 0;
            m_holdTimer.start(coalesceHoldMs);
        }
        m_batch += bytes;
        // Only pushes that ask for coalescing count toward the wanted number; others that join an
        // open batch ride along, and their delay and split are not applied.
        if (shape.coalesce > 1 && ++m_batchCount >= m_batchWanted)
            flushBatch();
        return;
    }

    const qint64 notBefore = m_clock.elapsed() + shape.delayMs;
    if (shape.splitAt >= 0 && shape.splitAt < bytes.size()) {
        // splitAt 0 cuts in the middle, so 9 bytes give writes of 4 and 5; a splitAt at or past
        // the end sends one write.
        const int cut = shape.splitAt == 0 ? bytes.size() / 2 : shape.splitAt;
        enqueue(bytes.left(cut), client, notBefore);
        // The second part waits splitGapMs after the first actually left, not after notBefore.
        enqueue(bytes.mid(cut), client, notBefore, shape.splitGapMs);
    } else {
        enqueue(bytes, client, notBefore);
    }
}

void ReplyQueue::pushHangUp(int client, int delayMs)
{
    // Flushing first puts batched bytes on the queue ahead of the hang-up.
    flushBatch();
    enqueue({}, client, m_clock.elapsed() + delayMs, 0, true);
}

void ReplyQueue::flushBatch()
{
    m_holdTimer.stop();
    if (m_batch.isEmpty())
        return;
    const QByteArray batch = m_batch;
    m_batch.clear();
    enqueue(batch, m_batchClient, m_clock.elapsed());
}

void ReplyQueue::enqueue(const QByteArray &bytes, int client, qint64 notBefore, int gapAfterPreviousMs,
                         bool hangUp)
{
    m_pending.append({bytes, client, notBefore, gapAfterPreviousMs, hangUp});
    pump();
}

void ReplyQueue::pump()
{
    while (!m_pending.isEmpty()) {
        const Pending &head = m_pending.first();
        // Example: a last write at 1000, a gap of 50 and notBefore 1010 give a due time of 1050.
        const qint64 due = std::max(head.notBefore, m_lastWrite + head.gapAfterPreviousMs);
        const qint64 now = m_clock.elapsed();
        if (due > now) {
            m_timer.start(int(due - now));
            return;
        }
        const Pending next = m_pending.takeFirst();
        m_lastWrite = now;
        if (next.hangUp)
            emit hungUp(next.client);
        else
            emit written(next.bytes, next.client);
    }
}
