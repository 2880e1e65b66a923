#pragma once

#include <QByteArray>

#include <chrono>

// The clock bytes are stamped on when a link thread reads them, and the controller judges their
// age by: monotonic milliseconds, the same on every thread.
inline qint64 readClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Bytes as the link read them from its port or socket, with the time of that read. Their age is
// counted from then, not from when the window's thread gets to them, which on a busy machine may
// be long after.
struct ReadChunk
{
    QByteArray bytes;
    qint64 readAtMs = 0;
};
