// The boot logo: Load Log turns a picture into the bitmap and shows it, Mody uploads it in eleven
// lines to a simulated processor and reports how the processor answered.

#include "Commands.h"
#include "FormSetView.h"
#include "LogoBitmap.h"
#include "RealFileDialog.h"
#include "SimLinkFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

class TestBootLogo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadLogThenModyUploadsTheBitmap();
    void missingAcknowledgementIsReported();
    void undecodablePictureKeepsTheLastLogo();
    void picturesKeepAFolderApartFromProgramFiles();

private:
    QByteArray bitmap() const { return QByteArray(reinterpret_cast<const char *>(appState->logoBitmap), 528); }
    QPushButton *button(const char *name) const { return m_view->findChild<QPushButton *>(QLatin1String(name)); }
    void loadPicture()
    {
        QImage picture(132, 32, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int x = 0; x < 132; ++x)
            picture.setPixel(x, x % 32, qRgb(0, 0, 0));
        m_fixture->chosenPath = m_dir->filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(m_fixture->chosenPath));
        button("pushButton_51")->click();
        QVERIFY(m_fixture->boxes.isEmpty());
        LogoBitmap::packImage(picture, m_expected);
    }

    SimLinkFixture *m_fixture = nullptr;
    FormSetView *m_view = nullptr;
    QTemporaryDir *m_dir = nullptr;
    quint8 m_expected[528] = {};
};

void TestBootLogo::init()
{
    m_fixture = new SimLinkFixture;
    m_view = new FormSetView;
    m_view->refreshdata();
    m_dir = new QTemporaryDir;
}

void TestBootLogo::cleanup()
{
    QVERIFY(SimLinkFixture::operationDisplayGone());
    delete m_view;
    delete m_fixture;
    delete m_dir;
}

void TestBootLogo::loadLogThenModyUploadsTheBitmap()
{
    QVERIFY(button("pushButton_61")->isHidden());
    loadPicture();
    QCOMPARE(bitmap(), QByteArray(reinterpret_cast<const char *>(m_expected), 528));
    QVERIFY(!button("pushButton_61")->isHidden());
    const QLabel *preview = m_view->findChild<QLabel *>(QStringLiteral("label_12"));
    QCOMPARE(preview->pixmap().size(), QSize(132, 32));
    QCOMPARE(m_fixture->bus()->requestCount(), 0);

    button("pushButton_61")->click();

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Mody Log Ok")});
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Information);
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Restart Device You Can See The New Log"));
    QList<QByteArray> lines;
    for (int n = 0; n < 11; ++n)
        lines.append(char(n) + bitmap().mid(48 * n, 48));
    // Each line reached the processor as the whole frame it was built as.
    QCOMPARE(m_fixture->requestFrames(CMD_LOGO_LINE), m_fixture->framesFor(CMD_LOGO_LINE, lines));
    QCOMPARE(m_fixture->processor().logo(), bitmap());
    QCOMPARE(appState->logoAckCount, 11);
}

void TestBootLogo::missingAcknowledgementIsReported()
{
    loadPicture();
    SimFault lost = SimFault::make(SimFault::Drop, CMD_LOGO_LINE);
    lost.after = 3;
    lost.times = 1;
    m_fixture->bus()->addFault(lost);

    button("pushButton_61")->click();

    QCOMPARE(m_fixture->bus()->requestsFor(CMD_LOGO_LINE).size(), 11); // lines do not wait for answers
    QCOMPARE(appState->logoAckCount, 10);
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Can't Mody Log")});
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Critical);
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Please Try Again"));
}

void TestBootLogo::undecodablePictureKeepsTheLastLogo()
{
    loadPicture();
    const QByteArray loaded = bitmap();
    const QString broken = m_dir->filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG but not really");
    file.close();
    m_fixture->chosenPath = broken;

    button("pushButton_51")->click();

    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Read File")});
    QCOMPARE(m_fixture->boxes.first().kind, MessageBoxes::Kind::Warning);
    QVERIFY(m_fixture->boxes.first().text.startsWith(QStringLiteral("Cannot read file ") + broken + QStringLiteral(": ")));
    QCOMPARE(bitmap(), loaded);
    QCOMPARE(m_fixture->bus()->requestCount(), 0);
}

// Choosing a logo picture does not move where the program files are loaded and saved, nor a
// program file where the pictures are chosen: each dialog opens in the home folder, then where a
// file of its own kind was last chosen.
void TestBootLogo::picturesKeepAFolderApartFromProgramFiles()
{
    FileDialogs::forgetFolders(); // as at the start of a run
    FileDialogs::setHandler({});
    const QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("pictures")));
    QVERIFY(dir.mkdir(QStringLiteral("programs")));
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    const QString programs = dir.filePath(QStringLiteral("programs"));
    QImage picture(132, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(pictures + QStringLiteral("/logo.png")));
    writeFile(programs + QStringLiteral("/short.P48"), QByteArray(16, '\0'));
    const auto loadLog = [this] { button("pushButton_51")->click(); };
    const auto loadProgram = [this] { button("btnloadFromPc")->click(); };
    const auto saveAllPrograms = [this] { button("btnloadcurdata_4")->click(); };

    QCOMPARE(folderOfRealDialog(loadLog, pictures + QStringLiteral("/logo.png")), QDir::homePath());
    QVERIFY(!button("pushButton_61")->isHidden()); // the picture was taken
    QCOMPARE(folderOfRealDialog(loadProgram), QDir::homePath());
    QCOMPARE(folderOfRealDialog(saveAllPrograms), QDir::homePath());

    // A program file too short to load: refused, but chosen in its folder.
    QCOMPARE(folderOfRealDialog(loadProgram, programs + QStringLiteral("/short.P48")), QDir::homePath());
    QCOMPARE(m_fixture->boxTitles(), QStringList{QStringLiteral("Load File Error ")});
    QCOMPARE(folderOfRealDialog(loadLog), pictures);
    QCOMPARE(folderOfRealDialog(loadProgram), programs);
    QCOMPARE(folderOfRealDialog(saveAllPrograms), programs);
    QCOMPARE(m_fixture->bus()->requestCount(), 0); // every later dialog was cancelled
}

QTEST_MAIN(TestBootLogo)
#include "tst_bootlogo.moc"
