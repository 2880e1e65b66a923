/*
 * Finds the interface that carries traffic to a destination in two steps. localAddressTowards()
 * lets the kernel choose a source address by connecting a UDP socket. routeInterfaceFor() then
 * scans getifaddrs() for an IPv4 entry holding exactly that address. Each error names the system
 * call that failed and the strerror text.
 */
#include "BestInterface.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Reads errno when it is called, so it must run right after the failing call, before close() or
// anything else that may overwrite errno.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool localAddressTowards(const QString &destination, in_addr *local, QString *error)
{
    sockaddr_in remote {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(53);
    // Only dotted IPv4 text parses; an IPv6 address or a host name makes inet_pton return 0 and is
    // reported here.
    if (inet_pton(AF_INET, destination.toLatin1().constData(), &remote.sin_addr) != 1) {
        *error = QStringLiteral("not an IPv4 address: %1").arg(destination);
        return false;
    }
    // SOCK_CLOEXEC keeps the descriptor out of any child process started while it is open.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = systemError("socket");
        return false;
    }
    // On a datagram socket, connect only fixes the peer and selects a route and source address; it
    // fails when no route exists.
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&remote), sizeof remote) == 0;
    if (!ok) {
        *error = systemError("connect");
    } else {
        sockaddr_in own {};
        socklen_t length = sizeof own;
        ok = ::getsockname(fd, reinterpret_cast<sockaddr *>(&own), &length) == 0;
        if (ok)
            *local = own.sin_addr;
        else
            *error = systemError("getsockname");
    }
    ::close(fd);
    // The socket is closed on every path after it was created.
    return ok;
}

} // namespace

QString routeInterfaceFor(const QString &destination, QString *error)
{
    QString ignored;
    // A null error is allowed: reasons then go into a local string that is dropped on return.
    QString &reason = error ? *error : ignored;
    in_addr local {};
    if (!localAddressTowards(destination, &local, &reason))
        return {};

    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) {
        reason = systemError("getifaddrs");
        return {};
    }
    QString name;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address, or of another family such as IPv6, are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        // Both values are in network byte order and are compared as they are; when two interfaces
        // hold the same address, the first one listed wins.
        if (address->sin_addr.s_addr == local.s_addr) {
            name = QString::fromLocal8Bit(entry->ifa_name);
            break;
        }
    }
    ::freeifaddrs(list);
    if (name.isEmpty())
        reason = QStringLiteral("no interface holds the local address");
    return name;
}
