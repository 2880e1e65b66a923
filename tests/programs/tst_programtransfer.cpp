// One program between the processor and a file on the PC: Save To PC and Load From PC against a
// simulated processor, with the files they leave and the blocks the processor ends up holding.

#include "Commands.h"
#include "FormSetView.h"
#include "LinkTestSupport.h"
#include "SimLinkFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

QList<QByteArray> blockRequests(int program, int firstBlock, int lastBlock)
{
    QList<QByteArray> list;
    for (int b = firstBlock; b <= lastBlock; ++b)
        list.append(QByteArray(1, char(program)) + char(b));
    return list;
}

} // namespace

class TestProgramTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveToPcWritesTheProcessorsProgram();
    void savedPresetCannotBeLoadedBack();
    void saveToPcFailureKeepsTheFile();
    void loadFromPcWritesEveryBlock();
    void lastBlockNeedsNoAnswer_data();
    void lastBlockNeedsNoAnswer();

private:
    void click(const char *name) { m_view->findChild<QPushButton *>(QLatin1String(name))->click(); }
    void selectRow(int tab, int row)
    {
        m_view->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
        m_view->findChild<QTableWidget *>(tab == 0 ? QStringLiteral("progwidget") : QStringLiteral("effectwidget"))
            ->selectRow(row);
    }
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestProgramTransfer::init()
{
    m_fixture = new SimLinkFixture;
    m_view = new FormSetView;
    m_view->refreshdata();
    m_dir = new QTemporaryDir;
}

void TestProgramTransfer::cleanup()
{
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_view;
    delete m_fixture;
    delete m_dir;
}

void TestProgramTransfer::saveToPcWritesTheProcessorsProgram()
{
    const ProgramImage stored = patternedImage(7, "Seven");
    m_fixture->updateProcessor([&stored](SimProcessor &p) { p.storeProgram(7, stored, "Seven"); });
    m_fixture->current().programTable[6].exists = 1;
    m_fixture->chosenPath = path("seven.P48");
    selectRow(0, 6);

    click("btnloadcurdata_3");

    QVERIFY(m_fixture->boxes.isEmpty());
    QCOMPARE(fileContent(m_fixture->chosenPath), imageBytes(stored));
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), blockRequests(7, 0, 25));
    QVERIFY(m_fixture->current().programSlots[0] == stored);
}

void TestProgramTransfer::savedPresetCannotBeLoadedBack()
{
    m_fixture->current().programTable[32].exists = 1;
    m_fixture->chosenPath = path("preset.P48");
    selectRow(1, 2);

    click("btnloadcurdata_3");

    QCOMPARE(fileContent(m_fixture->chosenPath), imageBytes(m_fixture->processor().program(33).image));
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), blockRequests(33, 0, 25));

    m_fixture->bus()->clearLog();
    click("btnloadFromPc");
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Preset Program Cannot Reset ")});
    QCOMPARE(m_fixture->bus()->requestCount(), 0);
}

void TestProgramTransfer::saveToPcFailureKeepsTheFile()
{
    m_fixture->updateProcessor([](SimProcessor &p) { p.storeProgram(2, patternedImage(2), "Two"); });
    m_fixture->current().programTable[1].exists = 1;
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_BLOCK);
    lost.block = 10;
    m_fixture->bus()->addFault(lost);
    const QByteArray earlier(1664, '\x11');
    m_fixture->chosenPath = path("kept.P48");
    writeFile(m_fixture->chosenPath, earlier);
    selectRow(0, 1);

    click("btnloadcurdata_3");

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Cannot Save To PC ")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
    QCOMPARE(fileContent(m_fixture->chosenPath), earlier);
    // Block 10 had three tries; nothing was read after it.
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), blockRequests(2, 0, 10) + blockRequests(2, 10, 10) + blockRequests(2, 10, 10));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.P48")});
}

void TestProgramTransfer::loadFromPcWritesEveryBlock()
{
    const ProgramImage file = patternedImage(5, "From the PC");
    m_fixture->chosenPath = path("five.P48");
    writeFile(m_fixture->chosenPath, imageBytes(file));
    selectRow(0, 4);

    click("btnloadFromPc");

    QVERIFY(m_fixture->boxes.isEmpty());
    const SimProcessor processor = m_fixture->processor();
    QVERIFY(processor.program(5).exists);
    QVERIFY(processor.program(5).image == file);
    // Every block went as one whole frame, program 5, blocks in order.
    QCOMPARE(m_fixture->wholeFrames.size(), 26);
    QList<QByteArray> expected;
    for (int b = 0; b < 26; ++b)
        expected.append(QByteArray(1, 5) + char(b) + imageBytes(file).mid(64 * b, 64));
    QCOMPARE(m_fixture->payloads(CMD_WRITE_BLOCK), expected);
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), QList<QByteArray>{QByteArray(1, 5)});
    QTableWidget *table = m_view->findChild<QTableWidget *>(QStringLiteral("progwidget"));
    QCOMPARE(table->item(4, 2)->text(), QStringLiteral("have"));
    QCOMPARE(table->item(4, 3)->text(), QStringLiteral("From the PC         "));
}

void TestProgramTransfer::lastBlockNeedsNoAnswer_data()
{
    QTest::addColumn<int>("silentBlock");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("writeRequests");
    QTest::newRow("block 25 unanswered") << 25 << true << 26;
    QTest::newRow("block 24 unanswered") << 24 << false << 24 + 3;
}

void TestProgramTransfer::lastBlockNeedsNoAnswer()
{
    QFETCH(int, silentBlock);
    QFETCH(bool, written);
    QFETCH(int, writeRequests);
    SimFault silent = SimFault::make(SimFault::Drop, CMD_WRITE_BLOCK);
    silent.block = silentBlock;
    m_fixture->bus()->addFault(silent);
    m_fixture->chosenPath = path("zeros.P48");
    writeFile(m_fixture->chosenPath, QByteArray(1664, '\0'));
    selectRow(0, 4);

    click("btnloadFromPc");

    QCOMPARE(m_fixture->bus()->requestsFor(CMD_WRITE_BLOCK).size(), writeRequests);
    if (written) {
        QVERIFY(m_fixture->boxes.isEmpty());
        QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 1);
    } else {
        QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Download Program Failed ")});
        QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
        QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 0);
    }
}

LINK_TEST_MAIN(TestProgramTransfer)
#include "tst_programtransfer.moc"
