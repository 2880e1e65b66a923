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
}

void TestProgramFailures::unansweredOperations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("recall") << "btn_loadprogram" << int(CMD_RECALL_PROGRAM) << 4 << "This Program Load Failed"
                            << "please try again";
    QTest::newRow("save") << "btnloadcurdata_2" << int(CMD_SAVE_PROGRAM) << 4 << "Save This Program Failed"
                          << "Please Try Again";
    QTest::newRow("delete") << "btndelete" << int(CMD_DELETE_PROGRAM) << 4 << "Delete Program Failed "
                            << "Please Try Again";
    QTest::newRow("reset") << "btnreset" << int(CMD_RESET_PROGRAMS) << 4 << "Reset Program Failed "
                           << "Please Try Again";
}

void TestProgramFailures::unansweredOperations()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(int, tries);
    QFETCH(QString, title);
    QFETCH(QString, text);
    m_fixture->current().programTable[0].exists = 1;
    m_fixture->bus()->addFault(SimFault::make(SimFault::Drop, command));
    QSignalSpy reloads(m_view, &FormSetView::updataallviews);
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
    // Nothing follows a request that was never answered.
    QCOMPARE(m_fixture->bus()->requestCount(), tries);
    QCOMPARE(reloads.size(), 0);
}

QTEST_MAIN(TestProgramFailures)
#include "tst_programfailures.moc"
