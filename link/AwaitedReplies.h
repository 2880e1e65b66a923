#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QtGlobal>

#include <vector>

// One reply an operation waits for: the command of its request and, where the reply names it, the
// block (block reads and writes) or the program (program names) it answers.
struct AwaitedReply
{
    static constexpr int anyKey = -1;

    AwaitedReply(quint8 requestCommand, int replyKey = anyKey)
        : request(requestCommand)
        , key(replyKey)
    {
    }

    quint8 request;
    int key;
};

// The replies the waiting operations expect now. An operation opens one entry per reply it waits
// for and closes what is left when it stops waiting; a reply is taken only when it answers an open
// entry, which it then closes. So an answer nobody asked for, one that comes after its operation
// gave up, and a second answer to a repeated request change nothing.
//
// Only the replies that answer a request are gated this way (connect, block read and write,
// program name, recall, reset, delete, save, channel copy, link, locks, logo lines); the search
// reply, the mute report, the level reply and the parameter acknowledgements are not.
class AwaitedReplies
{
public:
    using Ticket = quint64;

    // Whether a reply with this command is taken only while awaited.
    static bool isGated(quint8 replyCommand);

    // Opens one entry, until it is answered, closed, or the deadline passes.
    Ticket open(const AwaitedReply &reply, QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    void close(Ticket ticket);

    // True when the reply frame belongs to an open entry; the entry is closed when the reply
    // answers it (a connect's "not connected" does not: the connect waits on).
    bool take(const QByteArray &frame);

private:
    struct Entry
    {
        Ticket ticket;
        AwaitedReply reply;
        QDeadlineTimer until;
    };

    void dropExpired();

    std::vector<Entry> m_open;
    Ticket m_lastTicket = 0;
};
