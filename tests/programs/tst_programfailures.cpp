// The program manager when the processor does not answer: every operation reports its failure
// once its tries are used up, restores the display, and changes nothing it should not.

#include "Commands.h"
#include "FormSetView.h"
#include "SimLinkFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

class TestProgramFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refreshStopsAtTheFirstMissingName();
    void resetStoppedAtAMissingNameEndsTheConnection();
    void loadDataStopsAtAMissingBlock();
    void unansweredOperations_data();
    void unansweredOperations();
    void listShowsWhatTheProcessorHoldsAfterAFailure_data();
    void listShowsWhatTheProcessorHoldsAfterAFailure();

private:
    void click(const QString &name) { m_view->findChild<QPushButton *>(name)->click(); }
    // The user program list's "have" and name columns of program n.
    QStringList row(int n) const
    {
        const auto *list = m_view->findChild<QTableWidget *>(QStringLiteral("progwidget"));
        return {list->item(n - 1, 2)->text(), list->item(n - 1, 3)->text()};
    }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
    QStringList m_rowAtTheBox; // the watched program's row as the last failure box found it
};

void TestProgramFailures::init()
{
    m_fixture = new SimLinkFixture;
    m_view = new FormSetView;
    m_view->refreshdata();
}

void TestProgramFailures::cleanup()
{
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_view;
    delete m_fixture;
}

void TestProgramFailures::refreshStopsAtTheFirstMissingName()
{
    m_fixture->updateProcessor([](SimProcessor &p) { p.storeProgram(2, patternedImage(2), "Arrived"); });
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_PROGRAM_NAME);
    lost.after = 4; // the name of program 5 never comes
    m_fixture->bus()->addFault(lost);

    click(QStringLiteral("btn_ref"));

    QList<QByteArray> expected;
    for (int n : {1, 2, 3, 4, 5, 5, 5})
        expected.append(QByteArray(1, char(n)));
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), expected);
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Refresh Program Failed")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
    QCOMPARE(m_fixture->current().programListLoaded, 0);
    // What did arrive is shown.
    QCOMPARE(m_view->findChild<QTableWidget *>(QStringLiteral("progwidget"))->item(1, 2)->text(), QStringLiteral("have"));
    // The live settings are untouched: the connection stays.
    QVERIFY(m_fixture->current().connected);
}

// Reset has replaced the live settings, and stops at a name that never comes before they are read
// back: they are in doubt, and the connection ends.
void TestProgramFailures::resetStoppedAtAMissingNameEndsTheConnection()
{
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_PROGRAM_NAME);
    lost.after = 4;
    m_fixture->bus()->addFault(lost);
    QSignalSpy ended(m_view, &FormSetView::connectionEnded);

    click(QStringLiteral("btnreset"));

    QCOMPARE(m_fixture->boxTitles(),
             (QStringList{QStringLiteral("Reset Programes"), QStringLiteral("Refresh Program Failed")}));
    QVERIFY(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).isEmpty());
    QVERIFY(!m_fixture->current().connected);
    QCOMPARE(ended.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->bus()->requestsFor(CMD_DISCONNECT).size(), 1, 5000);
}

void TestProgramFailures::loadDataStopsAtAMissingBlock()
{
    m_fixture->updateProcessor([](SimProcessor &p) { p.liveImage() = patternedImage(3, "Never unpacked"); });
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_BLOCK);
    lost.block = 7;
    m_fixture->bus()->addFault(lost);
    DeviceRecord &record = m_fixture->current();
    const ProgramImage slotBefore = record.programSlots[0];
    const QString nameBefore = record.programName();
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);

    QVERIFY(QMetaObject::invokeMethod(m_view, "on_btnloadcurdata_clicked"));

    const QList<QByteArray> requests = m_fixture->payloads(CMD_READ_BLOCK);
    QCOMPARE(requests.size(), 7 + 3);
    QCOMPARE(requests.last(), QByteArray::fromHex("0007"));
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Load Data Failed")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
    QVERIFY(record.programSlots[0] == slotBefore);
    QCOMPARE(record.programName(), nameBefore);
    QCOMPARE(record.dataSource, QStringLiteral("PC Init Data"));
    QCOMPARE(reloads.size(), 0);
    // Nothing changed the live settings: what the record holds is still the processor's.
    QVERIFY(record.connected);
}

void TestProgramFailures::unansweredOperations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // A recall or Reset may have been carried out though its answer was lost: the live settings
    // are in doubt, and the connection ends.
    QTest::addColumn<bool>("endsConnection");
    // A save or delete may have been carried out too: the program's name is read again.
    QTest::addColumn<bool>("rowReadBack");
    QTest::newRow("recall") << "btn_loadprogram" << int(CMD_RECALL_PROGRAM) << 4 << "This Program Load Failed"
                            << "please try again" << true << false;
    QTest::newRow("save") << "btnloadcurdata_2" << int(CMD_SAVE_PROGRAM) << 4 << "Save This Program Failed"
                          << "Please Try Again" << false << true;
    QTest::newRow("delete") << "btndelete" << int(CMD_DELETE_PROGRAM) << 4 << "Delete Program Failed "
                            << "Please Try Again" << false << true;
    QTest::newRow("reset") << "btnreset" << int(CMD_RESET_PROGRAMS) << 4 << "Reset Program Failed "
                           << "Please Try Again" << true << false;
}

void TestProgramFailures::unansweredOperations()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(int, tries);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, endsConnection);
    QFETCH(bool, rowReadBack);
    m_fixture->current().programTable[0].exists = 1;
    m_fixture->bus()->addFault(SimFault::make(SimFault::Drop, command));
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);
    // The window is told the connection ended before the failure box comes.
    QList<int> boxesWhenEnded;
    connect(m_view, &FormSetView::connectionEnded, this, [&] {
        QVERIFY(!m_fixture->current().connected);
        boxesWhenEnded << int(m_fixture->boxes.size());
    });
    if (button == QLatin1String("btnloadcurdata_2")) {
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        });
    }

    click(button);

    QCOMPARE(m_fixture->bus()->requestsFor(quint8(command)).size(), tries);
    QStringList titles = m_fixture->boxTitles();
    if (button == QLatin1String("btndelete") || button == QLatin1String("btnreset"))
        titles.removeFirst(); // the confirmation
    QCOMPARE(titles, QStringList{title});
    QCOMPARE(m_fixture->boxes.last().text, text);
    QCOMPARE(m_fixture->boxes.last().kind, MessageBoxes::Kind::Critical);
    QCOMPARE(reloads.size(), 0);
    QCOMPARE(bool(m_fixture->current().connected), !endsConnection);
    QCOMPARE(boxesWhenEnded, endsConnection ? QList<int>{int(m_fixture->boxes.size()) - 1} : QList<int>{});
    // Nothing follows a request that was never answered but, where it ended the connection, one
    // disconnect, and where it touched one program, that program's name read.
    const int expected = tries + (endsConnection ? 1 : 0) + (rowReadBack ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->bus()->requestCount(), expected, 5000);
    QTest::qWait(200); // room for a request that should not be on its way
    QCOMPARE(m_fixture->bus()->requestCount(), expected);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_DISCONNECT).size(), endsConnection ? 1 : 0);
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME),
             rowReadBack ? QList<QByteArray>{QByteArray(1, 1)} : QList<QByteArray>{});
}

void TestProgramFailures::listShowsWhatTheProcessorHoldsAfterAFailure_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("readBack"); // false: the name read fails too
    const QString saveFailed = QStringLiteral("Save This Program Failed");
    const QString writeFailed = QStringLiteral("Download Program Failed ");
    QTest::newRow("Save Program, its answer lost")
        << "btnloadcurdata_2" << QStringList{"drop,cmd=0x63"} << saveFailed << true;
    QTest::newRow("Save Program, its answer and the name lost")
        << "btnloadcurdata_2" << QStringList{"drop,cmd=0x63", "drop,cmd=0x64"} << saveFailed << false;
    QTest::newRow("Delete Program, its answer lost")
        << "btndelete" << QStringList{"drop,cmd=0x66"} << "Delete Program Failed " << true;
    QTest::newRow("Load From PC, block 7 never acknowledged")
        << "btnloadFromPc" << QStringList{"drop,cmd=0x60,block=7"} << writeFailed << true;
    QTest::newRow("Load All From PC, block 7 of program 3 never acknowledged")
        << "btnloadcurdata_5" << QStringList{"drop,cmd=0x60,block=7,after=2"} << writeFailed << true;
}

// Program 3 is "Old show" on the processor and in the list; the command on it is carried out, in
// part or whole, but its answer never comes. Before the failure box its row is read again: it says
// what the processor holds, or, where that read fails too, what it said before.
void TestProgramFailures::listShowsWhatTheProcessorHoldsAfterAFailure()
{
    QFETCH(QString, button);
    QFETCH(QStringList, faults);
    QFETCH(QString, box);
    QFETCH(bool, readBack);
    constexpr int program = 3;
    m_rowAtTheBox.clear();
    m_fixture->updateProcessor([](SimProcessor &p) { p.storeProgram(program, patternedImage(3), "Old show"); });
    click(QStringLiteral("btn_ref"));
    const QStringList before = row(program);
    QCOMPARE(before, (QStringList{QStringLiteral("have"), QStringLiteral("Old show            ")}));
    m_view->findChild<QTableWidget *>(QStringLiteral("progwidget"))->selectRow(program - 1);

    QTemporaryDir dir;
    m_fixture->chosenPath = dir.filePath(QStringLiteral("programs"));
    if (button == QLatin1String("btnloadFromPc")) {
        writeFile(m_fixture->chosenPath, imageBytes(patternedImage(9, "From the PC")));
    } else if (button == QLatin1String("btnloadcurdata_5")) {
        QByteArray collection;
        for (int n = 1; n <= 30; ++n)
            collection += imageBytes(patternedImage(100 + n, "Collected " + QByteArray::number(n)));
        writeFile(m_fixture->chosenPath, collection);
    } else if (button == QLatin1String("btnloadcurdata_2")) {
        QTimer::singleShot(0, this, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("EditNewName"))->setText(QStringLiteral("New show"));
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        });
    }
    for (const QString &fault : faults)
        m_fixture->bus()->addFault(*SimFault::parse(fault));
    m_fixture->bus()->clearLog();
    MessageBoxes::setHandler([this](const MessageBoxes::Box &shown) {
        m_fixture->boxes.append(shown);
        if (shown.kind == MessageBoxes::Kind::Critical)
            m_rowAtTheBox = row(program);
        return true;
    });

    click(button);

    QCOMPARE(m_fixture->boxTitles().last(), box);
    QCOMPARE(m_fixture->boxes.last().text, QStringLiteral("Please Try Again"));
    const SimProcessor processor = m_fixture->processor();
    const SimProcessor::StoredProgram &held = processor.program(program);
    const QStringList processorHolds{held.exists ? QStringLiteral("have") : QStringLiteral("no"),
                                     QString::fromLatin1(held.exists ? SimProcessor::programName(held.image)
                                                                     : QByteArray(20, ' '))};
    QVERIFY(processorHolds != before); // the command was carried out
    QCOMPARE(m_rowAtTheBox, readBack ? processorHolds : before);
    QCOMPARE(row(program), m_rowAtTheBox);
    QVERIFY(m_fixture->current().connected);
}

QTEST_MAIN(TestProgramFailures)
#include "tst_programfailures.moc"
