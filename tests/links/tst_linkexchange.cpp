#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "ConnectedRecord.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FrameSender.h"
#include "MySerialPort.h"
#include "ReplyWindow.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"
#include "SimBus.h"
#include "SimHost.h"
#include "WaitMs.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr quint8 model = 0x48;
constexpr quint8 id = 3;
// How long a test waits for an answer that must come: long enough for a busy machine.
constexpr int patienceMs = 30000;
const QString badPort = QStringLiteral("/dev/orvanta-no-such-port");

// Passes frames on to the real sender and keeps a copy of each, in the order they were handed over.
class RecordingSender : public FrameSender
{
public:
    explicit RecordingSender(FrameSender *next) : m_next(next) {}
    bool canSend() const override { return m_next->canSend(); }
    void send(const QByteArray &frame) override
    {
        frames << frame;
        m_next->send(frame);
    }
    QList<QByteArray> frames;

private:
    FrameSender *m_next;
};

ProgramImage patternImage()
{
    ProgramImage image;
    for (int b = 0; b < ProgramImage::blockCount; ++b) {
        for (int i = 0; i < ProgramImage::blockSize; ++i)
            image.block(b)[i] = quint8((b * 7 + i * 3) & 0x7F);
    }
    return image;
}

} // namespace

// The controller with its real links against the simulated processor: a pseudo-terminal opened
// as the serial port, and TCP on the loopback address.
class tst_LinkExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectAndBlockRead_data();
    void connectAndBlockRead();
    void liveLoadWithRepliesSpanningReads_data();
    void liveLoadWithRepliesSpanningReads();
    void replyJoinedAfterTheWindowStalls_data();
    void replyJoinedAfterTheWindowStalls();
    void sendStress_data();
    void sendStress();
    void serialOpenCloseReopen();
    void tcpReconnect();
    void peerClosesTheSocket();
    void shutdownWritesTheDisconnects_data();
    void shutdownWritesTheDisconnects();

private:
    enum Link { Serial, Tcp };
    void addLinkRows();
    void openLink(Link link);
    void openSerialLink();
    void openTcpLink(quint16 port);
    bool connectDevice();
    // The simulator sends each block reply in two writes, gapMs apart.
    void splitBlockReplies(int gapMs);
    bool loadLive();
    int blockReadRequests() const;

    std::unique_ptr<SimHost> m_host;
    FixedSerialPortNames m_names;
    DeviceRecord *m_record = nullptr;
    QString m_connectText;
};

void tst_LinkExchange::initTestCase()
{
    SerialPortNames::install(&m_names);
    appState = new AppState;
    tcpDialog = new forsettcpip;
    comCtrl = new CComCtrl;
    m_record = addDeviceRecord(model, id);
    appState->curDevice = m_record;
    appState->modelCode = model;
    appState->deviceId = id;

    // The reply slots the main window provides, reduced to what the link needs.
    connect(comCtrl, &CComCtrl::connectok, this, [this](const QString &text) {
        m_connectText = text;
        m_record->connected = text.mid(4, 2) == QLatin1String("02");
    });
    connect(comCtrl, &CComCtrl::loadcurprogramdata, this, [this](const QString &text) {
        m_record->parseBlockReply(text);
    });
}

void tst_LinkExchange::cleanupTestCase()
{
    delete tcpDialog; // stops the link threads first
    delete comCtrl;
    comCtrl = nullptr;
    deviceList.clear();
    delete appState;
    appState = nullptr;
    SerialPortNames::install(nullptr);
}

void tst_LinkExchange::init()
{
    m_host = std::make_unique<SimHost>();
    SimProcessor processor(model, id);
    processor.liveImage() = patternImage();
    m_host->bus()->addProcessor(processor);
    m_host->bus()->addProcessor(0x26, 1);
    m_record->connected = 0;
    std::fill(std::begin(m_record->blockRead), std::end(m_record->blockRead), 0);
    m_connectText.clear();
}

void tst_LinkExchange::cleanup()
{
    comCtrl->setFrameSender(comCtrl->serialPort);
    comCtrl->shutdownLink(1000);
    tcpDialog->linkMode = forsettcpip::NoLink;
    appState->linkType = 0;
    m_host.reset();
}

void tst_LinkExchange::addLinkRows()
{
    QTest::addColumn<int>("link");
    QTest::newRow("pseudo-terminal") << int(Serial);
    QTest::newRow("tcp loopback") << int(Tcp);
}

void tst_LinkExchange::openLink(Link link)
{
    if (link == Serial)
        openSerialLink();
    else
        openTcpLink(m_host->listenTcp());
}

void tst_LinkExchange::splitBlockReplies(int gapMs)
{
    SimFault split = SimFault::make(SimFault::Split, CMD_READ_BLOCK);
    split.value = gapMs;
    m_host->bus()->addFault(split);
}

void tst_LinkExchange::openSerialLink()
{
    const QString pty = m_host->openPty();
    QVERIFY(!pty.isEmpty());
    // The search skips the port that will not open.
    m_names.setNames({badPort, pty});
    readPortNames();
    QCOMPARE(comCtrl->findFirstCom(), pty);
    QVERIFY(comCtrl->openmaincom());
    tcpDialog->linkMode = forsettcpip::SerialLink;
    appState->linkType = 1;
}

void tst_LinkExchange::openTcpLink(quint16 port)
{
    QVERIFY(port != 0);
    tcpDialog->ensureForm();
    tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("127.0.0.1"));
    tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(port));
    tcpDialog->on_pushButton_ok_clicked();
    QCOMPARE(tcpDialog->tcpConnected, quint8(1));
    tcpDialog->linkMode = forsettcpip::TcpLink;
    appState->linkType = 2;
    comCtrl->connectToNetwork();
}

bool tst_LinkExchange::connectDevice()
{
    m_record->connected = 0;
    ReplyWindow answer;
    answer.expect(CMD_CONNECT);
    sendConnect();
    return QTest::qWaitFor([this] { return m_record->connected != 0; }, patienceMs);
}

int tst_LinkExchange::blockReadRequests() const
{
    return int(m_host->bus()->requestsFor(CMD_READ_BLOCK).size());
}

// Asks once for each block of the live settings and waits for them all: true when every block
// arrived without being asked for again. A reply the link lost would never come.
bool tst_LinkExchange::loadLive()
{
    const int before = blockReadRequests();
    ReplyWindow blocks;
    for (int b = 0; b < ProgramImage::blockCount; ++b) {
        blocks.expect({CMD_READ_BLOCK, b});
        sendReadLiveBlock(b);
        waitMs(50);
    }
    const bool allRead = QTest::qWaitFor([this] { return m_record->allBlocksRead(); }, patienceMs);
    return allRead && blockReadRequests() - before == ProgramImage::blockCount;
}

void tst_LinkExchange::connectAndBlockRead_data()
{
    addLinkRows();
}

void tst_LinkExchange::connectAndBlockRead()
{
    QFETCH(int, link);
    openLink(Link(link));
    QVERIFY(connectDevice());
    QVERIFY2(m_connectText.startsWith(QStringLiteral("480302")), qPrintable(m_connectText));

    QSignalSpy blocks(comCtrl, &CComCtrl::loadcurprogramdata);
    ReplyWindow answer;
    answer.expect({CMD_READ_BLOCK, 5});
    sendReadLiveBlock(5);
    QTRY_COMPARE(blocks.count(), 1);
    QVERIFY(m_record->blockRead[5]);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_record->liveImage.block(5)), ProgramImage::blockSize),
             QByteArray(reinterpret_cast<const char *>(patternImage().block(5)), ProgramImage::blockSize));
}

void tst_LinkExchange::liveLoadWithRepliesSpanningReads_data()
{
    addLinkRows();
}

void tst_LinkExchange::liveLoadWithRepliesSpanningReads()
{
    QFETCH(int, link);
    openLink(Link(link));
    QVERIFY(connectDevice());

    // Each 77-byte block reply goes out in two writes 150 ms apart, as a bridge retransmitting or a
    // slow adapter delivers it; the pieces must be joined, not given up.
    splitBlockReplies(150);
    QSignalSpy chunks(comCtrl->serialPort, &MySerialPort::mycom_dataReceived);

    QVERIFY(loadLive());
    QVERIFY(m_record->allBlocksRead());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_record->liveImage.block(0)), ProgramImage::size),
             QByteArray(reinterpret_cast<const char *>(patternImage().block(0)), ProgramImage::size));
    // The pauses reached the controller: block replies came in pieces. A busy machine may join
    // the pieces of some of them in one read, but not of all 26.
    int wholeInOneRead = 0;
    for (const QList<QVariant> &chunk : std::as_const(chunks)) {
        FrameCutter alone(Frame::replySync, Frame::replyTrailer);
        for (const QByteArray &frame : alone.feed(chunk.at(0).toByteArray(), 0))
            wholeInOneRead += Frame::command(frame) == CMD_READ_BLOCK;
    }
    QVERIFY2(wholeInOneRead < ProgramImage::blockCount, qPrintable(QString::number(wholeInOneRead)));
}

void tst_LinkExchange::replyJoinedAfterTheWindowStalls_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<bool>("timerFirst");
    for (int stallMs : {600, 1000}) {
        for (bool timerFirst : {false, true}) {
            const char *order = timerFirst ? ", timer first" : "";
            QTest::addRow("pseudo-terminal, %d ms%s", stallMs, order) << int(Serial) << stallMs << timerFirst;
            QTest::addRow("tcp loopback, %d ms%s", stallMs, order) << int(Tcp) << stallMs << timerFirst;
        }
    }
}

// The window's thread takes a reply's first part, then is kept busy while the rest arrives in
// good time: the rest is joined to it however late the thread gets to it, and even when the
// frame start's timer is handled before the notice of the rest.
void tst_LinkExchange::replyJoinedAfterTheWindowStalls()
{
    QFETCH(int, link);
    QFETCH(int, stallMs);
    QFETCH(bool, timerFirst);
    openLink(Link(link));
    QVERIFY(connectDevice());

    // Well inside the time a frame start waits, and long enough that the first part is taken
    // on its own before the stall begins.
    splitBlockReplies(250);
    QSignalSpy chunks(comCtrl->serialPort, &MySerialPort::mycom_dataReceived);
    QSignalSpy blocks(comCtrl, &CComCtrl::loadcurprogramdata);
    ReplyWindow answer;
    answer.expect({CMD_READ_BLOCK, 5});
    sendReadLiveBlock(5);

    QVERIFY(QTest::qWaitFor([&] { return !chunks.isEmpty(); }, patienceMs));
    QThread::msleep(stallMs);
    if (timerFirst) {
        auto *startAge = comCtrl->findChild<QTimer *>(QStringLiteral("frameStartAgeTimer"));
        QVERIFY(startAge);
        QVERIFY(startAge->isActive());
        QTimerEvent due(startAge->timerId());
        QCoreApplication::sendEvent(startAge, &due);
        QCOMPARE(blocks.count(), 1);
    }
    QTRY_COMPARE(blocks.count(), 1);
    QVERIFY(m_record->blockRead[5]);
}

void tst_LinkExchange::sendStress_data()
{
    addLinkRows();
}

void tst_LinkExchange::sendStress()
{
    QFETCH(int, link);
    openLink(Link(link));
    QVERIFY(connectDevice());
    connectAsRead(m_record); // its values go out as a loaded record's would
    m_host->bus()->clearLog();

    RecordingSender recorder(comCtrl->serialPort);
    comCtrl->setFrameSender(&recorder);
    m_record->transferImage = patternImage();
    for (int i = 0; i < 400; ++i) {
        sendGain(i % 12);
        sendDelay((i + 3) % 12);
        sendPeqBand(i % 12, i % 9);
        sendLimiter((i + 5) % 12);
        sendRouting(i % 8);
        if (i % 10 == 0)
            sendWriteProgramBlock(1 + i % 30, i % ProgramImage::blockCount); // whole buffers among per-byte frames
        if (i % 25 == 0)
            sendLogoLine(i % 11);
    }
    const int sent = int(recorder.frames.size());
    QVERIFY(sent >= 2000);
    QTRY_COMPARE_WITH_TIMEOUT(m_host->bus()->requestCount(), sent, 60000);

    const QList<SimRequest> received = m_host->bus()->requests();
    for (int i = 0; i < sent; ++i) {
        QVERIFY2(received.at(i).valid, qPrintable(received.at(i).describe()));
        QCOMPARE(received.at(i).bytes.toHex(), recorder.frames.at(i).toHex());
    }
}

void tst_LinkExchange::serialOpenCloseReopen()
{
    openSerialLink();
    QVERIFY(connectDevice());

    comCtrl->serialPort->closePort();
    comCtrl->linkOpen = 0;
    comCtrl->curPortName.clear();
    QVERIFY(!comCtrl->frameSender()->canSend());

    QVERIFY(comCtrl->openmaincom());
    QVERIFY(comCtrl->serialPort->isReceiving());
    QVERIFY(connectDevice());
    QVERIFY(loadLive());
}

void tst_LinkExchange::tcpReconnect()
{
    const quint16 port = m_host->listenTcp();
    openTcpLink(port);
    QVERIFY(connectDevice());

    tcpDialog->tcpLink->disconnectFromServer();
    QTRY_VERIFY(!tcpDialog->tcpLink->isConnected());
    QVERIFY(!connectDevice());

    openTcpLink(port);
    QVERIFY(connectDevice());
}

void tst_LinkExchange::peerClosesTheSocket()
{
    const quint16 port = m_host->listenTcp();
    openTcpLink(port);
    QVERIFY(connectDevice());

    m_host.reset(); // the processor goes away, closing its side
    QTRY_VERIFY(!tcpDialog->tcpLink->isConnected());
    QVERIFY(!connectDevice()); // sent into nothing, without harm

    init();
    openTcpLink(m_host->listenTcp());
    QVERIFY(connectDevice());
}

void tst_LinkExchange::shutdownWritesTheDisconnects_data()
{
    addLinkRows();
}

void tst_LinkExchange::shutdownWritesTheDisconnects()
{
    QFETCH(int, link);
    openLink(Link(link));
    QVERIFY(connectDevice());
    addDeviceRecord(0x26, 1);
    m_host->bus()->clearLog();

    sendDisconnectAll();
    QVERIFY(comCtrl->shutdownLink(1000));
    QVERIFY(!comCtrl->serialPort->hasSendThread());
    QTRY_COMPARE(m_host->bus()->requestsFor(CMD_DISCONNECT).size(), deviceList.size());
    removeDeviceRecord(0x26, 1);
}

QTEST_MAIN(tst_LinkExchange)
#include "tst_linkexchange.moc"
