/*
 * Helpers that give link tests a private network namespace with loopback up, a pseudo-terminal
 * standing in for a serial port, and a loopback port whose connects hang. enterPrivateNetwork
 * first tries a plain unshare. If that fails, it falls back to a user namespace and then raises
 * lo, because a new namespace starts with loopback down. PtyPair owns both pty descriptors and
 * closes them in its destructor or hangUp. UnansweredPort owns its listener and filler sockets.
 */
#include "LinkTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Succeeds only when the open worked and one write took the whole text; a short write counts as
// failure. The descriptor is closed either way.
bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Without the right to make a network namespace, a user namespace of the test's own grants it,
// as `unshare -rn` does: the user is root inside it and nowhere else.
bool enterOwnUserNamespace()
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    // The kernel refuses an unprivileged gid_map write until setgroups is denied, so the order
    // matters. Each map makes id 0 inside stand for the caller's own id, one id wide.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 && writeProcFile("/proc/self/setgroups", "deny")
        && writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
        && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace

bool enterPrivateNetwork(QString *why)
{
    // The fallback runs only when the plain unshare fails; why is set only if both fail.
    if (::unshare(CLONE_NEWNET) != 0 && !enterOwnUserNamespace()) {
        if (why)
            *why = QStringLiteral("unshare(CLONE_NEWNET): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The UDP socket serves only as a handle for the interface ioctls.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request {};
    // The name is copied to at most IFNAMSIZ-1 bytes into the zeroed request, so it stays
    // terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and IFF_UP is ORed in, so the other flags stay as they were. The
    // comma expression sets the bit and then issues the set call.
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0
        && (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    if (!up && why)
        *why = QStringLiteral("cannot bring loopback up");
    return up;
}

PtyPair::PtyPair()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return;
    }
    // Raw mode passes bytes through unchanged, with no echo or line editing; failures of tcgetattr
    // and tcsetattr are not checked.
    termios raw {};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    m_slavePath = QString::fromLocal8Bit(::ptsname(master));
    m_keepOpen = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_keepOpen >= 0) {
        ::tcgetattr(m_keepOpen, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_keepOpen, TCSANOW, &raw);
    }
    // m_master is assigned last, so an object whose setup returned early keeps -1 and reports
    // itself invalid.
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
    // Each descriptor is reset to -1 so the destructor does not close it a second time.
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
        // The loop resends the rest after partial writes and gives up silently on an error or a
        // zero return.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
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
        // On a poll timeout or error the loop only rechecks the deadline. A single read may take
        // up to 4096 bytes, so the result can be longer than count.
        if (::poll(&entry, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, int(n));
    }
    return result;
}

UnansweredPort::UnansweredPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. Any
    // failure returns with m_port still 0.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_listener, 0) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    // A queue of length 0 still holds one connection; the others wait, then fill it over.
    for (int i = 0; i < 3; ++i) {
        // A nonblocking socket makes connect return at once instead of hanging on the full queue.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        m_fillers.append(filler);
    }
    QThread::msleep(50);
    m_port = ntohs(address.sin_port);
}

UnansweredPort::~UnansweredPort()
{
    for (int filler : std::as_const(m_fillers))
        ::close(filler);
    if (m_listener >= 0)
        ::close(m_listener);
}
