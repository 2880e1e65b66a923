/*
 * Drives the whole application against a simulated processor, the way a test script would.
 * startSim must come first: it starts the clock and builds the simulator. startWith then creates
 * the application and opens a link, and connectAndLoad and closeLink act on that link. endSession
 * ends with the application going before the simulator. The helpers find widgets by object name
 * and read the global views and records. droppedAt and simOffset put the application's drop time
 * and the simulator's request times on one clock.
 */
#include "SimSession.h"
#include "RecordCompare.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "DialogTestSupport.h"
#include "EditorChannels.h"
#include "FormGain.h"
#include "FormSetView.h"
#include "LinkControl.h"
#include "MySerialPort.h"
#include "ProgramNumbers.h"
#include "SimBus.h"
#include "Views.h"
#include "forsettcpip.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

void SimSession::startSim()
{
    clock.start();
    // Resets droppedAt to -1, so a drop seen in an earlier session does not count.
    droppedAt = -1;
    sim = std::make_unique<SimHost>();
    SimProcessor processor(model, id);
    // Seed 5 gives the live settings that the load tests later compare with the record.
    processor.liveImage() = distinctiveImage(5);
    sim->bus()->addProcessor(processor);
    // Adding simOffset to a simulator request time gives that time on the test's clock.
    simOffset = clock.elapsed() - sim->bus()->elapsedMs();
}

void SimSession::endSession()
{
    // The boxes are no longer noted against a window that goes.
    MessageBoxes::setHandler([](const MessageBoxes::Box &) { return true; });
    // The handler is replaced first, because the noting handler reads app, which is about to be
    // destroyed.
    app.reset();
    sim.reset();
}

void SimSession::noteTheWindowAtEachBox()
{
    boxesSeen.clear();
    // Questions are neither noted nor stored in app->boxes; every box is answered true.
    MessageBoxes::setHandler([this](const MessageBoxes::Box &box) {
        if (box.kind != MessageBoxes::Kind::Question) {
            const QString slot0 = app->find<QPushButton>(QStringLiteral("btnleftkr8"))->styleSheet();
            // slotDrawnOnline is true only when the slot-0 key has exactly this style sheet.
            boxesSeen.append({box.title, slot0 == QLatin1String("color: rgb(0, 255, 0);"), status()});
        }
        return true;
    });
}

void SimSession::startWith(Link over)
{
    if (over == Tcp) {
        // The address and port are stored before the fixture starts, so the start-up reopen with
        // TCPFLAG "TCP" finds them; the test then waits up to 6 s for the link to come up.
        AppFixture::storeTcpAddress(QStringLiteral("127.0.0.1"), sim->listenTcp());
        app = std::make_unique<AppFixture>(QStringLiteral("TCP"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Network OK"), 6000);
    } else {
        // The default TCPFLAG "none" means the start-up opens nothing, so the serial port is
        // opened explicitly.
        app = std::make_unique<AppFixture>();
        openSerial();
    }
    // link() is the context object, so this connection ends with the window; it records the drop
    // time on the test's clock.
    QObject::connect(link(), &LinkControl::devicesDropped, link(), [this] { droppedAt = clock.elapsed(); });
    app->window()->addnewbtns(); // selects the slot of 4IN8OUT:01
    // Boxes raised while the link was opened are cleared, so each test counts only its own.
    app->boxes.clear();
}

void SimSession::openSerial()
{
    const QString pty = sim->openPty();
    QVERIFY(!pty.isEmpty());
    // The pseudo-terminal becomes the only port the application sees.
    app->portNames().setNames({pty});
    // It is unchecked first, because triggering a checkable action toggles it, and it has to end
    // up checked.
    link()->rs232Action()->setChecked(false);
    link()->rs232Action()->trigger();
    QCOMPARE(status(), comCtrl->portName() + QStringLiteral(":OK"));
}

void SimSession::connectAndLoad()
{
    // Precondition: the application's current device id must be the simulated processor's.
    QCOMPARE(int(appState->deviceId), int(id));
    app->window()->connectdevice();
}

void SimSession::chooseTcp(quint16 port)
{
    serialEndedBeforeTheDialog = false;
    // The timer is armed before the trigger, so it answers the dialog that the trigger shows. It
    // first notes whether the port is closed, the record is disconnected, slot 0 is offline and a
    // drop has been seen, and then it fills the address and port and presses OK.
    QTimer::singleShot(50, tcpDialog, [this, port] {
        serialEndedBeforeTheDialog = !comCtrl->serialPort->isOpen() && !record()->connected
                                     && !appState->slotOnline[0] && droppedAt >= 0;
        tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("127.0.0.1"));
        tcpDialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(port));
        tcpDialog->findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();
    });
    link()->tcpAction()->trigger();
}

void SimSession::closeLink(Close how, quint16 tcpPort)
{
    switch (how) {
    case TcpUnchecked:
        link()->tcpAction()->trigger();
        break;
    case SerialChosenOverTcp:
        app->portNames().setNames({}); // no serial port to open
        link()->rs232Action()->trigger();
        break;
    case SerialUnchecked:
        link()->rs232Action()->trigger();
        break;
    case NoConnection:
        link()->noConnectionAction()->trigger();
        break;
    case LinkLost:
        // The first request with this command hangs up the link; sendGain provokes it, and the
        // test waits up to 5 s for the drop.
        sim->bus()->addFault(*SimFault::parse(QStringLiteral("hangup,cmd=0x50,nth=1")));
        sendGain(0);
        QTRY_VERIFY_WITH_TIMEOUT(droppedAt >= 0, 5000);
        break;
    case TcpChosenOverSerialFails:
        chooseTcp(1); // nothing listens on port 1 of this network: the connection is refused
        QVERIFY(serialEndedBeforeTheDialog);
        break;
    case TcpChosenOverSerialConnects:
        // A tcpPort of 0 means the simulator's own listener.
        chooseTcp(tcpPort ? tcpPort : sim->listenTcp());
        QVERIFY(serialEndedBeforeTheDialog);
        break;
    case SearchFindsNothing:
        // Every find request is dropped, so no processor answers; the check below confirms that a
        // find was still sent.
        sim->bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x01")));
        app->window()->finddevice();
        QVERIFY(!sim->bus()->requestsFor(CMD_FIND).isEmpty());
        break;
    case SearchOpensNoPort:
        app->portNames().setNames({QStringLiteral("/dev/orvanta-no-such-port")}); // the adapter was unplugged
        app->window()->finddevice();
        break;
    }
}

void SimSession::reopenTcp(quint16 port)
{
    // TCP/IP, still checked after No Connection, is chosen once more to open its dialog.
    if (link()->tcpAction()->isChecked())
        link()->tcpAction()->trigger();
    chooseTcp(port);
    // After the dialog, the link is expected to be up on the given port.
    QCOMPARE(status(), QStringLiteral("Network OK"));
}

void SimSession::showSettingsView()
{
    app->find<QPushButton>(QStringLiteral("pushButton_7"))->click();
    // The view must now be the front one.
    QCOMPARE(frontView(), appState->setSubWindow);
}

QStringList SimSession::programsPresent() const
{
    const auto *list = formSetView->findChild<QTableWidget *>(QStringLiteral("progwidget"));
    QStringList present;
    // There is one entry per user-program row, and an empty string where column 2 has no item.
    for (int row = 0; row < userPrograms; ++row)
        present << (list->item(row, 2) ? list->item(row, 2)->text() : QString());
    return present;
}

QString SimSession::dataShown() const
{
    return formSetView->findChild<QLineEdit *>(QStringLiteral("Editdata"))->text();
}

QPushButton *SimSession::settingsViewKey(const char *name) const
{
    return formSetView->findChild<QPushButton *>(QLatin1String(name));
}

void SimSession::settingsViewConnectOnlyConnects()
{
    // The log is cleared, so the counts below cover only this click.
    sim->bus()->clearLog();
    QCOMPARE(settingsViewKey("btnconnect")->text(), QStringLiteral("Connect"));
    settingsViewKey("btnconnect")->click();
    QTRY_VERIFY_WITH_TIMEOUT(record()->connected, 5000);
    QCOMPARE(dataShown(), QStringLiteral("Online Data"));
    QTest::qWait(300); // room for a read that should not be on its way
    // Exactly one connect is expected, and neither a block read nor a program-name read.
    QCOMPARE(sim->bus()->requestsFor(CMD_CONNECT).size(), 1);
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_BLOCK).size(), 0);
    QCOMPARE(sim->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 0);
}

void SimSession::runRoad(Road road)
{
    switch (road) {
    case Recall:
        // PRESET 01, the first row of the preset tab.
        formSetView->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        // Selects row 0 of the preset tab before Load is pressed.
        formSetView->findChild<QTableWidget *>(QStringLiteral("effectwidget"))->selectRow(0);
        settingsViewKey("btn_loadprogram")->click();
        break;
    case Reset:
        settingsViewKey("btnreset")->click();
        break;
    case ChannelCopy:
        // IN-A onto IN-B, offered as they open; the dialog stays open after a failure.
        whenModalOpens([](QWidget *dialog) {
            // Chooses Input Copy, then presses the dialog's button that runs it.
            click(dialog, QStringLiteral("inputcopy"));
            click(dialog, QStringLiteral("pushButton"));
        });
        app->find<QPushButton>(QStringLiteral("btnSave"))->click();
        break;
    case LinkMasks:
        whenModalOpens([](QWidget *dialog) {
            click(dialog, QStringLiteral("rblinkb1"));
            click(dialog, QStringLiteral("pushButton_2"));
            click(dialog, QStringLiteral("pushButton"));
        });
        settingsViewKey("pushButton_21")->click();
        break;
    }
    // Waits up to 60 s until the device is no longer busy, so the road has finished before the
    // checks.
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceBusy::isBusy(), 60000);
}

void SimSession::storeMutedPreset()
{
    sim->bus()->updateProcessor(model, id, [](SimProcessor &p) {
        // Stores it as program userPrograms + 1, the first number after the user programs.
        p.storeProgram(userPrograms + 1, defaultProgramImage(), "PRESET 01");
    });
}

QString SimSession::gainViewMute(int channel) const
{
    const QString name = EditorChannels::widgetName(QStringLiteral("btngainm"), channel);
    return formGain->findChild<QPushButton *>(name)->styleSheet();
}

QString SimSession::status() const
{
    return app->find<QLabel>(QStringLiteral("comshow"))->text();
}

LinkControl *SimSession::link() const
{
    return app->window()->linkControl();
}

DeviceRecord *SimSession::record() const
{
    return findDeviceRecord(model, id);
}

OtherPeer::OtherPeer()
{
    SimProcessor holding(SimSession::model, SimSession::id);
    holding.liveImage() = distinctiveImage(6);
    // Programs 1 to 3 hold the images for seeds 1 to 3 and are named "Act 1" to "Act 3"; the live
    // image uses seed 6, so it differs from the first processor's seed 5.
    for (int n = 1; n <= 3; ++n)
        holding.storeProgram(n, distinctiveImage(n), "Act " + QByteArray::number(n));
    host.bus()->addProcessor(holding);
    port = host.listenTcp();
}

QStringList OtherPeer::programsPresent()
{
    // Marks the first three rows "have" and the rest "no", so userPrograms must be at least 3.
    QStringList present(userPrograms, QStringLiteral("no"));
    present[0] = present[1] = present[2] = QStringLiteral("have");
    return present;
}
