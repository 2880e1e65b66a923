// One program between the processor and a file on the PC: Save To PC and Load From PC against a
// simulated processor, with the files they leave and the blocks the processor ends up holding.

#include "Commands.h"
#include "FormSetView.h"
#include "DialogTestSupport.h"
#include "SimLinkFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Builds the expected two-byte payloads, program number and then block index, for blocks
// firstBlock to lastBlock inclusive. It is empty when firstBlock > lastBlock; blockRequests(2, 10,
// 10) gives the single payload char(2) + char(10).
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
    void savedFileGetsTheModelsExtension_data();
    void savedFileGetsTheModelsExtension();
    void realSaveDialogAddsTheExtension_data();
    void realSaveDialogAddsTheExtension();
    void loadFromPcWritesEveryBlock();
    void refusedOrFailedLoadChangesNothing_data();
    void refusedOrFailedLoadChangesNothing();
    void lastBlockNeedsNoAnswer_data();
    void lastBlockNeedsNoAnswer();

private:
    void click(const char *name) { m_view->findChild<QPushButton *>(QLatin1String(name))->click(); }
    // Switches the tab before selecting: tab 0 selects in the user table and any other tab in the
    // preset table.
    void selectRow(int tab, int row)
    {
        m_view->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
        m_view->findChild<QTableWidget *>(tab == 0 ? QStringLiteral("progwidget") : QStringLiteral("effectwidget"))
            ->selectRow(row);
    }
    // Every file a test writes lives in the temporary directory, which cleanup deletes together
    // with its files.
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
    // Entry 6 of the record's table is program 7 (index n - 1); it is marked as held so the view
    // sees the selected row as holding a program.
    m_fixture->current().programTable[6].exists = 1;
    // The fixture's file dialog returns this path instead of asking.
    m_fixture->chosenPath = path("seven.P48");
    selectRow(0, 6);

    // This button is Save To PC.
    click("btnloadcurdata_3");

    QVERIFY(m_fixture->boxes.isEmpty());
    // The file holds exactly the image bytes, read as 26 blocks 0 to 25 of program 7; the
    // single-program slot ends up with the same image.
    QCOMPARE(fileContent(m_fixture->chosenPath), imageBytes(stored));
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), blockRequests(7, 0, 25));
    QVERIFY(m_fixture->current().programSlots[0] == stored);
}

void TestProgramTransfer::savedPresetCannotBeLoadedBack()
{
    // Entry 32 is program 33, which is row 2 of the preset tab; the test did not store this
    // program, so the processor's own program 33 is what the file is compared with.
    m_fixture->current().programTable[32].exists = 1;
    m_fixture->chosenPath = path("preset.P48");
    selectRow(1, 2);

    click("btnloadcurdata_3");

    QCOMPARE(fileContent(m_fixture->chosenPath), imageBytes(m_fixture->processor().program(33).image));
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK), blockRequests(33, 0, 25));

    // The log is cleared so the refused load can be shown to send no request at all.
    m_fixture->bus()->clearLog();
    click("btnloadFromPc");
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Preset Program Cannot Reset ")});
    QCOMPARE(m_fixture->bus()->requestCount(), 0);
}

void TestProgramTransfer::saveToPcFailureKeepsTheFile()
{
    m_fixture->updateProcessor([](SimProcessor &p) { p.storeProgram(2, patternedImage(2), "Two"); });
    m_fixture->current().programTable[1].exists = 1;
    // Drops every read of block 10; the payloads below show three tries of that block and then the
    // save giving up.
    SimFault lost = SimFault::make(SimFault::Drop, CMD_READ_BLOCK);
    lost.block = 10;
    m_fixture->bus()->addFault(lost);
    // 1664 bytes is the size of a program file, 26 blocks of 64 bytes; the 0x11 fill makes it easy
    // to tell from a program image.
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
    // Only the kept file is in the directory, so the failed save left no other file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.P48")});
}

void TestProgramTransfer::savedFileGetsTheModelsExtension_data()
{
    // model is the processor model byte, and its two hex digits give the extension: 0x48 gives
    // ".P48". The extension is added unless the name already ends with the model's own extension,
    // in any case. "show.P24" saved on a 0x48 model becomes "show.P24.P48"; "Show v1.2.p48" on the
    // same model stays as it is.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("4IN8OUT, no extension") << 0x48 << "show" << "show.P48";
    QTest::newRow("2IN4OUT, no extension") << 0x24 << "show" << "show.P24";
    QTest::newRow("a dot in the name") << 0x48 << "Show v1.2" << "Show v1.2.P48";
    QTest::newRow("dots in the name") << 0x26 << "Mix 2.0 final" << "Mix 2.0 final.P26";
    QTest::newRow("an extension of its own") << 0x26 << "show.bin" << "show.bin.P26";
    QTest::newRow("another model's extension") << 0x48 << "show.P24" << "show.P24.P48";
    QTest::newRow("the model's extension") << 0x24 << "show.P24" << "show.P24";
    QTest::newRow("the model's extension in lower case") << 0x48 << "Show v1.2.p48" << "Show v1.2.p48";
}

void TestProgramTransfer::savedFileGetsTheModelsExtension()
{
    QFETCH(int, model);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Replaces the default fixture with one built for this row's model; the view made in init
    // stays.
    delete m_fixture;
    m_fixture = new SimLinkFixture(quint8(model), 1);
    const ProgramImage stored = patternedImage(3, "Three");
    m_fixture->updateProcessor([&stored](SimProcessor &p) { p.storeProgram(3, stored, "Three"); });
    m_fixture->current().programTable[2].exists = 1;
    // The dialog hands back the name as chosen, without the extension the save may add.
    m_fixture->chosenPath = m_dir->filePath(chosen);
    selectRow(0, 2);

    click("btnloadcurdata_3");

    QVERIFY(m_fixture->boxes.isEmpty());
    // Exactly one file exists, under the expected name, so no copy was left under the chosen name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(fileContent(m_dir->filePath(written)), imageBytes(stored));
}

void TestProgramTransfer::realSaveDialogAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existing"); // a file of the written name is there already
    QTest::addColumn<bool>("replace");  // the answer to the question about replacing it
    QTest::newRow("bare name") << "typed" << "typed.P48" << false << true;
    QTest::newRow("a dot in the name") << "Show v1.2" << "Show v1.2.P48" << false << true;
    QTest::newRow("the extension in lower case") << "show.p48" << "show.p48" << false << true;
    QTest::newRow("replacing the file with the extension") << "Show v1.2" << "Show v1.2.P48" << true << true;
    QTest::newRow("keeping the file with the extension") << "Show v1.2" << "Show v1.2.P48" << true << false;
}

void TestProgramTransfer::realSaveDialogAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    QFETCH(bool, replace);
    // Qt's own dialog, as a person would use it: only the name is typed.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // With the handler cleared, the test relies on the real file dialog opening; whenModalOpens
    // then drives it like a person would.
    FileDialogs::setHandler({});
    m_fixture->current().programTable[0].exists = 1;
    selectRow(0, 0);
    const QByteArray earlier(1664, '\x11');
    // A file already under the final name makes the dialog ask about replacing it, and the handler
    // below gives the answer.
    if (existing)
        writeFile(path(qPrintable(written)), earlier);
    QStringList questions;
    bool askedAgain = false;
    // Records each question's text and returns this row's replace value as the answer.
    MessageBoxes::setHandler([&](const MessageBoxes::Box &box) {
        questions << box.text;
        // Keeping the file leaves the dialog open for another name; the user then cancels.
        if (!replace)
            whenModalOpens([&askedAgain](QWidget *again) { askedAgain = qobject_cast<QFileDialog *>(again); });
        return replace;
    });
    whenModalOpens([this, &typed](QWidget *opened) {
        auto *dialog = qobject_cast<QFileDialog *>(opened);
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The filter lists only the default fixture's extension, *.P48.
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Program File (*.P48)")});
        // The full path of the typed name goes into the dialog's file name box.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path(qPrintable(typed)));
        static_cast<QDialog *>(dialog)->accept(); // the Save button
    });

    click("btnloadcurdata_3");

    // The question names the file with the extension, so the extension was added before the check
    // for an existing file.
    QCOMPARE(questions, existing ? QStringList{written + QStringLiteral(" already exists.\nDo you want to replace it?")}
                                 : QStringList());
    QCOMPARE(askedAgain, !replace);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    // When the user keeps the file, it still holds the earlier bytes and no block was read from
    // the processor.
    QCOMPARE(fileContent(path(qPrintable(written))),
             replace ? imageBytes(m_fixture->processor().program(1).image) : earlier);
    QCOMPARE(m_fixture->payloads(CMD_READ_BLOCK).isEmpty(), !replace);
}

void TestProgramTransfer::loadFromPcWritesEveryBlock()
{
    const ProgramImage file = patternedImage(5, "From the PC");
    m_fixture->chosenPath = path("five.P48");
    // The file holds the processor's byte layout of the image, 1664 bytes.
    writeFile(m_fixture->chosenPath, imageBytes(file));
    selectRow(0, 4);

    click("btnloadFromPc");

    QVERIFY(m_fixture->boxes.isEmpty());
    const SimProcessor processor = m_fixture->processor();
    QVERIFY(processor.program(5).exists);
    QVERIFY(processor.program(5).image == file);
    // Every block reached the processor as the whole frame it was built as: program 5, blocks in order.
    QList<QByteArray> expected;
    for (int b = 0; b < 26; ++b)
        expected.append(QByteArray(1, 5) + char(b) + imageBytes(file).mid(64 * b, 64));
    // Compares whole request frames, not just payloads, so framing and the order of the blocks are
    // checked as well.
    QCOMPARE(m_fixture->requestFrames(CMD_WRITE_BLOCK), m_fixture->framesFor(CMD_WRITE_BLOCK, expected));
    QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), QList<QByteArray>{QByteArray(1, 5)});
    QTableWidget *table = m_view->findChild<QTableWidget *>(QStringLiteral("progwidget"));
    QCOMPARE(table->item(4, 2)->text(), QStringLiteral("have"));
    // "From the PC" has 11 characters plus 9 spaces of padding.
    QCOMPARE(table->item(4, 3)->text(), QStringLiteral("From the PC         "));
    // Once the processor holds it, the single-program slot does too.
    QVERIFY(m_fixture->current().programSlots[0] == file);
}

void TestProgramTransfer::refusedOrFailedLoadChangesNothing_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("silentBlock"); // -1: every block answered
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("writeRequests");
    // A preset row is refused before any write. A file one byte short of 1664 is refused with no
    // write. A silent block 10 gives 13 write requests: blocks 0 to 9 once each and three tries of
    // block 10.
    QTest::newRow("preset selected") << 1 << 1664 << -1 << "Preset Program Cannot Reset " << 0;
    QTest::newRow("file one byte short") << 0 << 1663 << -1 << "Load File Error " << 0;
    QTest::newRow("write fails at block 10") << 0 << 1664 << 10 << "Download Program Failed " << 10 + 3;
}

void TestProgramTransfer::refusedOrFailedLoadChangesNothing()
{
    QFETCH(int, tab);
    QFETCH(int, fileSize);
    QFETCH(int, silentBlock);
    QFETCH(QString, box);
    QFETCH(int, writeRequests);
    if (silentBlock >= 0) {
        SimFault silent = SimFault::make(SimFault::Drop, CMD_WRITE_BLOCK);
        silent.block = silentBlock;
        m_fixture->bus()->addFault(silent);
    }
    DeviceRecord &record = m_fixture->current();
    // Both images are seeded with known contents so the checks below can show the load left them
    // untouched.
    record.programSlots[0] = patternedImage(1, "Held");
    record.transferImage = patternedImage(2, "Sent before");
    const ProgramImage slotBefore = record.programSlots[0];
    const ProgramImage transferBefore = record.transferImage;
    m_fixture->chosenPath = path("refused.P48");
    // The file is the first fileSize bytes of a full image.
    writeFile(m_fixture->chosenPath, imageBytes(patternedImage(9, "From the PC")).left(fileSize));
    selectRow(tab, 3);

    click("btnloadFromPc");

    QCOMPARE(m_fixture->boxTitles(), QStringList{box});
    QCOMPARE(m_fixture->bus()->requestsFor(CMD_WRITE_BLOCK).size(), writeRequests);
    QVERIFY(m_fixture->current().programSlots[0] == slotBefore);
    QVERIFY(m_fixture->current().transferImage == transferBefore);
}

void TestProgramTransfer::lastBlockNeedsNoAnswer_data()
{
    QTest::addColumn<int>("silentBlock");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("writeRequests");
    // A silent last block still counts as written: 26 requests and no retry. A silent block 24
    // gives 27 requests, blocks 0 to 23 plus three tries of 24, and block 25 is never sent.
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
    // All-zero content is enough here, because only the number of requests and the outcome are
    // checked.
    writeFile(m_fixture->chosenPath, QByteArray(1664, '\0'));
    selectRow(0, 4);

    click("btnloadFromPc");

    QCOMPARE(m_fixture->bus()->requestsFor(CMD_WRITE_BLOCK).size(), writeRequests);
    if (written) {
        QVERIFY(m_fixture->boxes.isEmpty());
        // A finished load reads back only the loaded program's name.
        QCOMPARE(m_fixture->bus()->requestsFor(CMD_READ_PROGRAM_NAME).size(), 1);
    } else {
        QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Download Program Failed ")});
        QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
        // The processor holds what arrived of the program: its row is read again.
        QCOMPARE(m_fixture->payloads(CMD_READ_PROGRAM_NAME), QList<QByteArray>{QByteArray(1, 5)});
    }
}

QTEST_MAIN(TestProgramTransfer)
#include "tst_programtransfer.moc"
