/*
 * Tests the serial port wrapper, its send and receive threads, the controller's port probing and
 * opening, and the port dialog, each driven through pseudo-terminal pairs whose master side the
 * test reads and writes. The globals appState, tcpDialog and comCtrl are built once, and a fixed
 * list of port names is installed as the name source for every test. Each test gets two fresh
 * terminal pairs, and cleanup closes the port, stops the threads and replaces comCtrl, so each
 * test starts from an unopened controller. Several tests switch tcpDialog->linkMode, which decides
 * whether the wrapper sends, receives or counts a closed port against it.
 */
#include "AppState.h"
#include "CComCtrl.h"
#include "DialogCom.h"
#include "MySerialPort.h"
#include "PtyPair.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// The serial port wrapper, its link threads and the controller's serial link control, on
// pseudo-terminals in place of serial ports.
class tst_SerialLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void framesLeaveWholeAndInOrder();
    void linkModeNoneDropsFrames();
    void receivedBytesReachTheController();
    void portGoneIsReportedOnce();
    void closeThenOpenRestoresTheThreads();
    void startReceivingResults();
    void canSendFollowsThreadAndPort();
    void probes_data();
    void probes();
    void probingStopsAfterThirtyPorts();
    void openmaincomOnAPortThatWillNotOpen();
    void openmaincomOpensAndStartsTheThreads();
    void stopThreadsWithoutThreads();
    void dialogReadsThePortNames();
    void dialogKeepsFormNamesWithoutPorts();
    void dialogFindComSkipsBadPortsAndKeepsTcp();
    void controllerCloseDropsTcp();

private:
    void useNames(const QStringList &names);

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<PtyPair> m_pty2;
    FixedSerialPortNames m_names;
};

// The name source is installed by address, so m_names must outlive every test; cleanupTestCase
// installs nullptr before the object goes away.
void tst_SerialLink::initTestCase()
{
    appState = new AppState;
    tcpDialog = new forsettcpip;
    comCtrl = new CComCtrl;
    SerialPortNames::install(&m_names);
}

void tst_SerialLink::cleanupTestCase()
{
    // The link is shut down with a limit of 500 before the dialog and the controller it belongs to
    // are deleted.
    comCtrl->shutdownLink(500);
    delete tcpDialog;
    delete comCtrl;
    comCtrl = nullptr;
    delete appState;
    appState = nullptr;
    SerialPortNames::install(nullptr);
}

void tst_SerialLink::init()
{
    m_pty = std::make_unique<PtyPair>();
    m_pty2 = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid() && m_pty2->isValid());
    // Reset here because tests switch the mode to TcpLink or NoLink and leave it that way.
    tcpDialog->linkMode = forsettcpip::SerialLink;
}

void tst_SerialLink::cleanup()
{
    // The port is closed and the threads stopped before the controller is deleted and before the
    // terminal pairs it may still hold open are released.
    comCtrl->serialPort->closePort();
    comCtrl->stopThreads();
    comCtrl->linkOpen = 0;
    // A fresh wrapper per test, so no restored threads carry over.
    delete comCtrl;
    comCtrl = new CComCtrl;
    m_pty.reset();
    m_pty2.reset();
}

void tst_SerialLink::useNames(const QStringList &names)
{
    // An empty list leaves the current port as it was.
    setPortList(names);
    if (!names.isEmpty())
        setCurrentPort(names.first());
}

void tst_SerialLink::framesLeaveWholeAndInOrder()
{
    MySerialPort port;
    QVERIFY(port.openPort(m_pty->slavePath()));
    port.createSendThread();

    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        // Short frames, and now and then a long one.
        const QByteArray frame = QByteArray(i % 7 == 0 ? 77 : 3, char(i)) + QByteArray::number(i);
        port.send(frame);
        expected += frame;
    }
    // Waits for the send thread to drain its queue before reading, with a 5 s deadline.
    QVERIFY(port.waitForSent(QDeadlineTimer(5000)));
    QCOMPARE(m_pty->read(int(expected.size()), 5000), expected);
}

void tst_SerialLink::linkModeNoneDropsFrames()
{
    MySerialPort port;
    QVERIFY(port.openPort(m_pty->slavePath()));
    port.createSendThread();
    tcpDialog->linkMode = forsettcpip::NoLink;
    port.send("dropped");
    tcpDialog->linkMode = forsettcpip::SerialLink;
    port.send("sent");
    // Five bytes are asked for, one more than "sent": had "dropped" gone out first, its own first
    // five bytes would be read instead.
    QCOMPARE(m_pty->read(5, 500), QByteArray("sent"));
}

void tst_SerialLink::receivedBytesReachTheController()
{
    MySerialPort port;
    QSignalSpy received(&port, &MySerialPort::mycom_dataReceived);
    QVERIFY(port.openPort(m_pty->slavePath()));
    port.enableReceiving();
    port.enableReceiving(); // a second call must not deliver every chunk twice
    QCOMPARE(port.startReceiving(), 1);

    // 13 bytes, written as 5 then 8 with a 40 ms pause so they are likely to arrive in separate
    // reads.
    const QByteArray sent = QByteArray::fromHex("445566480102000011223300ff");
    m_pty->write(sent.left(5));
    QTest::qWait(40);
    m_pty->write(sent.mid(5));
    QByteArray got;
    // The lambda runs again on each retry, rebuilding the whole byte stream from every signal so
    // far, so the check passes only once all 13 bytes arrived in order.
    QTRY_VERIFY((got = [&] {
                     QByteArray all;
                     for (const QList<QVariant> &args : received)
                         all += args.at(0).toByteArray();
                     return all;
                 }()) == sent);
    for (const QList<QVariant> &args : received)
        QVERIFY(!args.at(0).toByteArray().isEmpty());
}

void tst_SerialLink::portGoneIsReportedOnce()
{
    MySerialPort port;
    QSignalSpy lost(&port, &MySerialPort::linkLost);
    QVERIFY(port.openPort(m_pty->slavePath()));
    port.enableReceiving();
    port.createSendThread();
    QCOMPARE(port.startReceiving(), 1);

    // Hanging up the master makes the slave side fail, which the receive path must turn into one
    // linkLost and a closed port.
    m_pty->hangUp();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 1000);
    QVERIFY(!port.isOpen());
    QVERIFY(!port.canSend());
    // A further 100 ms with the count still 1 shows the failure is not reported again on later
    // reads or sends.
    QTest::qWait(100);
    QCOMPARE(lost.count(), 1);
}

void tst_SerialLink::closeThenOpenRestoresTheThreads()
{
    MySerialPort port;
    QVERIFY(port.openPort(m_pty->slavePath()));
    port.enableReceiving();
    port.createSendThread();
    port.startReceiving();
    QVERIFY(port.isReceiving());

    port.closePort();
    QVERIFY(!port.isOpen());
    QVERIFY(!port.hasSendThread());
    QVERIFY(!port.hasReceiveThread());

    // Reopening brings back the send thread and restarts receiving without createSendThread or
    // enableReceiving being called again.
    QVERIFY(port.openPort(m_pty->slavePath()));
    QVERIFY(port.hasSendThread());
    QVERIFY(port.isReceiving());
    port.send("again");
    QCOMPARE(m_pty->read(5, 2000), QByteArray("again"));

    // A port that does not open still gets its threads back; the serial receive thread waits
    // for an open port.
    port.closePort();
    QVERIFY(!port.openPort(QStringLiteral("/dev/orvanta-no-such-port")));
    QVERIFY(port.hasSendThread());
    QVERIFY(port.hasReceiveThread());
    QVERIFY(!port.isReceiving());
}

void tst_SerialLink::startReceivingResults()
{
    MySerialPort port;
    // Under the serial link a closed port yields 2 even though no receive thread exists yet.
    QCOMPARE(port.startReceiving(), 2); // serial link, port closed
    tcpDialog->linkMode = forsettcpip::TcpLink;
    QCOMPARE(port.startReceiving(), 3); // no receive thread
    port.enableReceiving();
    QCOMPARE(port.startReceiving(), 1);
    QVERIFY(port.isReceiving());
}

// Under the serial link sending needs both the send thread and an open port; under TCP the send
// thread alone is enough.
void tst_SerialLink::canSendFollowsThreadAndPort()
{
    MySerialPort port;
    QVERIFY(!port.canSend());
    port.createSendThread();
    QVERIFY(!port.canSend()); // serial link without an open port
    tcpDialog->linkMode = forsettcpip::TcpLink;
    QVERIFY(port.canSend());
    tcpDialog->linkMode = forsettcpip::SerialLink;
    QVERIFY(port.openPort(m_pty->slavePath()));
    QVERIFY(port.canSend());
}

void tst_SerialLink::probes_data()
{
    // firstIndex is the portIndex after findFirstCom, and next lists what each following
    // findNextCom returns.
    QTest::addColumn<QStringList>("ports"); // "pty", "pty2" stand for the two terminals
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstIndex");
    QTest::addColumn<QStringList>("next");

    const QString bad = QStringLiteral("/dev/orvanta-no-such-port");
    // Where nothing opens, firstIndex is 7, the value set before the call, so a failed search
    // leaves the index as it was.
    QTest::newRow("empty list") << QStringList{} << "nocom" << 7 << QStringList{"endcom"};
    QTest::newRow("only a bad port") << QStringList{bad} << "nocom" << 7 << QStringList{"endcom"};
    QTest::newRow("bad then good") << QStringList{bad, "pty"} << "pty" << 1 << QStringList{"endcom", "endcom"};
    QTest::newRow("next skips a bad port")
        << QStringList{"pty", bad, "pty2"} << "pty" << 0 << QStringList{"pty2", "endcom", "endcom"};
}

void tst_SerialLink::probes()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, first);
    QFETCH(int, firstIndex);
    QFETCH(QStringList, next);
    // Turns the placeholders into the terminals' slave paths and passes every other name through
    // unchanged.
    auto real = [this](QString name) {
        if (name == QLatin1String("pty"))
            return m_pty->slavePath();
        if (name == QLatin1String("pty2"))
            return m_pty2->slavePath();
        return name;
    };
    QStringList names;
    for (const QString &name : ports)
        names << real(name);
    useNames(names);

    QSignalSpy refreshed(comCtrl, &CComCtrl::refreshcomdlg);
    comCtrl->portIndex = 7;
    QCOMPARE(comCtrl->findFirstCom(), real(first));
    QCOMPARE(comCtrl->portIndex, firstIndex);
    // Probing opens each candidate only to test it; the port is closed again whatever the result.
    QVERIFY(!comCtrl->serialPort->isOpen());
    // Only a found port becomes the current one and fires a single dialog refresh.
    if (first != QLatin1String("nocom")) {
        QCOMPARE(getCurrentPort(), real(first));
        QCOMPARE(refreshed.count(), 1);
    }
    int index = comCtrl->portIndex;
    for (const QString &expected : next) {
        const QString got = comCtrl->findNextCom();
        QCOMPARE(got, real(expected));
        QVERIFY(comCtrl->portIndex > index); // advances on every call, past the end too
        index = comCtrl->portIndex;
        QVERIFY(!comCtrl->serialPort->isOpen());
    }
}

void tst_SerialLink::probingStopsAfterThirtyPorts()
{
    QStringList names;
    for (int i = 0; i < CComCtrl::maxProbes; ++i)
        names << QStringLiteral("/dev/orvanta-no-such-port-%1").arg(i);
    // The terminal sits at index maxProbes, one past the last name probed, so the search gives up
    // first.
    names << m_pty->slavePath();
    useNames(names);
    QCOMPARE(comCtrl->findFirstCom(), QStringLiteral("nocom"));

    names.removeLast();
    // The list is now the terminal at index 1 among 31 bad names, with pty2 at index 31; the probe
    // count carries over from findFirstCom into findNextCom, so pty2 is never reached.
    names.insert(1, m_pty->slavePath());
    names.append(m_pty2->slavePath());
    useNames(names);
    QCOMPARE(comCtrl->findFirstCom(), names.at(1));
    QCOMPARE(comCtrl->findNextCom(), QStringLiteral("endcom")); // 29 more probes used up
}

void tst_SerialLink::openmaincomOnAPortThatWillNotOpen()
{
    useNames({QStringLiteral("/dev/orvanta-no-such-port")});
    comCtrl->curPortName = QStringLiteral("COM1");
    // A failed open leaves linkOpen at 0, the stored port name unchanged and no threads created.
    QVERIFY(!comCtrl->openmaincom());
    QCOMPARE(comCtrl->linkOpen, quint8(0));
    QCOMPARE(comCtrl->curPortName, QStringLiteral("COM1"));
    QVERIFY(!comCtrl->serialPort->hasSendThread());
    QVERIFY(!comCtrl->serialPort->hasReceiveThread());
}

void tst_SerialLink::openmaincomOpensAndStartsTheThreads()
{
    // The controller was rebuilt by cleanup, so it still reports its initial name.
    QCOMPARE(comCtrl->portName(), QStringLiteral("COM1"));
    useNames({m_pty->slavePath()});
    portSettings = {15, 3, 0, 0, 0, 10};
    QVERIFY(comCtrl->openmaincom());
    QCOMPARE(comCtrl->linkOpen, quint8(1));
    QCOMPARE(comCtrl->portName(), m_pty->slavePath());
    QVERIFY(comCtrl->serialPort->isOpen());
    QVERIFY(comCtrl->serialPort->isReceiving());
    QVERIFY(comCtrl->frameSender()->canSend());
    comCtrl->sendFrame(0x48, 1, 0x02, QStringLiteral("00"));
    // Eleven bytes are read within 2 s and compared with the whole frame built from the model, id,
    // command and data arguments.
    QCOMPARE(m_pty->read(11, 2000).toHex(), QByteArray("b1b2b34801020003a4a5a6"));
}

void tst_SerialLink::stopThreadsWithoutThreads()
{
    comCtrl->linkOpen = 1;
    // Clears linkOpen even when there are no threads to stop.
    comCtrl->stopThreads();
    QCOMPARE(comCtrl->linkOpen, quint8(0));
    QVERIFY(!comCtrl->serialPort->hasSendThread());
}

void tst_SerialLink::dialogReadsThePortNames()
{
    m_names.setNames({QStringLiteral("ttyS3"), QStringLiteral("ttyS4")});
    // Emptying the stored list makes the dialog read the names from the installed source when it
    // is built.
    setPortList({});
    DialogCom dialog; // the first dialog reads the names
    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("portNameComboBox"));
    QCOMPARE(ports->count(), 2);
    QCOMPARE(ports->itemText(0), QStringLiteral("ttyS3"));
    QCOMPARE(getPortList(), m_names.names());
    QCOMPARE(getCurrentPort(), QStringLiteral("ttyS3"));
    QCOMPARE(portSettings.baudRate, 15);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("baudRateComboBox"))->currentText(), QStringLiteral("38400"));
    QCOMPARE(portSettings.dataBits, 3);
    QCOMPARE(portSettings.parity, 0);
    QCOMPARE(portSettings.stopBits, 0);
    QCOMPARE(portSettings.flowControl, 0);
    QCOMPARE(portSettings.readTimeoutMs, 10);
    for (const char *name : {"baudRateComboBox", "dataBitsComboBox", "parityComboBox", "stopBitsComboBox"})
        QVERIFY(!dialog.findChild<QComboBox *>(QLatin1String(name))->isEnabled());

    setCurrentPort(QStringLiteral("ttyS4"));
    // The refresh selects the stored current port in the combo box, here ttyS4 at index 1.
    dialog.refreshcomdlg();
    QCOMPARE(ports->currentIndex(), 1);
    readPortNames(); // a re-read goes back to the first port
    QCOMPARE(getCurrentPort(), QStringLiteral("ttyS3"));

    // A dialog built after a link chose its port shows that choice and keeps it, and every
    // opening shows the names as they were last read.
    setCurrentPort(QStringLiteral("ttyS4"));
    m_names.setNames({QStringLiteral("ttyS5")});
    DialogCom late;
    auto *latePorts = late.findChild<QComboBox *>(QStringLiteral("portNameComboBox"));
    QCOMPARE(latePorts->currentText(), QStringLiteral("ttyS4"));
    QCOMPARE(getCurrentPort(), QStringLiteral("ttyS4"));
    // The names are read again, now only ttyS5, which also makes it the current port; showing the
    // dialog refills the combo box from that list.
    readPortNames();
    late.show();
    QCOMPARE(latePorts->count(), 1);
    QCOMPARE(latePorts->currentText(), QStringLiteral("ttyS5"));
    late.hide();
}

void tst_SerialLink::dialogKeepsFormNamesWithoutPorts()
{
    m_names.setNames({});
    setPortList({});
    setCurrentPort({});
    DialogCom dialog;
    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("portNameComboBox"));
    // With no names from the source the combo box keeps the five entries built into the form, COM1
    // first, while the stored list stays empty.
    QCOMPARE(ports->count(), 5);
    QCOMPARE(ports->itemText(0), QStringLiteral("COM1"));
    QVERIFY(getPortList().isEmpty());
    dialog.refreshcomdlg();
    QCOMPARE(ports->currentIndex(), 0);
}

void tst_SerialLink::dialogFindComSkipsBadPortsAndKeepsTcp()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QVERIFY(tcpDialog->tcpLink->connectToServer(QHostAddress::LocalHost, server.serverPort(), QIODevice::ReadWrite, 1000));

    m_names.setNames({QStringLiteral("/dev/orvanta-no-such-port"), m_pty->slavePath()});
    DialogCom dialog;
    // The open button runs a probe: the bad path fails to open, so the terminal at index 1 becomes
    // current and is selected in the combo box.
    dialog.findChild<QPushButton *>(QStringLiteral("m_btn_open"))->click();
    QCOMPARE(getCurrentPort(), m_pty->slavePath());
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("portNameComboBox"))->currentIndex(), 1);
    // Probing in the dialog leaves the TCP link alone.
    QTest::qWait(50);
    QVERIFY(tcpDialog->tcpLink->isConnected());
    tcpDialog->tcpLink->disconnectFromServer();
}

void tst_SerialLink::controllerCloseDropsTcp()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QVERIFY(tcpDialog->tcpLink->connectToServer(QHostAddress::LocalHost, server.serverPort(), QIODevice::ReadWrite, 1000));
    // Closing the serial port wrapper also drops the TCP link; the test waits until it reports
    // itself disconnected.
    comCtrl->serialPort->closePort();
    QTRY_VERIFY(!tcpDialog->tcpLink->isConnected());
}

QTEST_MAIN(tst_SerialLink)
#include "tst_seriallink.moc"
