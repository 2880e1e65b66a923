// The program manager when the processor does not answer: every operation reports its failure
// once its tries are used up, restores the display, and changes nothing it should not.

#include "Commands.h"
#include "FormSetView.h"
#include "SimLinkFixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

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

private:
    void click(const QString &name) { m_view->findChild<QPushButton *>(name)->click(); }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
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
    QTest::newRow("recall") << "btn_loadprogram" << int(CMD_RECALL_PROGRAM) << 4 << "This Program Load Failed"
                            << "please try again" << true;
    QTest::newRow("save") << "btnloadcurdata_2" << int(CMD_SAVE_PROGRAM) << 4 << "Save This Program Failed"
                          << "Please Try Again" << false;
    QTest::newRow("delete") << "btndelete" << int(CMD_DELETE_PROGRAM) << 4 << "Delete Program Failed "
                            << "Please Try Again" << false;
    QTest::newRow("reset") << "btnreset" << int(CMD_RESET_PROGRAMS) << 4 << "Reset Program Failed "
                           << "Please Try Again" << true;
}

void TestProgramFailures::unansweredOperations()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(int, tries);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, endsConnection);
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
    // disconnect.
    const int expected = tries + (endsConnection ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->bus()->requestCount(), expected, 5000);
    QTest::qWait(200); // room for a request that should not be on its way
    QCOMPARE(m_fixture->bus()->requestCount(), expected);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_DISCONNECT).size(), endsConnection ? 1 : 0);
}

QTEST_MAIN(TestProgramFailures)
#include "tst_programfailures.moc"
