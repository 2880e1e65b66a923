#include "PrivateNetwork.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string failure(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

bool writeProcFile(const char *path, const std::string &text, std::string *why)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (!written)
        *why = failure(path);
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Inside a user namespace of its own the user is root: without a runtime folder of the session, Qt
// would take root's and warn that it is not its own. It gets the one Qt would take for this user,
// as tools/private-network.sh gives it.
void keepUsersRuntimeFolder()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    const char *temp = std::getenv("TMPDIR");
    const passwd *user = ::getpwuid(::getuid());
    const std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/runtime-"
        + (user ? std::string(user->pw_name) : std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// Without the right to make a network namespace, a user namespace of the process's own grants it,
// as `unshare -rn` does: the user is root inside it and nowhere else.
bool enterOwnUserNamespace(std::string *why)
{
    const std::string uid = std::to_string(::getuid());
    const std::string gid = std::to_string(::getgid());
    keepUsersRuntimeFolder();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        *why = failure("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
        return false;
    }
    return writeProcFile("/proc/self/setgroups", "deny", why) && writeProcFile("/proc/self/uid_map", "0 " + uid + " 1", why)
        && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1", why);
}

bool bringLoopbackUp(std::string *why)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0
        && (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (!up)
        *why = failure("bringing loopback up");
    if (fd >= 0)
        ::close(fd);
    return up;
}

// Before main(), whatever main macro the test uses, and before the executable's other static
// initialisers, one of which might start a thread: a user namespace is only made by a process
// with a single thread. A test that cannot have a network of its own does not run at all, as it
// would run on this computer's network.
__attribute__((constructor(101))) void enterPrivateNetworkOrRefuse()
{
    std::string why;
    if (enterPrivateNetwork(&why))
        return;
    std::fprintf(stderr, "%s: not run, as it cannot have a network of its own: %s\n", program_invocation_short_name,
                 why.c_str());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

bool enterPrivateNetwork(std::string *why)
{
    if (::unshare(CLONE_NEWNET) != 0) {
        const std::string direct = failure("unshare(CLONE_NEWNET)");
        if (!enterOwnUserNamespace(why)) {
            *why = direct + "; " + *why;
            return false;
        }
    }
    return bringLoopbackUp(why);
}
