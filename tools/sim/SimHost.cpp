#include "SimHost.h"

#include "SimBus.h"
#include "SimPty.h"
#include "SimTcpServer.h"

SimHost::SimHost(QObject *parent)
    : QObject(parent), m_context(new QObject), m_bus(new SimBus(m_context))
{
    m_thread.setObjectName(QStringLiteral("orvanta-sim"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

SimHost::~SimHost()
{
    // The transports and the bus own sockets and timers of the worker: they go there, transports
    // (made last) first, so nothing reaches the bus while it goes.
    QMetaObject::invokeMethod(m_context, [this] {
        const QObjectList children = m_context->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            delete *it;
    }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

quint16 SimHost::listenTcp(quint16 port, QString *error)
{
    quint16 chosen = 0;
    QMetaObject::invokeMethod(m_context, [&] {
        auto *server = new SimTcpServer(m_bus, m_context);
        if (server->listen(port, error))
            chosen = server->port();
        else
            delete server;
    }, Qt::BlockingQueuedConnection);
    return chosen;
}

QString SimHost::openPty(QString *error)
{
    QString path;
    QMetaObject::invokeMethod(m_context, [&] {
        auto *pty = new SimPty(m_bus, m_context);
        if (pty->open(error))
            path = pty->slavePath();
        else
            delete pty;
    }, Qt::BlockingQueuedConnection);
    return path;
}
