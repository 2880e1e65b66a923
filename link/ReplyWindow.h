#pragma once

#include "AwaitedReplies.h"

#include <vector>

// The replies one waiting operation expects, open for as long as it waits: what has not been
// answered when the window goes is closed, so a late answer finds nothing to answer.
class ReplyWindow
{
public:
    // On the controller's table.
    ReplyWindow();
    ~ReplyWindow();
    ReplyWindow(const ReplyWindow &) = delete;
    ReplyWindow &operator=(const ReplyWindow &) = delete;

    // Opens one more entry: each expected reply is taken once.
    void expect(const AwaitedReply &reply);

private:
    AwaitedReplies &m_replies;
    std::vector<AwaitedReplies::Ticket> m_tickets;
};
