#pragma once

#include "AwaitedReplies.h"
#include "Frame.h"
#include "ReadChunk.h"

#include <QObject>
#include <QString>
#include <QTimer>

class FrameSender;
class MySerialPort;
class net_if;

// The one communication controller: builds request frames and hands them to the link, cuts the
// received bytes into reply frames and turns each into a signal.
class CComCtrl : public QObject
{
    Q_OBJECT

public:
    // A serial search probes at most this many ports, from findFirstCom on.
    static constexpr int maxProbes = 30;

    explicit CComCtrl(QObject *parent = nullptr);
    ~CComCtrl() override;

    // Link control, GUI thread.
    QString portName() const { return curPortName; }
    // The first port of the port list that opens, left closed; "nocom" when none does.
    QString findFirstCom();
    // The next port after portIndex that opens, left closed; "endcom" when none is left.
    QString findNextCom();
    // Opens the current port with the port settings and starts the link threads.
    bool openmaincom();
    // Starts the link threads for the TCP link.
    void connectToNetwork();
    void stopThreads();
    // At exit: waits, at most timeoutMs, until every frame handed over is written, then stops the
    // link threads, drops the TCP connection and closes the serial port. Call it before anything
    // the link threads use is destroyed.
    bool shutdownLink(int timeoutMs);

    void setFrameSender(FrameSender *sender) { m_sender = sender; }
    FrameSender *frameSender() const { return m_sender; }

    // Payload text: LEN then the payload bytes, as hex text. Both hand the frame over whole; the
    // long frames (a boot-logo line, a program block) leave no debug line of their bytes.
    void sendFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText);
    void sendFrameWhole(quint8 model, quint8 id, quint8 command, const QString &payloadText);

    void dispatchReply(const QString &text);

    // While a serial search probes the ports, whatever answers at a record's address may be another
    // processor: no frame is sent for the records, only the search's own.
    bool probingPorts() const { return m_probingPorts; }
    void setProbingPorts(bool probing);

    // The replies the waiting operations expect; the others are dropped.
    AwaitedReplies &awaitedReplies() { return m_awaitedReplies; }

    // Set by any search reply; cleared by the search before it sends.
    quint8 deviceFound = 0;
    // The serial port in use, shown with ":OK" in the status line.
    QString curPortName = QStringLiteral("COM1");
    // The port and link threads that carry the traffic.
    MySerialPort *serialPort;
    // Never connected; making it runs the ARP exchange once.
    net_if *ownTcpLink;
    // 1 while the link threads run for an open serial port or for the TCP link.
    quint8 linkOpen = 0;
    // Position in the port list of the port probed last.
    int portIndex = 0;

signals:
    void refreshcomdlg();
    void findok(quint8 modelCode, quint8 deviceId);
    void connectok(const QString &text);
    void readprogramname(const QString &text);
    void loadcurprogramdata(const QString &text);
    void loadcurprogramisready();
    void loadwritecurprogram1to25isokflag();
    void loadcopy();
    void loadname();
    void lockreturn(bool accepted);
    void loadcurprogram1to25isokflag();
    void writeok(const QString &text);
    void muterevok(const QString &text);
    void logreturn();
    void readlight(const QString &text);
    void probingPortsChanged(bool probing);

public slots:
    // Bytes the link read at readAtMs (on readClockMs()), now by default.
    void dataReceived(const QByteArray &bytes, qint64 readAtMs = readClockMs());

protected:
    // Drops bytes held from an earlier link so a new link starts clean.
    void resetReceiver();

private:
    void handOver(const QByteArray &frame);
    void dispatchReplies(const QList<QByteArray> &frames);
    // Aims the timer at the moment the held frame start has waited its time since it was read;
    // stops it with nothing held.
    void aimStartWait();
    // The held start has waited its time: what the link read before now is cut first, then the
    // starts still waiting that long are given up.
    void startWaitEnded();
    QByteArray buildFrame(quint8 model, quint8 id, quint8 command, const QString &payloadText) const;
    bool fromAddressedDevice(const QByteArray &frame) const;
    bool reportsLostConnection(quint8 command) const;

    bool probe(const QString &name);
    void startLinkThreads();

    FrameSender *m_sender = nullptr;
    int m_probeCount = 0;
    bool m_probingPorts = false;
    // Its times are on readClockMs(): when the link read the bytes, and when the timer below fires.
    FrameCutter m_replyCutter{Frame::replySync, Frame::replyTrailer};
    // Measures the age of the frame start the cutter holds, from when its first byte was read;
    // runs only while bytes are held, until that start has waited its time.
    QTimer m_startAgeTimer{this};
    AwaitedReplies m_awaitedReplies;
};

extern CComCtrl *comCtrl;

// A serial search is probing the ports: whatever answers at a record's address may be another
// processor, so nothing is sent for the records, no level is taken for theirs and throttled edits
// wait. False while no controller exists.
bool linkProbingPorts();
