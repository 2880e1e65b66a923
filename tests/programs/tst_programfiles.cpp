// Program and collection files, file-name proposals and the saved-name field.

#include "FileDialogs.h"
#include "ProgramFiles.h"
#include "ProgramNames.h"
#include "RealFileDialog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The tests call ProgramFiles, programNameField and FileDialogs directly, with no processor or
// view.
class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void plainFileName_data();
    void plainFileName();
    void readExactFile_data();
    void readExactFile();
    void missingFileReportsTheReason();
    void pipeIsRefusedWithoutOpening();
    void collectionHoldsEachImageInTurn();
    void nameField_data();
    void nameField();
    void dialogsStartAtHomeThenWhereTheLastFileWent();
};

// Each known model byte gives a P filter for one program and an L filter for a collection, both
// ending in that byte's two hex digits; an unknown model gets empty filters.
void TestProgramFiles::filters_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("collection");
    QTest::newRow("4IN8OUT") << 0x48 << "Program File (*.P48)" << "Program File (*.L48)";
    QTest::newRow("2IN6OUT") << 0x26 << "Program File (*.P26)" << "Program File (*.L26)";
    QTest::newRow("2IN4OUT") << 0x24 << "Program File (*.P24)" << "Program File (*.L24)";
    QTest::newRow("unknown") << 0x11 << "" << "";
}

void TestProgramFiles::filters()
{
    QFETCH(int, model);
    QFETCH(QString, program);
    QFETCH(QString, collection);
    QCOMPARE(ProgramFiles::programFilter(quint8(model)), program);
    QCOMPARE(ProgramFiles::collectionFilter(quint8(model)), collection);
}

// Blanks at either end are trimmed, and slashes, backslashes and control characters are dropped.
// Dots and blanks that would lead the name are removed. If nothing is left, the name is "program".
// For example, "../../etc/passwd" loses its dots and slashes and becomes "etcpasswd".
void TestProgramFiles::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("trimmed") << "  Live Hall     " << "Live Hall";
    QTest::newRow("path") << "../../etc/passwd" << "etcpasswd";
    QTest::newRow("backslash") << "a\\b" << "ab";
    QTest::newRow("controls") << QString::fromLatin1("\x01" "ab\x7f" "c\t") << "abc";
    QTest::newRow("hidden") << ".hidden" << "hidden";
    QTest::newRow("dots and blanks") << ". . x" << "x";
    QTest::newRow("empty") << "" << "program";
    QTest::newRow("blanks") << QString(20, QLatin1Char(' ')) << "program";
    QTest::newRow("only dots") << "..." << "program";
    // Letters above 127 that fit in Latin-1 stay as they are.
    QTest::newRow("latin-1 kept") << QString::fromLatin1("Caf\xe9") << QString::fromLatin1("Caf\xe9");
}

void TestProgramFiles::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(ProgramFiles::plainFileName(name), file);
}

// Only the exact expected size is accepted: one byte short, one byte long, an empty file, or a
// program file offered as a collection are all NotIntact.
void TestProgramFiles::readExactFile_data()
{
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("result");
    const int ok = int(ProgramFiles::ReadResult::Ok);
    const int notIntact = int(ProgramFiles::ReadResult::NotIntact);
    const qint64 program = ProgramFiles::programFileSize;
    const qint64 collection = ProgramFiles::collectionFileSize;
    QTest::newRow("program") << program << program << ok;
    QTest::newRow("program short") << program - 1 << program << notIntact;
    QTest::newRow("program long") << program + 1 << program << notIntact;
    QTest::newRow("empty") << qint64(0) << program << notIntact;
    QTest::newRow("collection") << collection << collection << ok;
    QTest::newRow("collection long") << collection + 1 << collection << notIntact;
    QTest::newRow("program for collection") << program << collection << notIntact;
}

void TestProgramFiles::readExactFile()
{
    QFETCH(qint64, written);
    QFETCH(qint64, expected);
    QFETCH(int, result);
    // The sizes are pinned: 1664 bytes for one image, and 49920, thirty times that, for a
    // collection.
    QCOMPARE(ProgramFiles::programFileSize, 1664);
    QCOMPARE(ProgramFiles::collectionFileSize, 49920);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.P48"));
    QByteArray content(int(written), '\0');
    // The bytes form a non-zero pattern, so a read that returns zeros or shifted bytes fails the
    // comparison.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QByteArray bytes;
    QString error;
    QCOMPARE(int(ProgramFiles::readExactFile(path, expected, &bytes, &error)), result);
    // When the read fails, the output must stay empty, so a caller never gets part of a file.
    if (result == int(ProgramFiles::ReadResult::Ok))
        QCOMPARE(bytes, content);
    else
        QVERIFY(bytes.isEmpty());
}

void TestProgramFiles::missingFileReportsTheReason()
{
    QTemporaryDir dir;
    QByteArray bytes;
    QString error;
    // A missing file is CannotOpen, and the error text carries the reason.
    QCOMPARE(ProgramFiles::readExactFile(dir.filePath(QStringLiteral("none.P48")), 1664, &bytes, &error),
             ProgramFiles::ReadResult::CannotOpen);
    QVERIFY(!error.isEmpty());

    // A directory is no program file, whatever its size.
    QCOMPARE(ProgramFiles::readExactFile(dir.path(), 1664, &bytes, &error), ProgramFiles::ReadResult::NotIntact);
}

void TestProgramFiles::pipeIsRefusedWithoutOpening()
{
    // Opening a pipe nobody writes to would hang the view: it is refused by its kind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.P48"));
    // mkfifo returns 0 once the named pipe has been created, readable and writable by the owner
    // only.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray bytes;
    QString error;
    // If this returned only after opening the pipe, the test would block here, because nothing
    // ever writes to it.
    QCOMPARE(ProgramFiles::readExactFile(path, 1664, &bytes, &error), ProgramFiles::ReadResult::NotIntact);
}

void TestProgramFiles::collectionHoldsEachImageInTurn()
{
    // Every program different, with bytes above 127, which must come through unchanged.
    ProgramImage images[userPrograms];
    QByteArray collection;
    for (int n = 0; n < userPrograms; ++n) {
        QByteArray expected;
        for (int i = 0; i < ProgramImage::size; ++i) {
            // The value wraps as quint8. For example, n = 1 and i = 20 give 140 + 13 = 153, which
            // is above 127, and each program has its own pattern.
            images[n].bytes[i] = quint8(i * 7 + n * 13);
            expected += char(images[n].bytes[i]);
        }
        const QByteArray bytes = ProgramFiles::imageBytes(images[n]);
        QCOMPARE(bytes, expected);
        collection += bytes;
    }
    // The thirty images together fill exactly one collection file.
    QCOMPARE(collection.size(), ProgramFiles::collectionFileSize);
    for (int n = 0; n < userPrograms; ++n)
        QVERIFY2(ProgramFiles::imageFromBytes(collection, n) == images[n], qPrintable(QString::number(n + 1)));

    // A program file is one image alone.
    QVERIFY(ProgramFiles::imageFromBytes(ProgramFiles::imageBytes(images[4])) == images[4]);
}

// The field is 20 bytes as lowercase hex: it is padded with 20 (a blank) or cut at twenty
// characters. A Latin-1 character keeps its byte, and one outside Latin-1 becomes 3f. Blanks are
// not trimmed. For example, "ab" gives 6162 followed by eighteen 20s.
void TestProgramFiles::nameField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    const QString blank = QStringLiteral("20");
    QTest::newRow("ab") << "ab" << QStringLiteral("6162") + blank.repeated(18);
    QTest::newRow("empty") << "" << blank.repeated(20);
    QTest::newRow("twenty") << "ABCDEFGHIJKLMNOPQRST" << "4142434445464748494a4b4c4d4e4f5051525354";
    QTest::newRow("too long") << "ABCDEFGHIJKLMNOPQRSTUV" << "4142434445464748494a4b4c4d4e4f5051525354";
    QTest::newRow("latin-1") << QString::fromLatin1("\xe9") << QStringLiteral("e9") + blank.repeated(19);
    QTest::newRow("outside latin-1") << QString(QChar(0x20AC)) << QStringLiteral("3f") + blank.repeated(19);
    QTest::newRow("inner blanks kept") << " a " << QStringLiteral("206120") + blank.repeated(17);
}

void TestProgramFiles::nameField()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QCOMPARE(programNameField(name), field);
}

// Never the working folder: a program started from a checkout would save the user's files into it.
// Qt's own dialogs show where they open, whatever an earlier test chose.
void TestProgramFiles::dialogsStartAtHomeThenWhereTheLastFileWent()
{
    // Clearing the handler makes FileDialogs show real dialogs instead of answering through a
    // fake.
    FileDialogs::forgetFolders(); // as at the start of a run
    FileDialogs::setHandler({});
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shows")));
    const QString shows = dir.filePath(QStringLiteral("shows"));
    const QString older = dir.filePath(QStringLiteral("older.P48"));
    QFile file(older);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString filter = QStringLiteral("Program File (*.P48)");
    QString chosen;
    const auto load = [&] {
        // Open is given no starting folder, so the folder it opens in comes from FileDialogs'
        // memory.
        chosen = FileDialogs::openFileName(nullptr, QString(), filter, FileDialogs::Folder::ProgramFiles);
    };
    const auto save = [&] {
        // Save proposes the name "My Show" and gives the extension P48, but no folder.
        chosen = FileDialogs::saveFileName(nullptr, QString(), QStringLiteral("My Show"), filter, QStringLiteral("P48"));
    };

    // Where a path is given, it is what the dialog chooses; where none is given, the dialog is
    // cancelled, which is why chosen stays empty.
    QCOMPARE(folderOfRealDialog(load), QDir::homePath());
    QVERIFY(chosen.isEmpty());
    // The chosen name has no extension, so P48 is appended.
    QCOMPARE(folderOfRealDialog(save, shows + QStringLiteral("/My Show")), QDir::homePath());
    QCOMPARE(chosen, shows + QStringLiteral("/My Show.P48"));
    QCOMPARE(folderOfRealDialog(load), shows); // Load starts where Save wrote
    QCOMPARE(folderOfRealDialog(load), shows); // cancelled: the folder stays
    QCOMPARE(folderOfRealDialog(load, older), shows);
    QCOMPARE(chosen, older);
    // Save opens where Load last chose a file, so both dialogs share one remembered folder.
    QCOMPARE(folderOfRealDialog(save), dir.path());
}

QTEST_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
