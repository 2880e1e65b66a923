/*
 * Drives the simulated bus. receive() cuts each client's bytes into frames with its own
 * FrameCutter, handleFrame() validates, logs and lets the addressed processor answer, and shape()
 * applies the active faults before writeOut() hands replies to m_queue, whose signals become
 * transmit() and hangUp(). Work under m_mutex only collects log entries and outgoing replies;
 * signals and queue pushes follow after the lock is released. The private helpers take no lock and
 * are called with m_mutex held. Fault counters advance as requests and replies pass, so call order
 * decides which fault applies.
 */
#include "SimBus.h"

#include "Commands.h"
#include "RequestFormat.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace {

bool isLockCommand(quint8 command)
{
    return command == CMD_DEVICE_LOCK || command == CMD_PROJECT_LOCK;
}

template <typename T>
void trim(QList<T> &list, int limit)
{
    if (list.size() > limit)
        list.remove(0, list.size() - limit);
}

} // namespace

SimBus::SimBus(QObject *parent)
    : QObject(parent), m_queue(this)
{
    m_clock.start();
    // Each write is recorded with its time under the lock, and transmitted only after the lock is
    // released.
    connect(&m_queue, &ReplyQueue::written, this, [this](const QByteArray &bytes, int client) {
        {
            QMutexLocker locker(&m_mutex);
            m_writes.append({m_clock.elapsed(), bytes, client});
            trim(m_writes, logLimit);
        }
        emit transmit(bytes, client);
    });
    connect(&m_queue, &ReplyQueue::hungUp, this, &SimBus::hangUp);
}

SimBus::~SimBus() = default;

int SimBus::newClient()
{
    QMutexLocker locker(&m_mutex);
    // Numbers start at 1, so they differ from receive()'s default client 0.
    return ++m_lastClient;
}

SimProcessor *SimBus::find(quint8 model, quint8 id)
{
    // addProcessor keeps model plus id unique, so the first match is the only one.
    for (SimProcessor &processor : m_processors) {
        if (processor.model() == model && processor.id() == id)
            return &processor;
    }
    return nullptr;
}

const SimProcessor *SimBus::find(quint8 model, quint8 id) const
{
    // Shares the lookup with the non-const overload; nothing is changed through the result.
    return const_cast<SimBus *>(this)->find(model, id);
}

void SimBus::addProcessor(const SimProcessor &processor)
{
    QMutexLocker locker(&m_mutex);
    if (SimProcessor *existing = find(processor.model(), processor.id()))
        *existing = processor;
    else
        m_processors.append(processor);
}

bool SimBus::hasProcessor(quint8 model, quint8 id) const
{
    QMutexLocker locker(&m_mutex);
    return find(model, id) != nullptr;
}

SimProcessor SimBus::processor(quint8 model, quint8 id) const
{
    QMutexLocker locker(&m_mutex);
    const SimProcessor *processor = find(model, id);
    // Copied while locked, so the caller gets a consistent snapshot.
    return processor ? *processor : SimProcessor(model, id);
}

bool SimBus::updateProcessor(quint8 model, quint8 id, const std::function<void(SimProcessor &)> &change)
{
    QMutexLocker locker(&m_mutex);
    SimProcessor *processor = find(model, id);
    // The change runs with m_mutex held; QMutex is not recursive here, so a change that called the
    // bus would deadlock.
    if (processor)
        change(*processor);
    return processor != nullptr;
}

void SimBus::addFault(const SimFault &fault)
{
    QMutexLocker locker(&m_mutex);
    // The seen and applied counters start at zero, so a fault added again counts its matches
    // afresh.
    m_faults.append({fault});
}

void SimBus::clearFaults()
{
    QMutexLocker locker(&m_mutex);
    m_faults.clear();
}

QList<SimFault> SimBus::faults() const
{
    QMutexLocker locker(&m_mutex);
    QList<SimFault> faults;
    // Only the definitions are returned; the counters stay inside.
    for (const ActiveFault &active : m_faults)
        faults.append(active.fault);
    return faults;
}

QList<SimRequest> SimBus::requests() const
{
    QMutexLocker locker(&m_mutex);
    return m_log;
}

QList<SimRequest> SimBus::requestsFor(quint8 command) const
{
    QMutexLocker locker(&m_mutex);
    QList<SimRequest> matching;
    for (const SimRequest &request : m_log) {
        // Only entries that hold a frame are matched by command.
        if (request.isFrame() && request.command() == command)
            matching.append(request);
    }
    return matching;
}

int SimBus::requestCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_log.size();
}

QList<SimWrite> SimBus::writes() const
{
    QMutexLocker locker(&m_mutex);
    return m_writes;
}

void SimBus::clearLog()
{
    QMutexLocker locker(&m_mutex);
    m_log.clear();
    m_writes.clear();
}

bool SimBus::waitForRequests(int count, int timeoutMs) const
{
    // The deadline starts before the lock is taken, so waiting for the lock counts against the
    // timeout.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker locker(&m_mutex);
    // The loop absorbs wakeups from log() that still leave too few entries; after a timeout the
    // count is checked once more.
    while (m_log.size() < count) {
        if (!m_logGrew.wait(&m_mutex, deadline))
            return m_log.size() >= count;
    }
    return true;
}

bool SimBus::sendMuteReport(quint8 model, quint8 id)
{
    if (!hasProcessor(model, id))
        return false;
    // Writing belongs to the bus's thread: run there, at once when already on it.
    QMetaObject::invokeMethod(this, [this, model, id] {
        QList<Outgoing> out;
        {
            QMutexLocker locker(&m_mutex);
            // The processor is looked up again when the call runs, since it may have been replaced
            // after the hasProcessor() test.
            if (const SimProcessor *sender = find(model, id)) {
                // The report goes through the same fault shaping as replies, matched as
                // CMD_MUTE_REPORT with no block, and goes to every client.
                if (auto outgoing = shape(*sender, sender->muteReport(), CMD_MUTE_REPORT, -1, everyClient))
                    out.append(*outgoing);
            }
        }
        writeOut({}, out);
    });
    return true;
}

void SimBus::forgetInput(int client)
{
    QMutexLocker locker(&m_mutex);
    // Bytes of a partly cut frame are lost; the next receive() for this client creates a fresh
    // cutter.
    m_cutters.remove(client);
}

void SimBus::receive(const QByteArray &bytes, int client)
{
    QList<SimRequest> logged;
    QList<Outgoing> out;
    {
        QMutexLocker locker(&m_mutex);
        auto found = m_cutters.find(client);
        if (found == m_cutters.end())
            found = m_cutters.insert(client, FrameCutter(Frame::requestSync, Frame::requestTrailer));
        FrameCutter &cutter = found.value();
        // Bytes held before and still held after feeding are counted to find what the cutter threw
        // away: 3 held plus 10 new, with frames of 9 bytes and 1 byte left pending, make 3
        // discarded.
        const int held = cutter.pendingBytes();
        const QList<QByteArray> frames = cutter.feed(bytes, m_clock.elapsed());
        int framed = 0;
        for (const QByteArray &frame : frames)
            framed += frame.size();
        const int discarded = held + bytes.size() - framed - cutter.pendingBytes();
        if (discarded > 0) {
            SimRequest junk;
            junk.timeMs = m_clock.elapsed();
            junk.client = client;
            junk.error = QStringLiteral("%1 bytes outside any request frame were dropped").arg(discarded);
            log(junk);
            logged.append(junk);
        }
        for (const QByteArray &frame : frames)
            handleFrame(frame, client, logged, out);
    }
    // Signals and queue pushes wait until the lock is released, so receivers may call back into
    // the bus.
    writeOut(logged, out);
}

void SimBus::handleFrame(const QByteArray &frame, int client, QList<SimRequest> &logged, QList<Outgoing> &out)
{
    SimRequest request;
    request.timeMs = m_clock.elapsed();
    request.client = client;
    request.bytes = frame;
    request.error = RequestFormat::problem(frame);
    request.valid = request.error.isEmpty();

    // Only a valid request reaches a processor; an invalid or unaddressed one is still logged but
    // not answered.
    SimProcessor *addressed = request.valid ? find(request.model(), request.id()) : nullptr;
    if (addressed) {
        const quint8 command = request.command();
        const QByteArray payload = request.payload();
        // The second payload byte serves as block number for fault matching; shorter payloads give
        // -1.
        const int block = payload.size() >= 2 ? quint8(payload.at(1)) : -1;
        // A refusal fault answers in the processor's place, so the processor does not act on the
        // request.
        std::optional<SimReply> reply = refusal(command, block);
        if (!reply)
            reply = addressed->answer(command, payload);
        if (reply) {
            request.answered = true;
            if (auto outgoing = shape(*addressed, *reply, command, block, client))
                out.append(*outgoing);
            // Panel changes are simulated only for requests that got a reply, and their reports
            // queue after it.
            panelChanges(*addressed, command, block, out);
        }
    }
    log(request);
    logged.append(request);
}

// The refusals replace the processor's own judgement, before it acts on the request.
std::optional<SimReply> SimBus::refusal(quint8 command, int block)
{
    // The first fault that takes the request wins; takes() is reached only when kind and command
    // match, so the counters of other faults do not move.
    for (ActiveFault &active : m_faults) {
        const SimFault::Kind kind = active.fault.kind;
        if (kind == SimFault::RefuseLock && isLockCommand(command) && takes(active, command, block))
            return SimReply{command, QByteArray(1, '\0')};
        // A refused connect is answered with a disconnect carrying no payload.
        if (kind == SimFault::RefuseConnect && command == CMD_CONNECT && takes(active, command, block))
            return SimReply{CMD_DISCONNECT, {}};
    }
    return std::nullopt;
}

void SimBus::panelChanges(SimProcessor &processor, quint8 command, int block, QList<Outgoing> &out)
{
    for (ActiveFault &active : m_faults) {
        // Every PanelMute fault that takes the command toggles the mute once and queues one report
        // for all clients.
        if (active.fault.kind != SimFault::PanelMute || !takes(active, command, block))
            continue;
        processor.toggleMute(active.fault.value);
        if (auto report = shape(processor, processor.muteReport(), CMD_MUTE_REPORT, -1, everyClient))
            out.append(*report);
    }
}

bool SimBus::takes(ActiveFault &active, quint8 command, int block)
{
    // seen counts every matching request, applied only those the fault acted on. With after 2 and
    // times 1 the first two matches are skipped, the third is acted on and the rest are ignored; a
    // negative times has no limit.
    if (!active.fault.concerns(command, block))
        return false;
    ++active.seen;
    if (active.seen <= active.fault.after)
        return false;
    if (active.fault.times >= 0 && active.applied >= active.fault.times)
        return false;
    ++active.applied;
    return true;
}

std::optional<SimBus::Outgoing> SimBus::shape(const SimProcessor &sender, const SimReply &reply,
                                              quint8 requestCommand, int block, int client)
{
    quint8 id = sender.id();
    QByteArray payload = reply.payload;
    bool dropped = false;
    bool hangUp = false;
    int hangUpAfterMs = -1;
    bool badChecksum = false;
    std::optional<quint8> strayLen;
    QByteArray garbage;
    ReplyQueue::Shape timing;

    // Refusal and panel faults are skipped here without touching their counters. Each other fault
    // that takes the request adds its effect: delays add up, the last Split or Coalesce wins and
    // garbage bytes join in order.
    for (ActiveFault &active : m_faults) {
        const SimFault &fault = active.fault;
        if (fault.kind == SimFault::RefuseLock || fault.kind == SimFault::RefuseConnect
            || fault.kind == SimFault::PanelMute)
            continue;
        if (!takes(active, requestCommand, block))
            continue;
        switch (fault.kind) {
        case SimFault::Drop: dropped = true; break;
        case SimFault::Delay: timing.delayMs += fault.value; break;
        case SimFault::Split:
            timing.splitAt = fault.splitAt;
            timing.splitGapMs = fault.value;
            break;
        case SimFault::Coalesce: timing.coalesce = fault.value; break;
        case SimFault::Garbage: garbage += fault.bytes; break;
        case SimFault::BadChecksum: badChecksum = true; break;
        case SimFault::ShortLen: payload.chop(qMin(fault.value, int(payload.size()))); break;
        // Without a value the id moves to the next address, wrapping 32 round to 1.
        case SimFault::WrongAddress: id = fault.value > 0 ? quint8(fault.value) : quint8(id % 32 + 1); break;
        case SimFault::HangUp: hangUp = true; break;
        case SimFault::StraySync: strayLen = quint8(fault.value); break;
        case SimFault::HangUpAfter: hangUpAfterMs = fault.value; break;
        case SimFault::RefuseLock:
        case SimFault::RefuseConnect:
        case SimFault::PanelMute: break;
        }
    }
    // A hang-up wins over every other effect, a drop included, and keeps only the timing.
    if (hangUp)
        return Outgoing{{}, client, timing, true};
    if (dropped)
        return std::nullopt;

    // LEN is taken from the payload after any ShortLen chop.
    QByteArray frame = Frame::encode(Frame::replySync, sender.model(), id, reply.command,
                                     char(payload.size()) + payload, Frame::replyTrailer);
    if (badChecksum) {
        // The checksum byte follows the payload; adding 1 within seven bits changes it, so 0x7F
        // becomes 0x00.
        char &checksum = frame[Frame::PayloadOffset + payload.size()];
        checksum = char((quint8(checksum) + 1) & 0x7F);
    }
    if (strayLen) {
        // A stray sync keeps only the bytes before LEN and appends the chosen LEN, so no payload,
        // checksum or trailer follows.
        frame.truncate(Frame::LenOffset);
        frame += char(*strayLen);
    }
    // Garbage goes ahead of the frame in the same write.
    return Outgoing{garbage + frame, client, timing, false, hangUpAfterMs};
}

void SimBus::log(const SimRequest &request)
{
    // Called with m_mutex held; wakeAll lets waitForRequests() check the size again.
    m_log.append(request);
    trim(m_log, logLimit);
    m_logGrew.wakeAll();
}

void SimBus::writeOut(const QList<SimRequest> &logged, const QList<Outgoing> &out)
{
    // Log signals go first, then each reply enters the queue in the order the requests produced
    // them.
    for (const SimRequest &request : logged)
        emit requestReceived(request);
    for (const Outgoing &outgoing : out) {
        if (outgoing.hangUp)
            m_queue.pushHangUp(outgoing.client, outgoing.shape.delayMs);
        else
            m_queue.push(outgoing.bytes, outgoing.client, outgoing.shape);
        // The hang-up's earliest time adds the reply's own delay: a delay of 100 and 50 after give
        // 150, and the queue still keeps it behind the reply.
        if (outgoing.hangUpAfterMs >= 0)
            m_queue.pushHangUp(outgoing.client, outgoing.shape.delayMs + outgoing.hangUpAfterMs);
    }
}
