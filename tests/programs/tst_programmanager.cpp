// The program manager against a simulated processor: the names, Load Data, recall, save under a
// name, delete and reset, as requests on the link and as the processor's resulting state.

#include "Commands.h"
#include "FormSetView.h"
#include "SimLinkFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

class TestProgramManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refreshReadsEveryName();
    void refreshOnOpenRunsOnce();
    void loadDataUnpacksTheLiveSettings();
    void recallMakesTheProgramLive();
    void saveUnderAName_data();
    void saveUnderAName();
    void deleteClearsTheProgram();
    void resetClearsUserPrograms();

private:
    // Finds the user program table by its object name; cell() uses it without a null check, so a
    // renamed table crashes the test instead of failing a comparison.
    QTableWidget *userTable() const { return m_view->findChild<QTableWidget *>(QStringLiteral("progwidget")); }
    void click(const char *name) { m_view->findChild<QPushButton *>(QLatin1String(name))->click(); }
    QString cell(int row, int column) const { return userTable()->item(row, column)->text(); }
    // Changes only the simulated processor: the view's table shows the program only after a
    // refresh reads the names over the link.
    void storeOnProcessor(int n, const QByteArray &name)
    {
        // The lambda captures n and the name by value, so it does not depend on the caller's
        // temporaries whenever the fixture runs it.
        m_fixture->updateProcessor([n, name](SimProcessor &p) { p.storeProgram(n, patternedImage(n), name); });
    }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
};

void TestProgramManager::init()
{
    // The fixture is built before the view and deleted after it. Each test function gets a fresh
    // processor, link log and view, because init and cleanup run around every one.
    m_fixture = new SimLinkFixture;
    m_view = new FormSetView;
    m_view->refreshdata();
}

void TestProgramManager::cleanup()
{
    // Runs before anything is deleted, so a progress display still open after the test's last step
    // fails that test.
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_view;
    delete m_fixture;
}

void TestProgramManager::refreshReadsEveryName()
{
    storeOnProcessor(2, "Stage left");
    storeOnProcessor(33, "Preset three");
    click("btn_ref");

    // One name request per program number 1 to 40, in that order, each with a one-byte payload
    // holding the number; the list comparison also checks the order.
    QList<QByteArray> expected;
    for (int n = 1; n <= 40; ++n)
        expected.append(QByteArray(1, char(n)));
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), expected);
    QVERIFY(m_fixture->boxes.isEmpty());
    QCOMPARE(m_fixture->current().programListLoaded, 1);
    // Row r holds program r + 1, so row 1 is program 2. Names arrive padded with spaces to 20
    // characters: "Stage left" has 10 characters plus 10 spaces.
    QCOMPARE(cell(1, 1), QStringLiteral("2"));
    QCOMPARE(cell(1, 2), QStringLiteral("have"));
    QCOMPARE(cell(1, 3), QStringLiteral("Stage left          "));
    // Program 3 was never stored, so its row reads "no".
    QCOMPARE(cell(2, 2), QStringLiteral("no"));
    // Program 33 shows in row 2 of the preset table, so that table starts at program 31; "Preset
    // three" has 12 characters plus 8 spaces of padding.
    QTableWidget *presets = m_view->findChild<QTableWidget *>(QStringLiteral("effectwidget"));
    QCOMPARE(presets->item(2, 2)->text(), QStringLiteral("Preset three        "));
}

void TestProgramManager::refreshOnOpenRunsOnce()
{
    m_view->on_btn_ref1_clicked();
    // Opening the page reads all 40 names once; the second call below finds the list loaded and
    // sends nothing, so the count stays at 40.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 40);
    m_view->on_btn_ref1_clicked();
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 40);

    // Disconnecting forgets the list, so the next opening reads it again.
    m_view->refreshdata();
    click("btnconnect");
    // The flag the opening checks is back at 0 after the connect button is pressed.
    QCOMPARE(m_fixture->current().programListLoaded, 0);
}

void TestProgramManager::loadDataUnpacksTheLiveSettings()
{
    const ProgramImage live = patternedImage(9, "Live now");
    m_fixture->updateProcessor([&live](SimProcessor &p) { p.liveImage() = live; });
    // Counts emissions of the signal that makes every view reload; the check expects exactly one.
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);

    // The slot is reached through the meta-object by name; invokeMethod returns false if no such
    // invokable exists, and QVERIFY turns that into a failure.
    QVERIFY(QMetaObject::invokeMethod(m_view, "on_btnloadcurdata_clicked"));

    QCOMPARE(reloads.size(), 1);
    const DeviceRecord &record = m_fixture->current();
    QVERIFY(record.liveImage == live);
    QVERIFY(record.programSlots[0] == live);
    QCOMPARE(record.programName(), QStringLiteral("Live now            "));
    QCOMPARE(record.dataSource, QStringLiteral("Online Data"));
    QList<QByteArray> expected;
    // Load Data reads 26 blocks with program byte 0, then block index 0 to 25, in order.
    for (int b = 0; b < 26; ++b)
        expected.append(QByteArray(1, '\0') + char(b));
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), expected);
    QVERIFY(m_fixture->boxes.isEmpty());
}

void TestProgramManager::recallMakesTheProgramLive()
{
    storeOnProcessor(4, "Recall me");
    click("btn_ref");
    // Row 3 is program 4.
    userTable()->selectRow(3);
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);

    click("btn_loadprogram");

    // One recall request whose payload is the single program byte 4.
    QCOMPARE(m_fixture->payloads(CMD_RECALL_PROGRAM), QList<QByteArray>{QByteArray(1, 4)});
    QCOMPARE(m_fixture->processor().currentProgram(), 4);
    QCOMPARE(m_fixture->current().currentProgram, 4);
    QVERIFY(m_fixture->current().liveImage == m_fixture->processor().program(4).image);
    QCOMPARE(m_fixture->current().programName(), QStringLiteral("Recall me           "));
    QCOMPARE(reloads.size(), 1);
    QVERIFY(m_fixture->boxes.isEmpty());
    // The program number edit shows the recalled program only after refreshdata.
    m_view->refreshdata();
    QCOMPARE(m_view->findChild<QLineEdit *>(QStringLiteral("Editsetproid"))->text(), QStringLiteral("4"));
}

void TestProgramManager::saveUnderAName_data()
{
    // Data rows: idIndex is the position in the save dialog's number box, so the program is
    // idIndex + 1. stored is the name as the processor receives it, padded to 20 bytes. "ab" at
    // index 3 saves program 4 as "ab" plus 18 spaces; an empty name at index 29 saves program 30
    // as 20 spaces; a 20-character name goes through unchanged.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("idIndex");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("ab") << "ab" << 3 << QByteArray("ab").leftJustified(20);
    QTest::newRow("empty") << "" << 29 << QByteArray(20, ' ');
    QTest::newRow("full length") << "ABCDEFGHIJKLMNOPQRST" << 0 << QByteArray("ABCDEFGHIJKLMNOPQRST");
}

void TestProgramManager::saveUnderAName()
{
    QFETCH(QString, typed);
    QFETCH(int, idIndex);
    QFETCH(QByteArray, stored);
    const ProgramImage live = patternedImage(12, "Whatever is live");
    m_fixture->updateProcessor([&live](SimProcessor &p) { p.liveImage() = live; });
    // The zero-delay callback runs on the next event loop pass. That is the modal save dialog's
    // own loop, while click() below is still blocked, so it fills in the dialog and presses its
    // button.
    QTimer::singleShot(0, this, [typed, idIndex] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(QStringLiteral("cbxnewid"))->setCurrentIndex(idIndex);
        dialog->findChild<QLineEdit *>(QStringLiteral("EditNewName"))->setText(typed);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });

    click("btnloadcurdata_2");

    const int n = idIndex + 1;
    // The save payload is the program byte followed by the 20 name bytes, for example char(4) +
    // "ab" + 18 spaces.
    QCOMPARE(m_fixture->payloads(CMD_SAVE_PROGRAM), QList<QByteArray>{char(n) + stored});
    const SimProcessor processor = m_fixture->processor();
    QVERIFY(processor.program(n).exists);
    QCOMPARE(SimProcessor::programName(processor.program(n).image), stored);
    // After the save, only the saved program's name is read back, not all 40.
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), QList<QByteArray>{QByteArray(1, char(n))});
    QCOMPARE(cell(n - 1, 2), QStringLiteral("have"));
    QCOMPARE(cell(n - 1, 3), QString::fromLatin1(stored));
    QVERIFY(m_fixture->boxes.isEmpty());
}

void TestProgramManager::deleteClearsTheProgram()
{
    storeOnProcessor(6, "Old show");
    click("btn_ref");
    // Row 5 is program 6; the check below confirms the refresh marked it as held before the
    // delete.
    userTable()->selectRow(5);
    QCOMPARE(cell(5, 2), QStringLiteral("have"));

    click("btndelete");

    // The delete asks a question titled "Delete" first. The request below is sent, so the
    // fixture's answer let the deletion go ahead.
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Delete")});
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Question);
    QCOMPARE(m_fixture->payloads(CMD_DELETE_PROGRAM), QList<QByteArray>{QByteArray(1, 6)});
    QVERIFY(!m_fixture->processor().program(6).exists);
    QCOMPARE(cell(5, 2), QStringLiteral("no"));
}

void TestProgramManager::resetClearsUserPrograms()
{
    for (int n : {1, 17, 30})
        storeOnProcessor(n, "To go");
    click("btn_ref");
    // The log is cleared after the refresh, so the counts below come from the reset alone.
    m_fixture->bus()->clearLog();
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);

    click("btnreset");

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Reset Programes")});
    // One reset request, then a full reread: all 40 names and the 26 blocks.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_RESET_PROGRAMS).size(), 1);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 40);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).size(), 26);
    for (int n : {1, 17, 30}) {
        QVERIFY(!m_fixture->processor().program(n).exists);
        QCOMPARE(cell(n - 1, 2), QStringLiteral("no"));
    }
    QCOMPARE(reloads.size(), 1);
}

QTEST_MAIN(TestProgramManager)
#include "tst_programmanager.moc"
