/*
 * Opens a pty master, grants and unlocks it, and sets raw mode on both ends. It also holds a slave
 * descriptor of its own, so the link under test can open and close the slave by path without the
 * master seeing a hang-up. write and read act only on the master, and hangUp drops both
 * descriptors.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return;
    }
    termios raw {};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    m_slavePath = QString::fromLocal8Bit(::ptsname(master));
    // ptsname is called again here because its result may live in a static buffer shared by later
    // calls.
    m_keepOpen = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_keepOpen >= 0) {
        ::tcgetattr(m_keepOpen, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_keepOpen, TCSANOW, &raw);
    }
    m_master = master;
}

PtyPair::~PtyPair()
{
    if (m_keepOpen >= 0)
        ::close(m_keepOpen);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPair::hangUp()
{
    // The kept slave is closed before the master; afterwards both read -1, so the destructor and
    // isValid see them as gone.
    for (int *fd : {&m_keepOpen, &m_master}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void PtyPair::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        // A zero or negative write ends the loop, and whatever remains of bytes is not sent.
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray PtyPair::read(int count, int timeoutMs)
{
    QByteArray result;
    const QDeadlineTimer deadline(timeoutMs);
    while (result.size() < count && !deadline.hasExpired()) {
        pollfd entry {m_master, POLLIN, 0};
        // Waiting only for the remaining time keeps the whole call within timeoutMs. A single read
        // may add more than count bytes.
        if (::poll(&entry, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, int(n));
    }
    return result;
}
