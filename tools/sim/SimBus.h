#pragma once

#include "Frame.h"
#include "ReplyQueue.h"
#include "SimFault.h"
#include "SimProcessor.h"
#include "SimRequest.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <functional>

// Several simulated processors sharing one link. Bytes from the link go to receive(); each
// request is checked, logged and answered by the processor it addresses (no other answers, and
// nobody answers a request that is not valid); the replies pass through the fault switches and
// leave through transmit().
//
// A transport may serve several clients at once (TCP connections, a pseudo-terminal): each has
// a number of its own, its bytes are cut into frames apart from the others', and the replies
// go back to it alone. Unsolicited reports go to every client.
//
// Threads: receive(), forgetInput() and the signals belong to the thread the bus lives in (the
// transports call them there). Every other public function may be called from any thread: the
// state is guarded by one mutex, and actions that write on the link are posted to the bus's
// thread. Signals reach receivers in other threads queued.
class SimBus : public QObject
{
    Q_OBJECT

public:
    static constexpr int logLimit = 100000; // oldest entries go first
    static constexpr int everyClient = -1;

    explicit SimBus(QObject *parent = nullptr);
    ~SimBus() override;

    // A number for a new client of a transport.
    int newClient();

    // Adds a processor, replacing one with the same address.
    void addProcessor(const SimProcessor &processor);
    void addProcessor(quint8 model, quint8 id) { addProcessor(SimProcessor(model, id)); }
    bool hasProcessor(quint8 model, quint8 id) const;
    // A copy of the processor's present state; a default processor if there is none.
    SimProcessor processor(quint8 model, quint8 id) const;
    // Runs `change` on the processor under the bus's lock. `change` must not call the bus.
    bool updateProcessor(quint8 model, quint8 id, const std::function<void(SimProcessor &)> &change);

    void addFault(const SimFault &fault);
    void clearFaults();
    QList<SimFault> faults() const;

    QList<SimRequest> requests() const;
    QList<SimRequest> requestsFor(quint8 command) const;
    int requestCount() const;
    QList<SimWrite> writes() const;
    void clearLog();
    // Blocks the calling thread (no events processed) until the log holds `count` entries.
    bool waitForRequests(int count, int timeoutMs) const;
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // Writes the processor's unsolicited mute report. False when no such processor exists.
    bool sendMuteReport(quint8 model, quint8 id);

public slots:
    void receive(const QByteArray &bytes, int client = 0);
    // Forgets a partly received frame of the client (it went away, or another took its place).
    void forgetInput(int client);

signals:
    // Bytes for one client, or for everyClient.
    void transmit(const QByteArray &bytes, int client);
    // The transport drops the client's link (everyClient: every link it serves).
    void hangUp(int client);
    void requestReceived(const SimRequest &request);

private:
    struct ActiveFault
    {
        SimFault fault;
        int seen = 0;
        int applied = 0;
    };
    struct Outgoing
    {
        QByteArray bytes;
        int client;
        ReplyQueue::Shape shape;
        bool hangUp = false; // no bytes: the link goes down instead
        int hangUpAfterMs = -1; // the link goes down this long after the bytes are written
    };

    SimProcessor *find(quint8 model, quint8 id);
    const SimProcessor *find(quint8 model, quint8 id) const;
    void handleFrame(const QByteArray &frame, int client, QList<SimRequest> &logged, QList<Outgoing> &out);
    std::optional<SimReply> refusal(quint8 command, int block);
    // What happens on the processor's own front panel while it answers, reported after the reply.
    void panelChanges(SimProcessor &processor, quint8 command, int block, QList<Outgoing> &out);
    bool takes(ActiveFault &active, quint8 command, int block);
    std::optional<Outgoing> shape(const SimProcessor &sender, const SimReply &reply, quint8 requestCommand, int block,
                                  int client);
    void log(const SimRequest &request);
    void writeOut(const QList<SimRequest> &logged, const QList<Outgoing> &out);

    mutable QMutex m_mutex;
    mutable QWaitCondition m_logGrew;
    QElapsedTimer m_clock;
    QHash<int, FrameCutter> m_cutters;
    int m_lastClient = 0;
    QList<SimProcessor> m_processors;
    QList<ActiveFault> m_faults;
    QList<SimRequest> m_log;
    QList<SimWrite> m_writes;
    ReplyQueue m_queue;
};
