#include "ReplyWindow.h"

#include "CComCtrl.h"

ReplyWindow::ReplyWindow()
    : ReplyWindow(comCtrl->awaitedReplies())
{
}

ReplyWindow::ReplyWindow(AwaitedReplies &replies)
    : m_replies(replies)
{
}

ReplyWindow::~ReplyWindow()
{
    for (AwaitedReplies::Ticket ticket : m_tickets)
        m_replies.close(ticket);
}

void ReplyWindow::expect(const AwaitedReply &reply)
{
    m_tickets.push_back(m_replies.open(reply));
}
