/*
 * Serves the bus on a pseudo-terminal pair. open() creates the master and keeps a raw slave
 * descriptor of its own. readMaster() hands everything a client wrote to the bus under this port's
 * single client number. write() queues bus output in m_pending, which writePending() drains into
 * the non-blocking master, resuming through the write notifier when the terminal's queue fills. An
 * inotify watch on the slave path counts other processes' opens and closes, and readOpenEvents()
 * runs before every read and write so that an open is handled before the bytes around it.
 */
#include "SimPty.h"

#include "SimBus.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

// The port takes one bus client number however many processes open the slave. The bus signals are
// wired before open(), and write() drops output while the client count is still 0.
SimPty::SimPty(SimBus *bus, QObject *parent)
    : QObject(parent), m_bus(bus), m_client(bus->newClient())
{
    connect(m_bus, &SimBus::transmit, this, &SimPty::write);
    connect(m_bus, &SimBus::hangUp, this, &SimPty::hangUp);
}

SimPty::~SimPty()
{
    close();
}

bool SimPty::open(QString *error)
{
    // The message is built before close(), so errno still belongs to the failed step; close() then
    // undoes whatever the earlier steps opened.
    auto fail = [this, error](const char *step) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        close();
        return false;
    };

    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0)
        return fail("grantpt");
    if (::unlockpt(m_master) != 0)
        return fail("unlockpt");
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);

    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return fail("open slave");
    termios settings{};
    if (::tcgetattr(m_slave, &settings) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B38400);
    ::cfsetospeed(&settings, B38400);
    // With parity, two stop bits and RTS/CTS off and CS8 set, the line is 8N1; CLOCAL makes it
    // ignore the modem lines.
    settings.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    if (::tcsetattr(m_slave, TCSANOW, &settings) != 0)
        return fail("tcsetattr");
    // A non-blocking master lets readMaster() stop on EAGAIN and lets writePending() return on a
    // full queue instead of stalling the event loop.
    if (::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0)
        return fail("fcntl");

    // Without the watch every write goes out, as if a client were always there.
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The simulator's own slave descriptor was opened before the watch existed, so its open is not
    // counted.
    if (m_watch >= 0 && ::inotify_add_watch(m_watch, name, IN_OPEN | IN_CLOSE) >= 0) {
        m_watchNotifier = new QSocketNotifier(m_watch, QSocketNotifier::Read, this);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, &SimPty::readOpenEvents);
    } else {
        m_clients = 1;
    }

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SimPty::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // Enabled only while m_pending holds bytes: the master is nearly always writable, so a
    // standing write notifier would fire without pause.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SimPty::writePending);
    return true;
}

void SimPty::close()
{
    // Notifiers go before their descriptors and every handle is reset, so close() may run more
    // than once (on failure, hang-up and destruction).
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    delete m_watchNotifier;
    m_watchNotifier = nullptr;
    if (m_watch >= 0)
        ::close(m_watch);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = m_watch = -1;
}

void SimPty::hangUp(int client)
{
    // The terminal goes away for good, as an unplugged adapter: whoever has it open sees a hang-up.
    if (client == m_client || client == SimBus::everyClient)
        close();
}

void SimPty::readOpenEvents()
{
    if (m_watch < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    // Drains the watch until read fails. Each record is sizeof(inotify_event) plus its len bytes
    // of name, which the step at the loop's end skips.
    while ((n = ::read(m_watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN) {
                // Replies written for an earlier process must not greet this one.
                ::tcflush(m_slave, TCIFLUSH);
                m_pending.clear();
                m_bus->forgetInput(m_client);
                ++m_clients;
            } else if (event->mask & IN_CLOSE) {
                // Held at 0 so that a close whose open came before the watch cannot drive the
                // count negative.
                m_clients = qMax(0, m_clients - 1);
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

void SimPty::readMaster()
{
    // An open that came before these bytes must be seen first, or its flush would drop the reply.
    readOpenEvents();
    QByteArray received;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read
    }
    if (!received.isEmpty())
        m_bus->receive(received, m_client);
}

void SimPty::write(const QByteArray &bytes, int client)
{
    if (client != m_client && client != SimBus::everyClient)
        return;
    readOpenEvents();
    if (m_clients == 0)
        return; // nobody has the port open
    m_pending += bytes;
    writePending();
}

void SimPty::writePending()
{
    // Writes as much as the terminal takes. For example, with 10 bytes pending and 6 taken, 4
    // stay; the next write fails with EAGAIN, the loop stops, and the notifier resumes the write
    // later.
    while (!m_pending.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_pending.constData(), m_pending.size());
        if (n > 0) {
            m_pending.remove(0, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break; // the terminal's queue is full: go on when it takes bytes again
        }
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}
