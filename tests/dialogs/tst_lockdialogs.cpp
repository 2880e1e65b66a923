// The device lock and project lock dialogs against a simulated processor that keeps the
// passwords: lock, refused and accepted unlock, the project lock with its restart count, the
// connect that brings the new state back (also after an unanswered request), and no password in
// any debug line.

#include "Commands.h"
#include "DialogDeviceLock.h"
#include "DialogProjectLock.h"
#include "DialogTestSupport.h"
#include "FormSetView.h"
#include "HexText.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Every message of the run, debug output included, for the search for passwords. The link
// threads write debug lines too, so the list is only touched under its lock.
QStringList capturedLog;
// Held by captureMessage and by passwordsNeverLogged whenever they touch capturedLog, because
// messages can arrive from the link threads while the test thread reads the list.
QMutex capturedLogLock;
// Filled by initTestCase with the handler that was in place before, so warnings and failures can
// still be passed on to it.
QtMessageHandler previousHandler = nullptr;

// Stores every message's text, whatever its type, so the search for passwords also sees debug
// lines. Only warnings and worse are forwarded, which keeps debug noise out of the test output.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        const QMutexLocker locker(&capturedLogLock);
        capturedLog.append(text);
    }
    // Warnings still reach Qt Test, which fails on the unexpected ones.
    if (type != QtDebugMsg && type != QtInfoMsg)
        previousHandler(type, context, text);
}

// The two device passwords are eight characters long, so each can be found in the log both as
// plain text and as the payload's hex.
const QByteArray devicePassword = "Qz7#Kp2x";
const QByteArray wrongPassword = "Wr0ng!pw";
const QByteArray projectPassword = "Pj5%";

// Blank-pads a password to eight bytes, the form the project lock payload carries. For example, a
// four-character password gains four blanks. Because leftJustified does not truncate by default, a
// longer password is left as it is.
QByteArray padded(const QByteArray &password)
{
    return password.leftJustified(8, ' ');
}

} // namespace

class TestLockDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Switches on the debug output and installs the capturing handler once, before any test runs.
    void initTestCase();
    // Each test gets a fresh simulated link built with 0x48 and 1, the same values the expected
    // frames use. The connect handlers are wired to it at once.
    void init();
    // The fixture must report its operation display gone before it is deleted, so a test that
    // leaves an operation open fails here.
    void cleanup();

    void deviceLockAndUnlock();
    void projectLockCarriesItsCount();
    void nothingSentWithout_data();
    void nothingSentWithout();
    void restartCountOutOfRange_data();
    void restartCountOutOfRange();
    void restartCountAtItsLimit();
    void lockWithoutTypeSendsChangeOnly();
    void refusedLockChangesNothing();
    void unansweredUnlockStillConnects();
    void settingsViewFollowsTheLockState();
    // Qt Test runs private slots in declaration order, so this test runs last and its log holds
    // every earlier lock and unlock request.
    void passwordsNeverLogged();

private:
    // Finds the named line edit among the dialog's children and sets its text directly, without
    // key events.
    static void type(QObject *dialog, const QString &name, const QString &text)
    {
        child<QLineEdit>(dialog, name)->setText(text);
    }
    // What the main window does with a connect reply: the lock state it carries goes into the record.
    void storeConnectReplies();
    // Requests the simulated bus recorded for one command, in the order they were sent.
    QList<SimRequest> requests(quint8 command) const { return m_fixture->bus()->requestsFor(command); }
    // Polls for up to three seconds until at least count connect requests have been recorded. It
    // returns false on timeout, which the callers turn into a failure.
    bool waitForConnect(int count) { return QTest::qWaitFor([&] { return requests(CMD_CONNECT).size() >= count; }, 3000); }

    SimLinkFixture *m_fixture = nullptr;
};

void TestLockDialogs::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orvanta.*.debug=true"));
    previousHandler = qInstallMessageHandler(captureMessage);
}

void TestLockDialogs::init()
{
    m_fixture = new SimLinkFixture(0x48, 1);
    // This must follow the fixture's creation, because the handlers capture that fixture's pointer
    // and write into its current record.
    storeConnectReplies();
}

void TestLockDialogs::cleanup()
{
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_fixture;
    m_fixture = nullptr;
}

void TestLockDialogs::storeConnectReplies()
{
    SimLinkFixture *fixture = m_fixture;
    QObject::connect(&fixture->controller, &CComCtrl::lockreturn,
                     [fixture](bool accepted) { fixture->current().lockResult = accepted ? 1 : 0; });
    QObject::connect(&fixture->controller, &CComCtrl::connectok, [fixture](const QString &text) {
        // model, id, command, length, then 0x01, lock state, project lock, count (15 bits), program
        const QByteArray bytes = hexStringToBytes(text);
        // Indices 5 to 8 are read below, and the layout has a program byte after them. A reply
        // shorter than ten bytes, or one that is not a connect reply, leaves the record untouched.
        if (bytes.size() < 10 || quint8(bytes.at(2)) != CMD_CONNECT)
            return;
        DeviceRecord &record = fixture->current();
        record.lockState = quint8(bytes.at(5));
        record.projectLocked = quint8(bytes.at(6));
        // Low byte, then the high byte with its top bit masked off, giving 0 to 32767. For 1234
        // the bytes are 0xD2 and 0x04, and 210 | 4 << 8 gives 1234. For 32767 they are 0xFF and
        // 0x7F.
        record.restartCount = quint8(bytes.at(7)) | (quint8(bytes.at(8)) & 0x7F) << 8;
    });
}

void TestLockDialogs::deviceLockAndUnlock()
{
    {
        DialogDeviceLock dialog;
        // With no device lock recorded, the unlock button is hidden and only the lock button is
        // shown.
        dialog.showLockState();
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Lock"));
        QVERIFY(!child<QPushButton>(&dialog, "pushButton")->isVisible());
        QVERIFY(child<QPushButton>(&dialog, "pushButton_2")->isVisible());
        QCOMPARE(child<QLineEdit>(&dialog, "Editname")->echoMode(), QLineEdit::Password);
        type(&dialog, "Editname", QString::fromLatin1(devicePassword));
        click(&dialog, "rbcopyc");

        click(&dialog, "pushButton_2");

        QCOMPARE(requests(CMD_DEVICE_LOCK).size(), 1);
        // With rbcopyc checked, the first payload byte is 0x83 and the password follows unpadded.
        // The processor then reports state 3.
        QCOMPARE(requests(CMD_DEVICE_LOCK).first().bytes,
                 expectedFrame(0x48, 1, CMD_DEVICE_LOCK, QByteArray(1, char(0x83)) + devicePassword));
        // The confirmation box comes first and the success box second. A failure would have shown
        // a different second title.
        QCOMPARE(m_fixture->boxTitles(), (QStringList{"Lock", "Set Lock OK"}));
        QCOMPARE(m_fixture->boxes.at(0).text, QStringLiteral("Do you Set Lock?"));
        QCOMPARE(m_fixture->boxes.at(1).text, QStringLiteral("This Device Is Locked\nPlease Remember This Password"));
        QCOMPARE(m_fixture->boxes.at(1).kind, MessageBoxes::Kind::Information);
        QCOMPARE(m_fixture->processor().lockState(), 3);
        QVERIFY(!dialog.isVisible());
        // After a successful lock the dialog hides itself and empties the password field.
        QVERIFY(child<QLineEdit>(&dialog, "Editname")->text().isEmpty());
    }
    // The connect after the lock brings the new state into the record.
    QVERIFY(waitForConnect(1));
    // The record changes only through the connect reply, so this polls until that reply has been
    // stored.
    QTRY_COMPARE(m_fixture->current().lockState, quint8(3));
    m_fixture->boxes.clear();

    {
        DialogDeviceLock dialog;
        dialog.showLockState();
        dialog.show();
        QVERIFY(child<QPushButton>(&dialog, "pushButton")->isVisible());
        QVERIFY(!child<QPushButton>(&dialog, "pushButton_2")->isVisible());
        // The option matching the recorded state 3 is preselected when the dialog opens for
        // unlocking.
        QVERIFY(child<QRadioButton>(&dialog, "rbcopyc")->isChecked());

        type(&dialog, "Editname", QString::fromLatin1(wrongPassword));
        click(&dialog, "pushButton");
        QCOMPARE(m_fixture->boxTitles(), QStringList{"Set Unlock Failed"});
        QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
        QCOMPARE(m_fixture->processor().lockState(), 3);
        QVERIFY(dialog.isVisible());
        // After a refused unlock no new connect is sent, so the count stays at the one from the
        // lock.
        QCOMPARE(requests(CMD_CONNECT).size(), 1); // a refusal was heard: the state is known

        type(&dialog, "Editname", QString::fromLatin1(devicePassword));
        click(&dialog, "pushButton");
        QCOMPARE(m_fixture->boxTitles(), (QStringList{"Set Unlock Failed", "Set Unlock Ok"}));
        QCOMPARE(m_fixture->boxes.last().text, QStringLiteral("This Device Is UnLocked \n You Can Set New Password"));
        QCOMPARE(m_fixture->processor().lockState(), 0);
        QVERIFY(!dialog.isVisible());
        const QList<SimRequest> sent = requests(CMD_DEVICE_LOCK);
        // One lock request and two unlock requests. Each unlock payload starts with a zero byte,
        // followed by the password as typed.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(1).payload(), QByteArray(1, '\0') + wrongPassword);
        QCOMPARE(sent.at(2).payload(), QByteArray(1, '\0') + devicePassword);
    }
    QVERIFY(waitForConnect(2));
    QTRY_COMPARE(m_fixture->current().lockState, quint8(0));
}

void TestLockDialogs::projectLockCarriesItsCount()
{
    {
        DialogProjectLock dialog;
        dialog.showLockState();
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Project Lock"));
        // The count field starts from the record, which holds 0 before any project lock.
        QCOMPARE(child<QLineEdit>(&dialog, "Editsetid")->text(), QStringLiteral("0"));
        QVERIFY(!child<QPushButton>(&dialog, "pushButton")->isVisible());
        QCOMPARE(child<QLineEdit>(&dialog, "Editname")->echoMode(), QLineEdit::Password);
        type(&dialog, "Editname", QString::fromLatin1(projectPassword));
        type(&dialog, "Editsetid", QStringLiteral("1234"));

        click(&dialog, "pushButton_2");

        QCOMPARE(m_fixture->boxTitles(), (QStringList{"Project Lock", "Set Project Lock OK"}));
        QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Do you Set Project Lock?"));
        // The payload is 1, then the padded password, then the count as two bytes low byte first:
        // 1234 becomes d2 04.
        QCOMPARE(requests(CMD_PROJECT_LOCK).first().bytes,
                 expectedFrame(0x48, 1, CMD_PROJECT_LOCK,
                               QByteArray(1, char(1)) + padded(projectPassword) + QByteArray::fromHex("d204")));
        QVERIFY(m_fixture->processor().projectLocked());
        QCOMPARE(m_fixture->processor().restartCount(), 1234);
    }
    QVERIFY(waitForConnect(1));
    QTRY_COMPARE(m_fixture->current().projectLocked, quint8(1));
    QCOMPARE(m_fixture->current().restartCount, 1234);

    DialogProjectLock dialog;
    dialog.showLockState();
    dialog.show();
    QVERIFY(child<QPushButton>(&dialog, "pushButton")->isVisible());
    QVERIFY(!child<QPushButton>(&dialog, "pushButton_2")->isVisible());
    // The second dialog shows 1234 because the connect reply stored that count in the record.
    QCOMPARE(child<QLineEdit>(&dialog, "Editsetid")->text(), QStringLiteral("1234"));
    // The unlock carries the count typed.
    type(&dialog, "Editsetid", QStringLiteral("0"));
    type(&dialog, "Editname", QString::fromLatin1(projectPassword));
    click(&dialog, "pushButton");
    QCOMPARE(m_fixture->boxTitles().last(), QStringLiteral("Set Project Unlock OK"));
    QCOMPARE(m_fixture->boxes.last().text, QStringLiteral("Project Is UnLocked \nYou Can Set New Password"));
    QCOMPARE(requests(CMD_PROJECT_LOCK).last().payload(),
             QByteArray(1, '\0') + padded(projectPassword) + QByteArray(2, '\0'));
    QVERIFY(!m_fixture->processor().projectLocked());
    QVERIFY(waitForConnect(2));
    QTRY_COMPARE(m_fixture->current().projectLocked, quint8(0));
}

void TestLockDialogs::nothingSentWithout_data()
{
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("boxes");
    // A password of blanks only is treated as empty, just as an empty one is. The "answered No"
    // rows show only the confirmation box.
    QTest::newRow("device: empty password") << false << "" << true << QStringList{"Password is empty"};
    QTest::newRow("device: only blanks") << false << "    " << true << QStringList{"Password is empty"};
    QTest::newRow("device: answered No") << false << "secret" << false << QStringList{"Lock"};
    QTest::newRow("project: empty password") << true << "" << true << QStringList{"Password is empty"};
    QTest::newRow("project: answered No") << true << "secret" << false << QStringList{"Project Lock"};
}

void TestLockDialogs::nothingSentWithout()
{
    QFETCH(bool, project);
    QFETCH(QString, password);
    QFETCH(bool, confirm);
    QFETCH(QStringList, boxes);
    m_fixture->confirmAnswer = confirm;
    // Holds either dialog type through its QDialog base so that the rest of the test is the same
    // for both.
    std::unique_ptr<QDialog> dialog;
    if (project) {
        // Opened as the menu opens it: its count field shows the count held.
        auto projectDialog = std::make_unique<DialogProjectLock>();
        projectDialog->showLockState();
        dialog = std::move(projectDialog);
    } else {
        dialog = std::make_unique<DialogDeviceLock>();
    }
    // The dialogs are never shown in this test; the helpers act on their child widgets directly.
    type(dialog.get(), "Editname", password);

    click(dialog.get(), "pushButton_2");

    QCOMPARE(m_fixture->boxTitles(), boxes);
    if (boxes.first() == QLatin1String("Password is empty")) {
        QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please input password"));
        QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Critical);
    }
    // Leaves time for a late request from the link before checking that none was sent.
    QTest::qWait(300);
    QVERIFY(requests(project ? CMD_PROJECT_LOCK : CMD_DEVICE_LOCK).isEmpty());
    QVERIFY(requests(CMD_CONNECT).isEmpty());
}

void TestLockDialogs::restartCountOutOfRange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");
    QTest::newRow("lock 40000") << "pushButton_2" << "40000";
    // The accepted range is 0 to 32767, so this row and the negative one sit just outside its two
    // ends. The last row checks that the unlock button checks the range too.
    QTest::newRow("lock one past the limit") << "pushButton_2" << "32768";
    QTest::newRow("lock negative") << "pushButton_2" << "-1";
    QTest::newRow("unlock 99999999") << "pushButton" << "99999999";
}

void TestLockDialogs::restartCountOutOfRange()
{
    QFETCH(QString, button);
    QFETCH(QString, count);
    DialogProjectLock dialog;
    dialog.showLockState();
    type(&dialog, "Editname", QString::fromLatin1(projectPassword));
    type(&dialog, "Editsetid", count);

    // Clicks the lock or unlock button named in the data row.
    click(&dialog, button);

    // Refused before the question: no confirmation, no request, no success box.
    QCOMPARE(m_fixture->boxTitles(), QStringList{"Restart Times Error"});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Restart Times must be 0 to 32767\nPlease Input Again"));
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Critical);
    QTest::qWait(300);
    QVERIFY(requests(CMD_PROJECT_LOCK).isEmpty());
    QVERIFY(requests(CMD_CONNECT).isEmpty());
    // The processor keeps its unlocked state.
    QVERIFY(!m_fixture->processor().projectLocked());
    // The typing stays for the correction.
    QCOMPARE(child<QLineEdit>(&dialog, "Editsetid")->text(), count);
    QCOMPARE(child<QLineEdit>(&dialog, "Editname")->text(), QString::fromLatin1(projectPassword));
}

void TestLockDialogs::restartCountAtItsLimit()
{
    DialogProjectLock dialog;
    dialog.showLockState();
    type(&dialog, "Editname", QString::fromLatin1(projectPassword));
    // The upper end of the range is accepted and sent as ff 7f.
    type(&dialog, "Editsetid", QStringLiteral("32767"));
    click(&dialog, "pushButton_2");
    QCOMPARE(m_fixture->boxTitles(), (QStringList{"Project Lock", "Set Project Lock OK"}));
    QCOMPARE(requests(CMD_PROJECT_LOCK).first().payload(),
             QByteArray(1, char(1)) + padded(projectPassword) + QByteArray::fromHex("ff7f"));
    QCOMPARE(m_fixture->processor().restartCount(), 32767);
}

void TestLockDialogs::lockWithoutTypeSendsChangeOnly()
{
    DialogDeviceLock dialog;
    dialog.showLockState();
    type(&dialog, "Editname", QStringLiteral("abc"));
    click(&dialog, "pushButton_2");
    // When no option is chosen, the first byte is 0x81 and the password is blank-padded to eight
    // bytes. The processor then reports lock state 1.
    QCOMPARE(requests(CMD_DEVICE_LOCK).first().payload(), QByteArray::fromHex("816162632020202020"));
    QCOMPARE(m_fixture->processor().lockState(), 1);
}

void TestLockDialogs::refusedLockChangesNothing()
{
    // With this fault the processor refuses the lock. The dialog shows "Set Lock Failed", stays
    // open, and neither the processor nor the record changes.
    m_fixture->bus()->addFault(*SimFault::parse(QStringLiteral("refuselock")));
    DialogDeviceLock dialog;
    dialog.showLockState();
    dialog.show();
    type(&dialog, "Editname", QStringLiteral("abc"));
    click(&dialog, "rbcopyd");
    click(&dialog, "pushButton_2");
    QCOMPARE(m_fixture->boxTitles(), (QStringList{"Lock", "Set Lock Failed"}));
    QCOMPARE(m_fixture->boxes.last().kind, MessageBoxes::Kind::Information);
    QCOMPARE(m_fixture->processor().lockState(), 0);
    QCOMPARE(m_fixture->current().lockState, quint8(0));
    QVERIFY(dialog.isVisible());
}

void TestLockDialogs::unansweredUnlockStillConnects()
{
    // The processor and the record are both set to state 2 so that the dialog opens in unlock mode
    // with the matching password.
    m_fixture->updateProcessor([](SimProcessor &p) { p.setDeviceLock(2, "abc"); });
    m_fixture->current().lockState = 2;
    // With this fault the dialog shows the failure box, even though the processor has already
    // changed its state to 0.
    m_fixture->bus()->addFault(*SimFault::parse(QStringLiteral("drop,cmd=0x10")));
    DialogDeviceLock dialog;
    dialog.showLockState();
    type(&dialog, "Editname", QStringLiteral("abc"));

    click(&dialog, "pushButton");

    // The processor unlocked but its answer was lost: the connect that follows tells the record.
    QCOMPARE(m_fixture->boxTitles(), QStringList{"Set Unlock Failed"});
    QCOMPARE(requests(CMD_DEVICE_LOCK).size(), 1);
    QCOMPARE(m_fixture->processor().lockState(), 0);
    // A connect follows even though no reply arrived, and its reply corrects the record to 0.
    QVERIFY(waitForConnect(1));
    QTRY_COMPARE(m_fixture->current().lockState, quint8(0));
}

void TestLockDialogs::settingsViewFollowsTheLockState()
{
    FormSetView view;
    // The button's text is taken from the record when the view refreshes, and the record shows no
    // lock here.
    view.refreshdata();
    QPushButton *lockButton = child<QPushButton>(&view, "pushButton_31");
    QCOMPARE(lockButton->text(), QStringLiteral("LOCK"));

    // Registers a handler that drives the modal dialog opened by the next click: rbcopyb and the
    // lock button, which leaves the device in state 2.
    whenModalOpens([](QWidget *dialog) {
        QVERIFY(qobject_cast<DialogDeviceLock *>(dialog));
        type(dialog, "Editname", QStringLiteral("abc"));
        click(dialog, "rbcopyb");
        click(dialog, "pushButton_2");
    });
    lockButton->click();
    // The view creates the dialog for each click and deletes it once the dialog has run, so the
    // next click opens a fresh one.
    QVERIFY(view.findChildren<QDialog *>().isEmpty()); // deleted after its run

    QTRY_COMPARE(m_fixture->current().lockState, quint8(2));
    // The view does not follow the record by itself; only a refresh turns the button's text to
    // UNLOCK.
    view.refreshdata();
    QCOMPARE(lockButton->text(), QStringLiteral("UNLOCK"));
    whenModalOpens([](QWidget *dialog) {
        QVERIFY(child<QPushButton>(dialog, "pushButton")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "pushButton_2")->isVisible());
        // The reopened dialog starts in unlock mode, with the option for state 2 already checked.
        QVERIFY(child<QRadioButton>(dialog, "rbcopyb")->isChecked());
    });
    lockButton->click();
}

void TestLockDialogs::passwordsNeverLogged()
{
    // The earlier tests ran every lock request with the debug output on; it must have seen them.
    QStringList log;
    {
        const QMutexLocker locker(&capturedLogLock);
        // Takes a copy under the lock so that the search below does not race the link threads.
        log = capturedLog;
    }
    const QString sendLines = log.filter(QStringLiteral("send data")).join(QLatin1Char('\n'));
    // At least one "send data" line must have been captured; otherwise an empty log would pass the
    // search without proving anything.
    QVERIFY(!sendLines.isEmpty());
    const QString all = log.join(QLatin1Char('\n'));
    // The project password is searched for in its padded form, since that is how it travels.
    for (const QByteArray &password : {devicePassword, wrongPassword, padded(projectPassword)}) {
        // Each password is searched as plain text, as hex, and as hex with spaces, each hex form
        // in both lower and upper case.
        for (const QString &form : {QString::fromLatin1(password), QString::fromLatin1(password.toHex()),
                                    QString::fromLatin1(password.toHex(' ')), QString::fromLatin1(password.toHex().toUpper()),
                                    QString::fromLatin1(password.toHex(' ').toUpper())}) {
            QVERIFY2(!all.contains(form, Qt::CaseSensitive), qPrintable(form));
        }
    }
    // A password of three letters is too short to search for; its hex form is not.
    QVERIFY(!all.contains(QStringLiteral("6162632020202020"), Qt::CaseInsensitive));
}

// Creates the application object that the dialogs need and runs the slots in their declared order.
QTEST_MAIN(TestLockDialogs)
#include "tst_lockdialogs.moc"
