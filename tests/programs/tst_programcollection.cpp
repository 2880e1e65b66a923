// User programs 1 to 30 between the processor and a collection file: Save All To PC and Load All
// From PC against a simulated processor, and where each stops when the processor fails to answer.

#include "Commands.h"
#include "FormSetView.h"
#include "SimLinkFixture.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The programs a processor holds as a collection file would hold them.
QByteArray collectionOf(const SimProcessor &processor)
{
    // The images are joined in program order, so each program's bytes sit at a fixed offset, and
    // comparing two results compares all thirty programs at once.
    QByteArray all;
    for (int n = 1; n <= 30; ++n)
        all += imageBytes(processor.program(n).image);
    return all;
}

// The first byte of each read-block payload is taken as its program number, unsigned so it cannot
// turn negative; the set counts retries and repeated blocks only once.
QSet<int> programsRead(const QList<QByteArray> &readPayloads)
{
    QSet<int> programs;
    for (const QByteArray &payload : readPayloads)
        programs.insert(quint8(payload.at(0)));
    return programs;
}

} // namespace

// Each test gets a fresh fixture, view and temporary folder from init, and cleanup deletes them,
// so no fault, file or processor state carries over between tests.
class TestProgramCollection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAllThenLoadAllRestoresEveryProgram();
    void saveAllStopsAtTheFirstUnreadableProgram();
    void loadAllStopsAtTheFirstFailedWrite();

private:
    // Clicking the button found by its object name runs the same slot a user's click would.
    void click(const char *name) { m_view->findChild<QPushButton *>(QLatin1String(name))->click(); }
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestProgramCollection::init()
{
    m_fixture = new SimLinkFixture;
    m_view = new FormSetView;
    m_view->refreshdata();
    m_dir = new QTemporaryDir;
    // Only programs 1, 4, 7, and so on up to 28 are stored, ten in all, so a collection has to
    // carry empty programs as well as held ones.
    m_fixture->updateProcessor([](SimProcessor &p) {
        for (int n = 1; n <= 30; n += 3)
            p.storeProgram(n, patternedImage(n), QByteArray("Show ") + QByteArray::number(n));
        p.liveImage() = patternedImage(99, "Live");
    });
}

void TestProgramCollection::cleanup()
{
    // This is checked before anything is deleted, so a test that leaves the operation display open
    // fails here.
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_view;
    delete m_fixture;
    delete m_dir;
}

void TestProgramCollection::saveAllThenLoadAllRestoresEveryProgram()
{
    // The processor is copied before the click, so the later reset of every program cannot change
    // what the file is compared against.
    const SimProcessor before = m_fixture->processor();
    // Chosen without an extension: the file gets the one the load dialog looks for.
    m_fixture->chosenPath = path("all");

    click("btnloadcurdata_4");

    QVERIFY(m_fixture->boxes.isEmpty());
    // Only the extended name exists, so the save leaves no partial or temporary file beside the
    // collection.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("all.L48")});
    m_fixture->chosenPath = path("all.L48");
    QCOMPARE(fileContent(m_fixture->chosenPath), collectionOf(before));
    // The live settings are read back last.
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK).last(), QByteArray::fromHex("0019"));
    QVERIFY(m_fixture->current().liveImage == before.liveImage());

    // The processor forgets everything; the file brings it back.
    m_fixture->updateProcessor([](SimProcessor &p) {
        for (int n = 1; n <= 30; ++n)
            p.storeProgram(n, patternedImage(200 + n), "Other");
    });
    // The log is cleared so that the counts below cover only the load.
    m_fixture->bus()->clearLog();

    click("btnloadcurdata_5");

    QVERIFY(m_fixture->boxes.isEmpty());
    const SimProcessor after = m_fixture->processor();
    QCOMPARE(collectionOf(after), collectionOf(before));
    for (int n = 1; n <= 30; ++n)
        QVERIFY(after.program(n).exists);
    // There are no faults, so each of the thirty programs takes exactly 26 block writes (780 in
    // all), with no retries.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_WRITE_BLOCK).size(), 30 * 26);
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 30);
    // One image's worth of block reads follows the load, and the check below ties it to the live
    // settings.
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK).size(), 26);
    QVERIFY(m_fixture->current().liveImage == after.liveImage());
}

void TestProgramCollection::saveAllStopsAtTheFirstUnreadableProgram()
{
    // Programs 1 and 2 take 52 reads and program 3 four more, so the fifth read of program 3 (the
    // 57th) is the last one answered.
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_BLOCK);
    lost.after = 2 * 26 + 5; // program 3, block 5 and everything after
    m_fixture->bus()->addFault(lost);
    const QByteArray earlier("an earlier collection");
    m_fixture->chosenPath = path("kept.L48");
    writeFile(m_fixture->chosenPath, earlier);

    click("btnloadcurdata_4");

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Cannot Save To PC ")});
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
    // The earlier file is unchanged, so nothing is written until all thirty programs have been
    // read.
    QCOMPARE(fileContent(m_fixture->chosenPath), earlier);
    QCOMPARE(programsRead(m_fixture->payloads(CMD_READ_BLOCK)), QSet<int>({1, 2, 3}));
    // The 57 answered reads, plus four tries at the first dropped block; program 4 is never asked
    // for.
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK).size(), 2 * 26 + 5 + 4);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.L48")});
}

void TestProgramCollection::loadAllStopsAtTheFirstFailedWrite()
{
    QByteArray file;
    for (int n = 1; n <= 30; ++n)
        file += imageBytes(patternedImage(100 + n));
    m_fixture->chosenPath = path("new.L48");
    writeFile(m_fixture->chosenPath, file);
    const SimProcessor before = m_fixture->processor();
    SimFault silent = SimFault::make(SimFault::Drop, CMD_WRITE_BLOCK);
    // The first 55 writes are answered: programs 1 and 2 take 52, and program 3 takes three more.
    silent.after = 2 * 26 + 3; // program 3, block 3 is never acknowledged
    m_fixture->bus()->addFault(silent);

    click("btnloadcurdata_5");

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Download Program Failed ")});
    const SimProcessor after = m_fixture->processor();
    QVERIFY(after.program(1).image == patternedImage(101));
    QVERIFY(after.program(2).image == patternedImage(102));
    // Program 4 still holds its old image, so the load stops at program 3 instead of skipping past
    // it.
    QVERIFY(after.program(4).image == before.program(4).image);
    // The 55 answered writes, plus four tries at the first unacknowledged block.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_WRITE_BLOCK).size(), 2 * 26 + 3 + 4);
    // Programs 1 and 2 written, and program 3, partly written, read again before the box.
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME),
             (QList<QByteArray>{QByteArray(1, 1), QByteArray(1, 2), QByteArray(1, 3)}));
    // After the failed write, no block is read at all.
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_BLOCK).size(), 0);
}

QTEST_MAIN(TestProgramCollection)
#include "tst_programcollection.moc"
