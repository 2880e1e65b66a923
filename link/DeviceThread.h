#pragma once

#include "ReadChunk.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <functional>
#include <type_traits>

class QIODevice;

// Runs one I/O device (a serial port, a TCP socket) on a thread of its own. Such a device may only
// be used from the thread it belongs to, so it is created, used and destroyed there: other threads
// queue bytes for it with write(), take what it received with takeReceived(), and run anything else
// on it through call(). The thread sleeps in its event loop until the device or a caller has
// something for it: it writes when bytes are queued and reads when the device reports them.
// Received bytes are stamped with the time they were read, so a taker running late still knows
// when they came.
class DeviceThread
{
public:
    // Received bytes nobody has taken are kept up to this many; the oldest go first.
    static constexpr int receiveLimit = 64 * 1024;
    // Called on the device thread after each read that kept bytes. A taker may find them already
    // taken with an earlier call's bytes; it must not expect one call per take.
    using ArrivalHandler = std::function<void()>;

    // The handler, if any, is fixed for the thread's life.
    explicit DeviceThread(const QString &name, ArrivalHandler onArrival = {});
    DeviceThread(const DeviceThread &) = delete;
    DeviceThread &operator=(const DeviceThread &) = delete;
    // Destroys the device on its thread, then ends the thread.
    ~DeviceThread();

    // Runs fn on the device thread and returns its result once it has run.
    template <typename Fn>
    auto call(Fn fn) -> std::invoke_result_t<Fn>
    {
        using Result = std::invoke_result_t<Fn>;
        if (QThread::currentThread() == &m_thread)
            return fn();
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(m_context, fn, Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(m_context, fn, Qt::BlockingQueuedConnection, &result);
            return result;
        }
    }

    // On the device thread: the device in use, owned. Setting one deletes the previous one.
    void setDevice(QIODevice *device);
    QIODevice *device() const { return m_device; }
    // An object living on the device thread, for connections whose slots must run there.
    QObject *context() const { return m_context; }

    // Any thread. Chunks are written in the order they were queued, each with one write call, so a
    // frame queued as one chunk reaches the device whole.
    void write(const QByteArray &bytes);
    // The bytes received since the last take, in the order they were read; reads within the same
    // millisecond share one chunk.
    QList<ReadChunk> takeReceived();
    // Writes what is queued and waits, at most timeoutMs, until the device has sent it.
    bool flush(int timeoutMs);
    // Forgets queued and received bytes, e.g. when the device closes.
    void discardBuffers();

private:
    void writePending();
    void keepReceived();
    // With m_readLock held: forgets the first `count` bytes kept (none when count <= 0).
    void dropOldestReceived(qsizetype count);

    QThread m_thread;
    QObject *m_context = nullptr;
    QIODevice *m_device = nullptr;

    QMutex m_writeLock;
    QList<QByteArray> m_pending;
    bool m_writeScheduled = false;

    ArrivalHandler m_onArrival;
    QMutex m_readLock;
    QList<ReadChunk> m_received;
    qsizetype m_receivedSize = 0;
};
