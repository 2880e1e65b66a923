#pragma once

#include <QList>
#include <QtGlobal>

// A port on 127.0.0.1 where a connect neither succeeds nor fails: it listens with a full queue of
// connections it never takes, so the kernel drops further connection requests unanswered.
class UnansweredPort
{
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort &) = delete;
    UnansweredPort &operator=(const UnansweredPort &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};
