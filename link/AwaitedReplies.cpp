#include "AwaitedReplies.h"

#include "Commands.h"
#include "Frame.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int noKey = -1;

// Each gated reply, the request it answers, the payload byte that names what it answers, and
// whether it ends the wait.
struct Gate
{
    quint8 reply;
    quint8 request;
    int keyByte;
    bool answers;
};

constexpr Gate gates[] = {
    {CMD_CONNECT, CMD_CONNECT, noKey, true},
    // "Not connected" may be a refusal or a late answer to an earlier disconnect: it is shown, and
    // the connect goes on waiting for its own answer.
    {CMD_DISCONNECT, CMD_CONNECT, noKey, false},
    {CMD_READ_BLOCK, CMD_READ_BLOCK, 1, true},
    {CMD_WRITE_BLOCK, CMD_WRITE_BLOCK, 1, true},
    {CMD_READ_PROGRAM_NAME, CMD_READ_PROGRAM_NAME, 0, true},
    {CMD_RECALL_PROGRAM, CMD_RECALL_PROGRAM, noKey, true},
    {CMD_RESET_PROGRAMS, CMD_RESET_PROGRAMS, noKey, true},
    {CMD_DELETE_PROGRAM, CMD_DELETE_PROGRAM, noKey, true},
    {CMD_SAVE_PROGRAM, CMD_SAVE_PROGRAM, noKey, true},
    {CMD_COPY_CHANNEL, CMD_COPY_CHANNEL, noKey, true},
    {CMD_LINK, CMD_LINK, noKey, true},
    {CMD_DEVICE_LOCK, CMD_DEVICE_LOCK, noKey, true},
    {CMD_PROJECT_LOCK, CMD_PROJECT_LOCK, noKey, true},
    {CMD_LOGO_LINE, CMD_LOGO_LINE, noKey, true},
};

const Gate *gateOf(quint8 replyCommand)
{
    const auto found = std::find_if(std::begin(gates), std::end(gates),
                                    [replyCommand](const Gate &gate) { return gate.reply == replyCommand; });
    return found == std::end(gates) ? nullptr : found;
}

} // namespace

bool AwaitedReplies::isGated(quint8 replyCommand)
{
    return gateOf(replyCommand) != nullptr;
}

AwaitedReplies::Ticket AwaitedReplies::open(const AwaitedReply &reply, QDeadlineTimer until)
{
    dropExpired();
    m_open.push_back({++m_lastTicket, reply, until});
    return m_lastTicket;
}

void AwaitedReplies::close(Ticket ticket)
{
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [ticket](const Entry &e) { return e.ticket == ticket; }),
                 m_open.end());
}

void AwaitedReplies::dropExpired()
{
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [](const Entry &e) { return e.until.hasExpired(); }),
                 m_open.end());
}

bool AwaitedReplies::take(const QByteArray &frame)
{
    dropExpired();
    const Gate *gate = gateOf(Frame::command(frame));
    if (!gate)
        return false;
    const QByteArray payload = Frame::payload(frame);
    const int key = gate->keyByte == noKey || gate->keyByte >= payload.size() ? AwaitedReply::anyKey
                                                                               : quint8(payload.at(gate->keyByte));
    // The oldest entry first: replies come back in the order their requests went out.
    const auto answered = std::find_if(m_open.begin(), m_open.end(), [gate, key](const Entry &e) {
        return e.reply.request == gate->request && (e.reply.key == AwaitedReply::anyKey || e.reply.key == key);
    });
    if (answered == m_open.end())
        return false;
    if (gate->answers)
        m_open.erase(answered);
    return true;
}
