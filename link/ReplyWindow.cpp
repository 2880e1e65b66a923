/*
 * Holds a ticket for each reply it opens on the controller's table and closes them all when
 * destroyed.
 */
#include "ReplyWindow.h"

#include "CComCtrl.h"

ReplyWindow::ReplyWindow()
    : m_replies(comCtrl->awaitedReplies())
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
