/*
 * Tests the link menu, the start-up reopen of the stored link, and the status label and message
 * boxes that report each outcome. One simulated host answers as processor 0x48:1 on a TCP port for
 * the whole run. Each test builds its own AppFixture, optionally with a stored link kind, and
 * cleanup destroys it. Tests drive the menu actions, and answer the TCP dialog through chooseTcp.
 * They then read the recorded boxes, the comshow label, the action check states and the globals
 * appState, comCtrl and tcpDialog.
 */
#include "AppFixture.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "LinkControl.h"
#include "SimBus.h"
#include "SimHost.h"
#include "TimingSender.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTcpServer>
#include <QtTest>
#include <memory>

// The "Remote" menu, the last link reopened at start and the status texts, against the simulated
// processor on 127.0.0.1.
class LinkMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // The simulator is built once and shared by every test; a zero port means listening failed and
    // the run stops here.
    void initTestCase();
    void cleanupTestCase();
    // Destroys only the application; the simulator and its port stay up for the next test.
    void cleanup();

    void startupWithoutLastLinkWritesCom();
    void startupWithUnknownLastLinkOpensNothing();
    void startupSerialWithoutPorts();
    void serialMenuSaysWhyThePortDidNotOpen();
    void startupTcpUnreachable();
    void tcpMenuConnectsThroughDialog();
    void tcpMenuSaysWhyItDidNotConnect();
    void tcpMenuCancelReportsLiveState();
    void tcpMenuWhileConnectedOnlyStartsThreads();
    void tcpMenuUncheckedDropsLink();
    void closingDisconnectsEveryKnownProcessor();

private:
    QString status() const { return app->find<QLabel>(QStringLiteral("comshow"))->text(); }
    LinkControl *link() const { return app->window()->linkControl(); }
    void waitForStartup();
    // Runs the TCP menu entry; the dialog that opens is answered with OK (address and port
    // filled in) or Cancel.
    void chooseTcp(bool ok, quint16 port);

    std::unique_ptr<SimHost> sim;
    std::unique_ptr<AppFixture> app;
    // Zero until initTestCase has the simulator listening.
    quint16 simPort = 0;
};

namespace {

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    // The server closes when it goes out of scope, so the returned port is free and a connect to
    // it is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

void LinkMenuTest::initTestCase()
{
    sim = std::make_unique<SimHost>();
    sim->bus()->addProcessor(0x48, 1);
    simPort = sim->listenTcp();
    QVERIFY(simPort);
}

void LinkMenuTest::cleanupTestCase()
{
    sim.reset();
}

void LinkMenuTest::cleanup()
{
    app.reset();
}

void LinkMenuTest::waitForStartup()
{
    // The start-up reopen runs once, 2500 ms after the window is built.
    QTest::qWait(2700);
}

void LinkMenuTest::startupWithoutLastLinkWritesCom()
{
    // QtTest fails the test if this debug line is never printed, so the message is part of what is
    // checked.
    QTest::ignoreMessage(QtDebugMsg, "no regedit");
    app = std::make_unique<AppFixture>(QString());
    waitForStartup();
    // With no link stored, start-up writes "COM" to the settings but opens nothing: the action
    // stays unchecked and linkOpen stays 0.
    QCOMPARE(AppFixture::settings().value(QStringLiteral("TCPSETTING/TCPFLAG")).toString(), QStringLiteral("COM"));
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    QVERIFY(!link()->rs232Action()->isChecked());
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(int(comCtrl->linkOpen), 0);
}

void LinkMenuTest::startupWithUnknownLastLinkOpensNothing()
{
    QTest::ignoreMessage(QtDebugMsg, "no connect");
    // Lowercase "tcp" is not a link kind the start-up accepts, so no link type is set.
    app = std::make_unique<AppFixture>(QStringLiteral("tcp"));
    waitForStartup();
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    QVERIFY(!link()->tcpAction()->isChecked());
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(int(appState->linkType), 0);
}

void LinkMenuTest::startupSerialWithoutPorts()
{
    // The stored "COM" link is tried with no ports listed: one critical box, and the RS232 action
    // is left checked even though linkType stays 0.
    app = std::make_unique<AppFixture>(QStringLiteral("COM")); // the fixture installs no ports
    waitForStartup();
    QCOMPARE(status(), QStringLiteral("Can't Open"));
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Critical);
    QCOMPARE(app->boxes[0].title, QStringLiteral("RS232/USB"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("RS232/USB Fail"));
    QCOMPARE(app->boxes[0].informativeText, QStringLiteral("No serial port was found."));
    QVERIFY(link()->rs232Action()->isChecked());
    QCOMPARE(int(appState->linkType), 0);
}

// A listed port that does not open (gone since it was listed, or not this user's to open): the box
// names it and gives the system's reason.
void LinkMenuTest::serialMenuSaysWhyThePortDidNotOpen()
{
    const QString missing = QStringLiteral("ttyORVANTA-missing");
    // Opening the same missing name here gives the exact system error text the box must quote.
    QSerialPort reference(missing);
    QVERIFY(!reference.open(QIODevice::ReadWrite));
    app = std::make_unique<AppFixture>();
    app->portNames().setNames({missing});
    link()->rs232Action()->trigger();
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].text, QStringLiteral("RS232/USB Fail"));
    QCOMPARE(app->boxes[0].informativeText, QStringLiteral("Tried %1: %2").arg(missing, reference.errorString()));
    QVERIFY(!reference.errorString().isEmpty());
    QCOMPARE(status(), QStringLiteral("Can't Open"));
}

void LinkMenuTest::startupTcpUnreachable()
{
    AppFixture::storeTcpAddress(QStringLiteral("127.0.0.1"), closedPort());
    app = std::make_unique<AppFixture>(QStringLiteral("TCP"));
    waitForStartup();
    // The refusal arrives asynchronously after the reopen, so the box is waited for for up to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(app->boxes.size(), 1, 5000);
    QCOMPARE(app->boxes[0].title, QStringLiteral("Network"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("Network DisConnect!"));
    QCOMPARE(app->boxes[0].informativeText,
             QStringLiteral("Tried 127.0.0.1:%1: Connection refused").arg(AppFixture::settings().value("TCPSETTING/PORT").toInt()));
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    QCOMPARE(int(appState->linkType), 0);
    QCOMPARE(int(tcpDialog->tcpConnected), 0);
    QVERIFY(!link()->tcpAction()->isChecked());
}

void LinkMenuTest::chooseTcp(bool ok, quint16 port)
{
    // Armed before the trigger so that it fires while the dialog is shown; it types the address
    // and port and then presses OK or Cancel.
    QTimer::singleShot(50, tcpDialog, [ok, port] {
        tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("127.0.0.1"));
        tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(port));
        const auto button = ok ? QStringLiteral("pushButton_ok") : QStringLiteral("pushButton_cancel");
        tcpDialog->findChild<QPushButton *>(button)->click();
    });
    link()->tcpAction()->trigger();
}

void LinkMenuTest::tcpMenuConnectsThroughDialog()
{
    app = std::make_unique<AppFixture>();
    chooseTcp(true, simPort);
    QCOMPARE(tcpDialog->windowTitle(), QStringLiteral("TCP/IP SET"));
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Information);
    QCOMPARE(app->boxes[0].title, QStringLiteral("TCP/IP"));
    QCOMPARE(app->boxes[0].text, QStringLiteral("TCP/IP OK!"));
    QCOMPARE(status(), QStringLiteral("Network OK"));
    // linkType and linkMode both read 2 for TCP, and the chosen port is saved with the TCP flag.
    QCOMPARE(int(appState->linkType), 2);
    QCOMPARE(int(tcpDialog->linkMode), 2);
    QVERIFY(link()->tcpAction()->isChecked());
    QCOMPARE(int(comCtrl->linkOpen), 1);
    QCOMPARE(AppFixture::settings().value(QStringLiteral("TCPSETTING/TCPFLAG")).toString(), QStringLiteral("TCP"));
    QCOMPARE(AppFixture::settings().value(QStringLiteral("TCPSETTING/PORT")).toInt(), int(simPort));
}

void LinkMenuTest::tcpMenuSaysWhyItDidNotConnect()
{
    app = std::make_unique<AppFixture>();
    const quint16 refused = closedPort();
    chooseTcp(true, refused);
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Critical);
    QCOMPARE(app->boxes[0].text, QStringLiteral("TCP/IP DisConnect!"));
    // The box quotes the address and port that were tried and the socket's reason for the refusal.
    QCOMPARE(app->boxes[0].informativeText, QStringLiteral("Tried 127.0.0.1:%1: Connection refused").arg(refused));
    QCOMPARE(status(), QStringLiteral("DisConnect"));

    // Shown again and cancelled, the dialog tried nothing: no reason from the earlier try.
    app->boxes.clear();
    chooseTcp(false, refused);
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].text, QStringLiteral("TCP/IP DisConnect!"));
    // Cancelling tries nothing, so the earlier refusal must not show up as its reason.
    QCOMPARE(app->boxes[0].informativeText, QString());
}

void LinkMenuTest::tcpMenuCancelReportsLiveState()
{
    app = std::make_unique<AppFixture>();
    // A stale success flag: cancelling must report disconnected and put it back to 0.
    tcpDialog->tcpConnected = 1; // an earlier success must not be reported again
    chooseTcp(false, simPort);
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].kind, MessageBoxes::Kind::Critical);
    QCOMPARE(app->boxes[0].text, QStringLiteral("TCP/IP DisConnect!"));
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    // linkType stays 2 after the cancel while the action is unchecked.
    QCOMPARE(int(appState->linkType), 2);
    QCOMPARE(int(tcpDialog->tcpConnected), 0);
    QVERIFY(!link()->tcpAction()->isChecked());
    // TCP was chosen, whatever came of it.
    QCOMPARE(AppFixture::settings().value(QStringLiteral("TCPSETTING/TCPFLAG")).toString(), QStringLiteral("TCP"));
}

void LinkMenuTest::tcpMenuWhileConnectedOnlyStartsThreads()
{
    app = std::make_unique<AppFixture>();
    chooseTcp(true, simPort);
    app->boxes.clear();
    // Stops the threads but keeps the socket connected, so the next trigger only restarts them.
    comCtrl->stopThreads();
    link()->tcpAction()->setChecked(false);
    // No box is shown, and the status keeps reading "Network OK".
    link()->tcpAction()->trigger(); // checks it again; the socket is still connected
    QVERIFY(app->boxes.isEmpty());
    QCOMPARE(status(), QStringLiteral("Network OK"));
    QCOMPARE(int(comCtrl->linkOpen), 1);
}

void LinkMenuTest::tcpMenuUncheckedDropsLink()
{
    app = std::make_unique<AppFixture>();
    chooseTcp(true, simPort);
    app->boxes.clear();
    // The action was checked by the connect, so triggering it unchecks it and drops the link.
    link()->tcpAction()->trigger(); // unchecks it
    QCOMPARE(app->boxes.size(), 1);
    QCOMPARE(app->boxes[0].title, QStringLiteral("DisConnect"));
    QCOMPARE(status(), QStringLiteral("DisConnect"));
    QCOMPARE(int(appState->linkType), 0);
    QCOMPARE(int(tcpDialog->linkMode), 0);
    QCOMPARE(int(comCtrl->linkOpen), 0);
    // The socket closes asynchronously, so this is polled for up to 2 s after the state is already
    // reset.
    QTRY_VERIFY_WITH_TIMEOUT(!tcpDialog->tcpLink->isConnected(), 2000);
}

void LinkMenuTest::closingDisconnectsEveryKnownProcessor()
{
    app = std::make_unique<AppFixture>();
    chooseTcp(true, simPort);
    // Adds three slots; the checks below expect one disconnect for each of ids 1, 2 and 3 of model
    // 0x48.
    for (int i = 0; i < 3; ++i)
        app->window()->addnewbtns();
    // Clears the log so that only frames sent during teardown are counted.
    sim->bus()->clearLog();
    TimingSender timing(comCtrl->frameSender());
    comCtrl->setFrameSender(&timing); // the controller goes with the application, before this
    app.reset();
    // The disconnects go out while the application is destroyed, so the test waits up to 2 s for
    // three requests.
    QVERIFY(sim->bus()->waitForRequests(3, 2000));
    const QList<SimRequest> sent = sim->bus()->requestsFor(CMD_DISCONNECT);
    QCOMPARE(sent.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(int(sent[i].model()), 0x48);
        QCOMPARE(int(sent[i].id()), i + 1);
    }
    // Each disconnect is followed by a pause of 50 ms before the next, timed as they left the
    // application: the simulator may read two of them together.
    QCOMPARE(timing.sentMs.size(), 3);
    // Compares send times taken in the application, since arrival at the simulator can merge
    // frames.
    for (int i = 1; i < 3; ++i)
        QVERIFY2(timing.sentMs[i] - timing.sentMs[i - 1] >= 50,
                 qPrintable(QStringLiteral("disconnect %1 left %2 ms after the one before")
                                .arg(i + 1)
                                .arg(timing.sentMs[i] - timing.sentMs[i - 1])));
}

QTEST_MAIN(LinkMenuTest)
#include "tst_linkmenu.moc"
