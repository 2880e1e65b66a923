/*
 * Tests the TCP link class net_if and the forsettcpip settings dialog against a QTcpServer that
 * each test opens afresh on the loopback interface. initTestCase creates the global appState and
 * comCtrl objects that the code under test reaches, and checks that settings go under the test's
 * own configuration folder. init opens the listening server and removes the stored settings file,
 * so each test starts from the dialog's defaults. Link tests connect and then take the server's
 * pending connection as the peer that sends, reads and closes. Dialog tests fill the two line
 * edits through setFields, drive the OK and Cancel handlers, and read the settings file back as
 * raw INI text.
 */
#include "AppState.h"
#include "CComCtrl.h"
#include "LinkSettings.h"
#include "MessageBoxRecorder.h"
#include "MySerialPort.h"
#include "UnansweredPort.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// The TCP link and its settings dialog, against a server on the loopback address.
class tst_TcpLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectsSendsAndReads();
    void connectWhereNothingListensFailsWithinTheWait();
    void secondConnectAbortsTheFirst();
    void unconnectedLinkRefusesAndReadsNothing();
    void peerCloseIsLoggedAndLaterSendsFail();
    void disconnectWritesWhatIsQueued();
    void connectionLostOnlyWhenThePeerGoes();
    void connectNeverWaitsPastItsTime_data();
    void connectNeverWaitsPastItsTime();
    void framesReachThePeerWholeAndAtOnce();

    void storesDefaultsOnlyWhereNothingIsStored();
    void okConnectsAndKeepsTheAddress();
    void invalidInputIsRefusedAndNothingSaved_data();
    void invalidInputIsRefusedAndNothingSaved();
    void okWhereNothingListensLeavesNoAttempt();
    void cancelReportsTheLiveSocketState();
    void okAndCancelAreRefusedWhileConnecting();

private:
    // Returns the raw bytes of the stored settings file, or an empty array when it cannot be
    // opened, as happens right after init removed it.
    QByteArray settingsFile() const;
    void setFields(forsettcpip &dialog, const QString &address, const QString &port);
    // Returns a loopback port that was free a moment ago and that nothing listens on now.
    quint16 closedPort();

    // Holds the listening server for the current test. init creates it and cleanup deletes it, and
    // the peer sockets taken from it are its children, so they go with it.
    QTcpServer *m_server = nullptr;
};

void tst_TcpLink::initTestCase()
{
    // These are globals that the link and dialog code reach for. They live for the whole run, and
    // cleanupTestCase deletes them in reverse order, comCtrl first.
    appState = new AppState;
    comCtrl = new CComCtrl;
    // The settings of a test live under its own configuration folder, never the user's.
    QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(LinkSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

void tst_TcpLink::cleanupTestCase()
{
    delete comCtrl;
    comCtrl = nullptr;
    delete appState;
    appState = nullptr;
}

void tst_TcpLink::init()
{
    m_server = new QTcpServer;
    // With no port given, the server listens on any free port, and each test reads that port back
    // through serverPort().
    QVERIFY(m_server->listen(QHostAddress::LocalHost));
    // Removing the file means each test starts with nothing stored.
    // storesDefaultsOnlyWhereNothingIsStored depends on this to see the defaults written.
    QFile::remove(LinkSettings().fileName());
}

void tst_TcpLink::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

QByteArray tst_TcpLink::settingsFile() const
{
    QFile file(LinkSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_TcpLink::setFields(forsettcpip &dialog, const QString &address, const QString &port)
{
    // The form is built lazily, so without this call findChild returns null and the setText calls
    // below would dereference it.
    dialog.ensureForm();
    // By its use here, the first edit holds the address and the second holds the port.
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(address);
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(port);
}

quint16 tst_TcpLink::closedPort()
{
    // Asking for port 0 hands back one that was free at that moment. The probe's destructor then
    // closes it, so a later connect there finds nobody listening.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when probe goes
}

void tst_TcpLink::connectsSendsAndReads()
{
    net_if link;
    // The last argument bounds the connect wait in milliseconds.
    // connectWhereNothingListensFailsWithinTheWait times that bound.
    QVERIFY(link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000));
    QVERIFY(link.isConnected());
    // The server accepts from the event loop, so QTRY spins that loop until the connection is
    // queued.
    QTRY_VERIFY(m_server->hasPendingConnections());
    QTcpSocket *peer = m_server->nextPendingConnection();

    // Sends of 2 bytes and then 1 byte arrive as one stream of 3. TCP keeps no boundary between
    // them, so the peer waits for all 3 bytes before comparing.
    QVERIFY(link.send("\xB1\xB2", 2));
    QVERIFY(link.send("\xB3", 1));
    QTRY_COMPARE(peer->bytesAvailable(), 3);
    QCOMPARE(peer->readAll(), QByteArray("\xB1\xB2\xB3"));

    // Each chunk carries the time it was read, which lies between the write and the take.
    const qint64 writtenAtMs = readClockMs();
    peer->write("reply");
    QByteArray got;
    QList<ReadChunk> chunks;
    // read() hands over the chunks that arrived since the last call, so the lambda collects every
    // call's result. QTRY keeps calling it until the five bytes of reply are whole.
    QTRY_VERIFY([&] {
        for (const ReadChunk &chunk : link.read()) {
            chunks << chunk;
            got += chunk.bytes;
        }
        return got == "reply";
    }());
    const qint64 takenAtMs = readClockMs();
    for (const ReadChunk &chunk : std::as_const(chunks))
        QVERIFY(chunk.readAtMs >= writtenAtMs && chunk.readAtMs <= takenAtMs);
    // Once chunks have been taken, a further read finds nothing left.
    QVERIFY(link.read().isEmpty());
}

void tst_TcpLink::connectWhereNothingListensFailsWithinTheWait()
{
    net_if link;
    QElapsedTimer timer;
    timer.start();
    // The bound is the 1000 ms wait plus 200 ms of slack for a busy machine. The elapsed time is
    // printed on failure.
    QVERIFY(!link.connectToServer(QHostAddress::LocalHost, closedPort(), QIODevice::ReadWrite, 1000));
    QVERIFY2(timer.elapsed() < 1000 + 200, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!link.isConnected());
}

void tst_TcpLink::secondConnectAbortsTheFirst()
{
    net_if link;
    QVERIFY(link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000));
    QTRY_VERIFY(m_server->hasPendingConnections());
    QTcpSocket *first = m_server->nextPendingConnection();
    // Connecting again on the same link drops the first socket. The server's end of it falls to
    // UnconnectedState, and a second connection queues up.
    QVERIFY(link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000));
    QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState);
    QTRY_VERIFY(m_server->hasPendingConnections());
}

void tst_TcpLink::unconnectedLinkRefusesAndReadsNothing()
{
    net_if link;
    // Without a connection, send fails, read yields no chunks, and disconnect still reports
    // success.
    QVERIFY(!link.send("x", 1));
    QVERIFY(link.read().isEmpty());
    QVERIFY(link.disconnectFromServer()); // nothing to close
}

void tst_TcpLink::peerCloseIsLoggedAndLaterSendsFail()
{
    net_if link;
    QVERIFY(link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000));
    QTRY_VERIFY(m_server->hasPendingConnections());
    QTcpSocket *peer = m_server->nextPendingConnection();

    // Turning on the debug category makes the link emit its disconnect and error messages.
    // ignoreMessage expects each one, and QtTest fails the test if an expected message never
    // comes. The filter rules are reset afterwards, so later tests run with the default filter.
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.link.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, "$$$$$$$$$$$$$$$$$$tcp disconnect$$$$$$$$$$$$$$$$$$$$$$");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^tcp error signal:.*RemoteHostClosedError")));
    peer->close();
    // The peer's close reaches the link through its socket's signals, and isConnected turns false
    // once those have run.
    QTRY_VERIFY(!link.isConnected());
    QTest::qWait(50); // the link's slots run on this thread
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!link.send("late", 4));
}

void tst_TcpLink::disconnectWritesWhatIsQueued()
{
    net_if link;
    QVERIFY(link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000));
    QTRY_VERIFY(m_server->hasPendingConnections());
    QTcpSocket *peer = m_server->nextPendingConnection();
    // The block is large, so the disconnect comes while part of it may still sit in the socket's
    // buffers. flush waits up to 2000 ms first, and the peer must still receive every byte.
    const QByteArray bulk(200000, 'x');
    QVERIFY(link.send(bulk.constData(), bulk.size()));
    QVERIFY(link.flush(2000));
    link.disconnectFromServer();
    QByteArray got;
    // Each retry appends what readAll returns, until the total reaches the full 200000 bytes or 5
    // s pass.
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() == bulk.size(), 5000);
}

void tst_TcpLink::connectionLostOnlyWhenThePeerGoes()
{
    net_if link;
    // connectionLost should count only closures that start at the peer. A close, disconnect or
    // abort made from this side should never count.
    QSignalSpy lost(&link, &net_if::connectionLost);
    // The helper connects and returns the server's end of the connection, waiting up to 1 s for
    // the accept if it has not queued yet. It returns null when the connect fails.
    auto connectPeer = [&]() -> QTcpSocket * {
        if (!link.connectToServer(QHostAddress::LocalHost, m_server->serverPort(), QIODevice::ReadWrite, 1000))
            return nullptr;
        if (!m_server->hasPendingConnections())
            m_server->waitForNewConnection(1000);
        return m_server->nextPendingConnection();
    };

    // Closing it ourselves, in each of the three ways, is no loss.
    QVERIFY(connectPeer());
    link.disconnectFromServer();
    QVERIFY(connectPeer());
    QVERIFY(connectPeer()); // the second connect drops the first connection
    link.abort();
    // The wait lets any queued signal arrive before the check that none of the three closures made
    // by this side was counted.
    QTest::qWait(100);
    QCOMPARE(lost.count(), 0);

    // The peer closing, or resetting, is reported once, within a second.
    QTcpSocket *peer = connectPeer();
    QVERIFY(peer);
    peer->close();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 1000);
    peer = connectPeer();
    QVERIFY(peer);
    peer->abort();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 2, 1000);
    // After the second report, a further 100 ms wait shows that no late duplicate follows.
    QTest::qWait(100);
    QCOMPARE(lost.count(), 2);
    QVERIFY(!link.isConnected());
}

void tst_TcpLink::connectNeverWaitsPastItsTime_data()
{
    // Each row gives the wait passed to connectToServer, and every one of them is short.
    QTest::addColumn<int>("waitMs");
    QTest::newRow("no time") << 0;
    QTest::newRow("1 ms") << 1;
    QTest::newRow("a step and a bit") << 11;
}

void tst_TcpLink::connectNeverWaitsPastItsTime()
{
    QFETCH(int, waitMs);
    UnansweredPort nobody;
    QVERIFY(nobody.port());
    net_if link;
    // Many tries, so a wait that ends between two readings of the clock comes up.
    for (int round = 0; round < 30; ++round) {
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!link.connectToServer(QHostAddress::LocalHost, nobody.port(), QIODevice::ReadWrite, waitMs));
        // A wait that lost track of its time would last for days; a busy machine only adds a little.
        QVERIFY2(timer.elapsed() < 10 + waitMs + 5000, qPrintable(QString::number(timer.elapsed())));
    }
    // This drops whatever attempt the last round left behind on the link.
    link.abort();
}

void tst_TcpLink::framesReachThePeerWholeAndAtOnce()
{
    forsettcpip dialog;
    // The global tcpDialog points at this dialog while frames are sent, and it is cleared at the
    // end.
    tcpDialog = &dialog;
    setFields(dialog, QStringLiteral("127.0.0.1"), QString::number(m_server->serverPort()));
    dialog.on_pushButton_ok_clicked();
    QCOMPARE(dialog.tcpConnected, quint8(1));
    // linkMode is set by hand after OK has connected. The port's frames are then expected on this
    // dialog's link.
    dialog.linkMode = forsettcpip::TcpLink;
    QTRY_VERIFY(m_server->hasPendingConnections());
    QTcpSocket *peer = m_server->nextPendingConnection();

    MySerialPort port;
    // The send thread is started before any frame is handed to the port.
    port.createSendThread();
    // Each frame is written whole and leaves at once: the peer reads it in one piece, with
    // no part of it held back for a later segment.
    for (int i = 0; i < 10; ++i) {
        // Frames grow from 10 to 19 bytes: a fixed 7-byte head, i bytes each holding the value i,
        // and a 3-byte tail.
        const QByteArray frame = QByteArray::fromHex("b1b2b348010200") + QByteArray(i, char(i)) + "\xa4\xa5\xa6";
        port.send(frame);
        // waitForReadyRead blocks for up to 1 s. A single readAll must then hold the whole frame,
        // so a frame split across segments fails the compare.
        QVERIFY(peer->waitForReadyRead(1000));
        QCOMPARE(peer->readAll().toHex(), frame.toHex());
    }
    tcpDialog = nullptr;
}

void tst_TcpLink::storesDefaultsOnlyWhereNothingIsStored()
{
    {
        forsettcpip dialog;
        // With no file stored, building the dialog writes the defaults, and a fresh LinkSettings
        // reads them back.
        QCOMPARE(LinkSettings().address(), QStringLiteral("192.168.2.3"));
        QCOMPARE(LinkSettings().port(), 5000);
        // The form waits until it is needed; a title given before it stays.
        QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit")));
        dialog.setWindowTitle(QStringLiteral("TCP/IP SET"));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("TCP/IP SET"));
        dialog.hide();
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text(), QStringLiteral("192.168.2.3"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->text(), QStringLiteral("5000"));
        // A fresh dialog starts with no link mode and not connected.
        QCOMPARE(dialog.linkMode.load(), quint8(0));
        QCOMPARE(dialog.tcpConnected, quint8(0));
    }
    {
        // The block ends before the next dialog is built, so the stored values are in place when
        // that dialog reads them.
        LinkSettings settings;
        settings.setAddress(QStringLiteral("127.0.0.1"));
        settings.setPort(m_server->serverPort());
    }
    // With values already stored, construction keeps them instead of writing the defaults.
    forsettcpip dialog;
    QCOMPARE(LinkSettings().address(), QStringLiteral("127.0.0.1"));
    QCOMPARE(LinkSettings().port(), int(m_server->serverPort()));
    // The fields hold what was confirmed, so running OK without showing the dialog reconnects there.
    dialog.on_pushButton_ok_clicked();
    QCOMPARE(dialog.tcpConnected, quint8(1));
    QVERIFY(dialog.tcpLink->isConnected());
}

void tst_TcpLink::okConnectsAndKeepsTheAddress()
{
    forsettcpip dialog;
    MessageBoxRecorder boxes;
    // The address is padded with spaces, and the stored IP comes out without them, so OK trims the
    // field before saving.
    setFields(dialog, QStringLiteral("  127.0.0.1 "), QString::number(m_server->serverPort()));
    // A real click goes through the button's connected slot rather than calling the handler
    // directly.
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();
    QCOMPARE(dialog.tcpConnected, quint8(1));
    QVERIFY(dialog.tcpLink->isConnected());
    // A successful OK shows no message box at all.
    QVERIFY(boxes.boxes.isEmpty());
    QTRY_VERIFY(m_server->hasPendingConnections());

    // The INI text must hold the TCPSETTING group with the trimmed IP and the server's PORT.
    const QByteArray ini = settingsFile();
    QVERIFY2(ini.contains("[TCPSETTING]"), ini.constData());
    QVERIFY2(ini.contains("IP=127.0.0.1"), ini.constData());
    QVERIFY2(ini.contains("PORT=" + QByteArray::number(m_server->serverPort())), ini.constData());
}

void tst_TcpLink::invalidInputIsRefusedAndNothingSaved_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");

    // Each row has one bad field. The address rows refuse IPv6, a word and an octet above 255. The
    // port rows refuse an empty port, 0 and 65536.
    QTest::newRow("IPv6 address") << "::1" << "5000" << "Invalid IP";
    QTest::newRow("not an address") << "processor" << "5000" << "Invalid IP";
    QTest::newRow("octet too large") << "127.0.0.256" << "5000" << "Invalid IP";
    QTest::newRow("empty port") << "127.0.0.1" << "" << "Invalid Port";
    QTest::newRow("port 0") << "127.0.0.1" << "0" << "Invalid Port";
    QTest::newRow("port above 65535") << "127.0.0.1" << "65536" << "Invalid Port";
}

void tst_TcpLink::invalidInputIsRefusedAndNothingSaved()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, message);

    forsettcpip dialog;
    // The file is taken before OK, and it must be byte for byte the same afterwards.
    const QByteArray before = settingsFile();
    MessageBoxRecorder boxes;
    setFields(dialog, address, port);
    dialog.on_pushButton_ok_clicked();

    // Exactly one warning appears, and its title and its text are both the expected message.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).kind, MessageBoxes::Kind::Warning);
    QCOMPARE(boxes.boxes.at(0).title, message);
    QCOMPARE(boxes.boxes.at(0).text, message);
    QCOMPARE(settingsFile(), before);
    QCOMPARE(dialog.tcpConnected, quint8(0));
    // A short event-loop turn would let a wrongly started connect reach the server before the
    // check.
    QTest::qWait(20);
    QVERIFY(!m_server->hasPendingConnections());
}

void tst_TcpLink::okWhereNothingListensLeavesNoAttempt()
{
    forsettcpip dialog;
    // Nothing listens on closedPort, so OK fails, tcpConnected stays 0, and the link's socket ends
    // in UnconnectedState.
    setFields(dialog, QStringLiteral("127.0.0.1"), QString::number(closedPort()));
    dialog.on_pushButton_ok_clicked();
    QCOMPARE(dialog.tcpConnected, quint8(0));
    QCOMPARE(dialog.tcpLink->state(), QAbstractSocket::UnconnectedState);
    // The address and port are kept all the same.
    QVERIFY(settingsFile().contains("IP=127.0.0.1"));
}

void tst_TcpLink::cancelReportsTheLiveSocketState()
{
    forsettcpip dialog;
    dialog.ensureForm();
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"));
    // Cancel sets tcpConnected from the socket's state at that moment, not from the last OK. It
    // gives 0 before any connect, 1 while connected, and 0 again once the peer has closed.
    cancel->click();
    QCOMPARE(dialog.tcpConnected, quint8(0));

    setFields(dialog, QStringLiteral("127.0.0.1"), QString::number(m_server->serverPort()));
    dialog.on_pushButton_ok_clicked();
    QCOMPARE(dialog.tcpConnected, quint8(1));
    cancel->click();
    QCOMPARE(dialog.tcpConnected, quint8(1));

    QTRY_VERIFY(m_server->hasPendingConnections());
    m_server->nextPendingConnection()->close();
    QTRY_VERIFY(!dialog.tcpLink->isConnected());
    cancel->click();
    QCOMPARE(dialog.tcpConnected, quint8(0));
}

void tst_TcpLink::okAndCancelAreRefusedWhileConnecting()
{
    UnansweredPort nobody;
    forsettcpip dialog;
    dialog.ensureForm();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"));
    setFields(dialog, QStringLiteral("127.0.0.1"), QString::number(nobody.port()));
    // The dialog is shown so the checks can see that it stays visible while the attempt is refused
    // and is hidden once the attempt ends.
    dialog.show();

    bool checked = false;
    // The OK call below blocks in its tries while still running the event loop, so this timer
    // fires 300 ms into the attempt.
    QTimer::singleShot(300, &dialog, [&] {
        QVERIFY(dialog.isConnecting());
        QVERIFY(!ok->isEnabled());
        QVERIFY(!cancel->isEnabled());
        // A second OK (the start-up's signal, a key press) and Escape change nothing.
        dialog.on_pushButton_ok_clicked();
        dialog.on_pushButton_cancel_clicked();
        dialog.reject();
        QVERIFY(dialog.isVisible());
        checked = true;
    });
    QElapsedTimer timer;
    timer.start();
    dialog.on_pushButton_ok_clicked();
    // This proves the timer ran inside the attempt, not after it.
    QVERIFY(checked);
    // One round of tries, not two: one more try would have waited its whole time too.
    QVERIFY2(timer.elapsed() < (forsettcpip::connectTries + 1) * forsettcpip::connectWaitMs,
             qPrintable(QString::number(timer.elapsed())));
    // After the failed tries, both buttons come back and the dialog closes.
    QCOMPARE(dialog.tcpConnected, quint8(0));
    QVERIFY(!dialog.isConnecting());
    QVERIFY(ok->isEnabled());
    QVERIFY(cancel->isEnabled());
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_TcpLink)
#include "tst_tcplink.moc"
