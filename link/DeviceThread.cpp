/*
 * Moves bytes between other threads and a QIODevice that lives on one private QThread. Writers
 * append to m_pending under m_writeLock, and at most one queued writePending at a time runs on
 * m_context. The device's readyRead drives keepReceived, which stamps what it reads into
 * m_received under m_readLock until takeReceived swaps it out. setDevice must run on the device
 * thread, so callers reach it through call().
 */
#include "DeviceThread.h"

#include <QDeadlineTimer>
#include <QIODevice>

DeviceThread::DeviceThread(const QString &name, ArrivalHandler onArrival)
    : m_onArrival(std::move(onArrival))
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

DeviceThread::~DeviceThread()
{
    // setDevice asserts it runs on the device thread, so the device is deleted there by a blocking
    // call before the event loop stops.
    call([this] { setDevice(nullptr); });
    m_thread.quit();
    m_thread.wait();
    // The thread has ended, so nothing can still be delivered to the context.
    delete m_context;
}

void DeviceThread::setDevice(QIODevice *device)
{
    Q_ASSERT(QThread::currentThread() == &m_thread);
    delete m_device;
    m_device = device;
    // Bytes queued for, or read from, the previous device are dropped so none reach the new one.
    discardBuffers();
    if (m_device)
        QObject::connect(m_device, &QIODevice::readyRead, m_context, [this] { keepReceived(); });
}

void DeviceThread::write(const QByteArray &bytes)
{
    QMutexLocker lock(&m_writeLock);
    m_pending.append(bytes);
    // Only the first write since the last run schedules writePending; later ones join m_pending
    // and go out in that same run.
    if (!m_writeScheduled) {
        m_writeScheduled = true;
        QMetaObject::invokeMethod(m_context, [this] { writePending(); }, Qt::QueuedConnection);
    }
}

void DeviceThread::writePending()
{
    QList<QByteArray> chunks;
    {
        QMutexLocker lock(&m_writeLock);
        chunks.swap(m_pending);
        // Cleared while still under the lock, so a write arriving after the swap schedules a fresh
        // run instead of being left queued.
        m_writeScheduled = false;
    }
    // Chunks taken while no device is open are discarded, not put back.
    if (!m_device || !m_device->isOpen())
        return;
    for (const QByteArray &chunk : std::as_const(chunks))
        m_device->write(chunk);
}

void DeviceThread::keepReceived()
{
    const QByteArray bytes = m_device->readAll();
    if (bytes.isEmpty())
        return;
    {
        QMutexLocker lock(&m_readLock);
        // Stamped under the lock: a taker that reads the clock and then takes finds every chunk
        // stamped earlier than that.
        const qint64 readAtMs = readClockMs();
        if (!m_received.isEmpty() && m_received.last().readAtMs == readAtMs)
            m_received.last().bytes += bytes;
        else
            m_received.append({bytes, readAtMs});
        m_receivedSize += bytes.size();
        // The count is negative while under receiveLimit, so nothing is dropped; 65,500 bytes kept
        // plus a 100-byte read gives 65,600, and the oldest 64 go.
        dropOldestReceived(m_receivedSize - receiveLimit);
    }
    if (m_onArrival)
        m_onArrival();
}

void DeviceThread::dropOldestReceived(qsizetype count)
{
    while (count > 0) {
        QByteArray &oldest = m_received.first().bytes;
        const qsizetype dropped = qMin(count, oldest.size());
        if (dropped == oldest.size())
            m_received.removeFirst();
        else
            oldest.remove(0, dropped);
        m_receivedSize -= dropped;
        count -= dropped;
    }
}

QList<ReadChunk> DeviceThread::takeReceived()
{
    QMutexLocker lock(&m_readLock);
    m_receivedSize = 0;
    return std::exchange(m_received, {});
}

bool DeviceThread::flush(int timeoutMs)
{
    return call([this, timeoutMs] {
        writePending();
        if (!m_device || !m_device->isOpen())
            return true;
        const QDeadlineTimer deadline(timeoutMs);
        // One wait may return before everything is sent, so this loops, each wait getting only the
        // time left.
        while (m_device->bytesToWrite() > 0 && !deadline.hasExpired())
            m_device->waitForBytesWritten(int(deadline.remainingTime()));
        return m_device->bytesToWrite() == 0;
    });
}

void DeviceThread::discardBuffers()
{
    {
        QMutexLocker lock(&m_writeLock);
        m_pending.clear();
    }
    QMutexLocker lock(&m_readLock);
    m_received.clear();
    m_receivedSize = 0;
}
