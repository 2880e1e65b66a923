// The compiled-in collection: every picture of the resource list is there at its size, the
// style sheet parses and names only pictures that exist, each rule shows its picture on the
// widget it selects, and the code asks for no picture that the skin lacks.

#include "Backdrop.h"
#include "OrvantaResources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// One row of the resource list: a resource path and the size the picture must have.
struct ListedPicture {
    QString path;
    QSize size;
};

// Returns an empty list if the list file named by ORVANTA_SKIN_LIST cannot be opened; the data
// function then fails its more-than-100 check.
QList<ListedPicture> readPictureList()
{
    QList<ListedPicture> pictures;
    QFile file(QStringLiteral(ORVANTA_SKIN_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pictures;
    while (!file.atEnd()) {
        // trimmed() drops the line end, so the last field converts cleanly.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Blank lines and lines starting with '#' are skipped.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Fields are tab-separated: path, width, height. A missing field gives an empty string and
        // so a size of 0, so "a.png\t42\t37" gives 42×37 and "a.png" alone gives 0×0.
        const QStringList fields = line.split('\t');
        pictures.append({fields.value(0), QSize(fields.value(1).toInt(), fields.value(2).toInt())});
    }
    return pictures;
}

// Share of the picture's opaque pixels that the rendered widget shows unchanged, from the
// picture's origin at offset inside the widget.
double matchingShare(const QImage &shot, const QImage &picture, const QPoint &offset)
{
    // Counts only fully opaque picture pixels, and counts a pixel as the same when each colour
    // channel is within 3. Wanted (100, 100, 100) matches (103, 98, 100) but not (104, 100, 100).
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint at = QPoint(x, y) + offset;
            // Skip the outermost ring of the widget, where borders and rounded corners are drawn.
            if (at.x() < 2 || at.y() < 2 || at.x() >= shot.width() - 2 || at.y() >= shot.height() - 2)
                continue;
            const QRgb want = picture.pixel(x, y);
            // Partly transparent pixels are left out, since their rendered colour depends on what
            // lies beneath them.
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            const QRgb got = shot.pixel(at);
            if (qAbs(qRed(got) - qRed(want)) <= 3 && qAbs(qGreen(got) - qGreen(want)) <= 3
                && qAbs(qBlue(got) - qBlue(want)) <= 3)
                ++same;
        }
    }
    // A picture with no opaque pixel inside the checked area gives 0, so the caller's > 0.9 check
    // fails instead of dividing by zero.
    return opaque == 0 ? 0 : double(same) / opaque;
}

// The button state a row sets up before the widget is grabbed.
enum class State { Normal, Pressed, Checked };

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listedPictureIsThere_data();
    void listedPictureIsThere();
    void styleSheetNamesOnlyPicturesThatExist();
    void styleSheetParsesWithoutWarnings();
    void ruleShowsItsPicture_data();
    void ruleShowsItsPicture();
    void kneeBoxesTakeTheirInsetFromTheSheet();
    void codeNamesOnlyPicturesThatExist();

private:
    // Read once in initTestCase and used by every test function.
    QString m_sheet;
};

void TestResources::initTestCase()
{
    m_sheet = OrvantaResources::styleSheet();
    // A failure in initTestCase stops every test of the run, since all of them need the sheet.
    QVERIFY2(!m_sheet.isEmpty(), "the style sheet is not in the collection: is orvanta_resources linked?");
}

void TestResources::listedPictureIsThere_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QList<ListedPicture> pictures = readPictureList();
    // Far fewer than 100 rows means the list file was not found or read.
    QVERIFY2(pictures.size() > 100, "the resource list is missing or short");
    for (const ListedPicture &picture : pictures)
        QTest::newRow(qPrintable(picture.path)) << picture.path << picture.size;
}

void TestResources::listedPictureIsThere()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // Loads from the compiled-in resource path; the image is null if the path is missing or does
    // not decode.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + " is missing or not a picture"));
    QCOMPARE(image.size(), size);
}

void TestResources::styleSheetNamesOnlyPicturesThatExist()
{
    // Captures the text between url( and ), without surrounding whitespace, for example
    // ":/buttons/skin/abtn.png"; the set keeps each path once.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([^)\\s]+)\\s*\\)"));
    QSet<QString> named;
    for (auto it = url.globalMatch(m_sheet); it.hasNext();)
        named.insert(it.next().captured(1));
    // More than 100 distinct paths guards against a pattern that silently matches too little.
    QVERIFY(named.size() > 100);
    for (const QString &path : std::as_const(named)) {
        QVERIFY2(path.startsWith(":/"), qPrintable(path + " is not a resource path"));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path + " is named by the style sheet but missing"));
    }
}

void TestResources::styleSheetParsesWithoutWarnings()
{
    // A sheet that does not parse makes Qt warn when a widget is polished with it; the test
    // fails on any warning it did not expect.
    QWidget host;
    host.setStyleSheet(m_sheet);
    auto *button = new QPushButton(&host);
    // The object name makes rules written for that name apply, so they are parsed too, not only
    // the rules for any widget.
    button->setObjectName(QStringLiteral("btnina"));
    auto *combo = new QComboBox(&host);
    host.ensurePolished();
    button->ensurePolished();
    combo->ensurePolished();
    QVERIFY(!host.styleSheet().isEmpty());
}

void TestResources::ruleShowsItsPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("inset");

    struct Case {
        const char *kind;
        const char *name;
        State state;
        const char *picture;
        QSize size;
        int inset; // the widget's border width: the picture starts inside it
    };
    // The 42×37 size is shared by every toolbar key button row below.
    const QSize key(42, 37);
    const Case cases[] = {
        {"widget", "menuBar", State::Normal, ":/back/skin/001ccc2.png", {1014, 30}, 0},
        {"widget", "widgetstatus", State::Normal, ":/back/skin/backstatus.png", {46, 32}, 0},
        {"button", "btnonlinetype", State::Normal, ":/buttons/skin/aoutline.png", {90, 20}, 0},
        {"button", "pushButton", State::Normal, ":/buttons/skin/abtn.png", {75, 30}, 0},
        {"button", "pushButton_7", State::Checked, ":/buttons/skin/abtndown.png", {75, 30}, 0},
        {"button", "pushButton_5", State::Normal, ":/buttons/skin/abtn1.png", {110, 30}, 0},
        {"button", "pushButton_5", State::Pressed, ":/buttons/skin/abtndown1.png", {110, 30}, 0},
        {"button", "btnleftkr8", State::Normal, ":/buttons/skin/leftbutton.png", {79, 34}, 0},
        {"button", "btnleftkr8_11", State::Checked, ":/buttons/skin/leftbutton1.png", {79, 34}, 0},
        {"button", "btnOpen", State::Normal, ":/buttons/skin/fileopen.png", key, 0},
        {"button", "btnOpen", State::Pressed, ":/buttons/skin/fileopen2.png", key, 0},
        {"button", "btnSave", State::Normal, ":/buttons/skin/savefile.png", key, 0},
        {"button", "btnDownload", State::Pressed, ":/buttons/skin/download2.png", key, 0},
        {"button", "btnLock", State::Normal, ":/buttons/skin/lock.png", key, 0},
        {"button", "btnHelp", State::Normal, ":/buttons/skin/help.png", key, 0},
        {"button", "btnSet", State::Pressed, ":/buttons/skin/setting2.png", key, 0},
        {"button", "btnExcel", State::Normal, ":/buttons/skin/excel.png", key, 0},
        {"button", "btnExcel", State::Pressed, ":/buttons/skin/excel3.png", key, 0},
        {"widget", "formmaindlg", State::Normal, ":/back/skin/backmain.png", {915, 619}, 0},
        {"widget", "widgetLink", State::Normal, ":/back/skin/backmain.png", {519, 359}, 0},
        {"widget", "widgetcom", State::Normal, ":/back/skin/geqback.png", {379, 241}, 0},
        {"widget", "widgeteqin", State::Normal, ":/back/skin/geqback.png", {423, 273}, 0},
        {"overlay", "widgetlockback", State::Normal, ":/back/skin/blacklock.png", {924, 608}, 0},
        {"overlay", "widgetlimitlockback", State::Normal, ":/back/skin/alockchange.png", {951, 461}, 0},
        {"overlay", "widgetpeqlockback", State::Normal, ":/back/skin/apeqlock01.png", {1014, 250}, 0},
        {"overlay", "widgetpeqlockback_2", State::Normal, ":/back/skin/apeqlock02.png", {901, 280}, 0},
        {"widget", "widgetintone_4", State::Normal, ":/back/skin/inback.png", {370, 60}, 0},
        {"widget", "widgetout_8", State::Normal, ":/back/skin/outback.png", {467, 60}, 0},
        {"button", "btninmute1_3", State::Normal, ":/buttons/skin/inmenudef.png", {20, 48}, 0},
        {"button", "btnoutmute_8", State::Pressed, ":/buttons/skin/inmuteon.png", {20, 47}, 0},
        {"button", "btningain1", State::Normal, ":/buttons/skin/ingainoff.png", {48, 23}, 0},
        {"button", "btnoutgain2_8", State::Pressed, ":/buttons/skin/ingainon.png", {48, 23}, 0},
        {"button", "btnindelay1_5", State::Normal, ":/buttons/skin/indelayoff.png", {57, 26}, 0},
        {"button", "btnoutdelay", State::Pressed, ":/buttons/skin/indelayon.png", {57, 26}, 0},
        {"button", "btngeq_12", State::Normal, ":/buttons/skin/ineqon.png", {34, 34}, 0},
        {"button", "btngeq", State::Pressed, ":/buttons/skin/ineqon1.png", {34, 34}, 0},
        {"button", "btneq1", State::Normal, ":/buttons/skin/ingeqon.png", {34, 34}, 0},
        {"button", "btnouteq_8", State::Pressed, ":/buttons/skin/ingeqon1.png", {34, 34}, 0},
        {"button", "btnoutA", State::Pressed, ":/buttons/skin/outa.png", {15, 25}, 0},
        {"button", "btnoutB_2", State::Pressed, ":/buttons/skin/outb.png", {15, 25}, 0},
        {"button", "btnoutC_6", State::Pressed, ":/buttons/skin/outc.png", {15, 25}, 0},
        {"button", "btnoutD_8", State::Pressed, ":/buttons/skin/outd.png", {15, 25}, 0},
        {"button", "btninlimit_4", State::Normal, ":/buttons/skin/outlimitoff.png", {48, 26}, 0},
        {"button", "btnoutlimit_8", State::Pressed, ":/buttons/skin/outlimiton.png", {48, 26}, 0},
        {"button", "btnlimitinon", State::Normal, ":/limit/skin/limitoff.png", {21, 22}, 0},
        {"button", "btnlimiton_8", State::Checked, ":/limit/skin/limiton.png", {21, 22}, 0},
        {"widget", "widgetagainback", State::Normal, ":/gain/skin/gainback.png", {100, 40}, 0},
        {"widget", "widgetgain12", State::Normal, ":/gain/skin/gaingain.png", {75, 484}, 0},
        {"widget", "widgetlights_12", State::Normal, ":/gain/skin/gainlights.png", {12, 134}, 0},
        {"widget", "widgetgaintop", State::Normal, ":/gain/skin/gaintop.png", {885, 40}, 0},
        {"button", "btngainm_12", State::Normal, ":/gain/skin/gainm0.png", {26, 26}, 0},
        {"button", "btngainm", State::Pressed, ":/gain/skin/gainm1.png", {26, 25}, 0},
        {"button", "btnup_12", State::Normal, ":/gain/skin/gainbtnup.png", {18, 16}, 0},
        {"button", "btndown", State::Pressed, ":/gain/skin/gainbtndownok.png", {18, 16}, 0},
        {"button", "btnina", State::Normal, ":/gain/skin/gainbtnback.png", {57, 29}, 0},
        {"button", "btnout8", State::Checked, ":/gain/skin/gainbtnpress.png", {57, 29}, 0},
        {"spinbox", "lineEdit_12", State::Normal, ":/gain/skin/gainedit.png", {58, 24}, 1},
        {"backdrop", "widgetadelayback", State::Normal, ":/delay/skin/Delay-change.png", {911, 61}, 0},
        {"widget", "widgetdelay12", State::Normal, ":/delay/skin/delay.png", {375, 61}, 0},
        {"button", "delayoswitch3", State::Normal, ":/delay/skin/ON.png", {24, 57}, 0},
        {"button", "delayswitch08", State::Checked, ":/delay/skin/Off.png", {24, 57}, 0},
        {"edit", "Editdelayme_12", State::Normal, ":/delay/skin/delayedit.png", {98, 24}, 1},
        {"edit", "Editdelayinfe_8", State::Normal, ":/delay/skin/delayedit.png", {98, 24}, 1},
        {"edit", "Editlimithold_8", State::Normal, ":/delay/skin/delayedit.png", {98, 24}, 1},
        {"edit", "Editeqfreqhigh", State::Normal, ":/delay/skin/delayedit.png", {91, 24}, 1},
        {"button", "btndelayfeup_12", State::Normal, ":/delay/skin/delayup.png", {16, 18}, 0},
        {"button", "btndelayinmiup_16", State::Pressed, ":/delay/skin/delayupok.png", {16, 18}, 0},
        {"button", "btndelayinmeup_5", State::Pressed, ":/delay/skin/delayup.png", {16, 18}, 0},
        {"button", "btndelaymidown_20", State::Pressed, ":/delay/skin/delaydownok.png", {16, 18}, 0},
        {"button", "btndelayinfedown_8", State::Normal, ":/delay/skin/delaydown.png", {16, 18}, 0},
        {"backdrop", "widgetlimit", State::Normal, ":/limit/skin/limitback_EN.png", {1014, 700}, 0},
        {"widget", "widgetlimit12", State::Normal, ":/limit/skin/limit.png", {523, 64}, 0},
        {"widget", "widgetlimitpages", State::Normal, ":/limit/skin/limitpages.png", {199, 43}, 0},
        {"button", "btnout14", State::Normal, ":/limit/skin/limitout14.png", {95, 30}, 0},
        {"button", "btnout58", State::Checked, ":/limit/skin/limitout58over.png", {95, 30}, 0},
        {"widget", "widgeteqtop", State::Normal, ":/eq/skin/eqbtns.png", {848, 40}, 0},
        {"widget", "widgeteqgain", State::Normal, ":/eq/skin/eqgain.png", {111, 270}, 0},
        {"widget", "widgetoutaa", State::Normal, ":/back/skin/backall1.png", {570, 100}, 0},
        {"widget", "widgetouta", State::Normal, ":/eq/skin/eqout.png", {570, 95}, 0},
        {"widget", "widgetoutb", State::Normal, ":/eq/skin/eqoutb.png", {160, 270}, 0},
        {"edit", "Editeqq_9", State::Normal, ":/eq/skin/eqedit.png", {85, 24}, 1},
        {"button", "btnupeqq_9", State::Normal, ":/delay/skin/delayup.png", {16, 18}, 0},
        {"button", "btndowneqfreqlow", State::Pressed, ":/delay/skin/delaydownok.png", {16, 18}, 0},
        {"button", "btn1eqbtn_9", State::Checked, ":/eq/skin/eq1btndown.png", {16, 26}, 0},
        {"button", "btneqbypass_9", State::Checked, ":/eq/skin/eqbypass1ok.png", {40, 25}, 0},
        {"button", "btneqset0_9", State::Pressed, ":/eq/skin/eqset0ok.png", {40, 25}, 0},
        {"button", "btneqbypassall", State::Checked, ":/eq/skin/eqbypass.png", {79, 25}, 0},
        {"button", "btneqbypassxx", State::Normal, ":/eq/skin/eqpass.png", {79, 25}, 0},
        {"combo", "cbxHPFSlope", State::Normal, ":/eq/skin/eqcombox.png", {123, 24}, 0},
        {"widget", "widgetgeqtop", State::Normal, ":/geq/skin/geqtopbtn.png", {760, 28}, 0},
        {"button", "btngeqpass_31", State::Checked, ":/geq/skin/geqbypassok.png", {20, 20}, 0},
        {"button", "btngeqset0_31", State::Pressed, ":/geq/skin/geqset0ok.png", {20, 20}, 0},
        {"button", "btngeqset0_32", State::Normal, ":/geq/skin/geqsetall.png", {40, 20}, 0},
        {"button", "btngeqina", State::Normal, ":/geq/skin/geqbtn.png", {50, 20}, 0},
        {"button", "btngeqout8", State::Checked, ":/geq/skin/geqbtnok.png", {50, 20}, 0},
        {"button", "btnconnect", State::Normal, ":/setview/skin/asetbtn.png", {95, 30}, 0},
        {"button", "inputcopy_2", State::Pressed, ":/setview/skin/asetbtn2.png", {95, 30}, 0},
        {"edit", "Editsettimes", State::Normal, ":/setview/skin/asetedit.png", {100, 25}, 1},
        {"edit", "Editname1", State::Normal, ":/setview/skin/asetedit1.png", {212, 25}, 1},
        {"edit", "EditNewName", State::Normal, ":/setview/skin/asetedit2.png", {260, 25}, 1},
    };
    for (const Case &c : cases) {
        // Row names read as object name and state, for example "btnOpen pressed".
        const char *stateName = c.state == State::Normal ? "normal" : c.state == State::Pressed ? "pressed" : "checked";
        QTest::addRow("%s %s", c.name, stateName)
            << QString::fromLatin1(c.kind) << QString::fromLatin1(c.name) << c.state << QString::fromLatin1(c.picture)
            << c.size << c.inset;
    }
}

void TestResources::ruleShowsItsPicture()
{
    QFETCH(QString, kind);
    QFETCH(QString, objectName);
    QFETCH(State, state);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(int, inset);

    QWidget host;
    host.setStyleSheet(m_sheet);
    QWidget *widget = nullptr;
    // A flat button is made checkable only for the checked state; setDown shows the pressed state
    // without a mouse press.
    if (kind == "button") {
        auto *button = new QPushButton(&host);
        button->setFlat(true);
        button->setCheckable(state == State::Checked);
        button->setChecked(state == State::Checked);
        button->setDown(state == State::Pressed);
        widget = button;
    } else if (kind == "spinbox") {
        // No step buttons, and the special value text " " shown at the minimum value 0 replaces
        // the digits, so the box draws only what its rule paints.
        auto *spin = new QDoubleSpinBox(&host);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setSpecialValueText(QStringLiteral(" "));
        spin->setMinimum(0);
        spin->setValue(0);
        widget = spin;
    } else if (kind == "edit") {
        widget = new QLineEdit(&host);
    } else if (kind == "combo") {
        widget = new QComboBox(&host);
    } else if (kind == "backdrop") {
        // The page paints its own picture, over whatever its rule paints.
        widget = new Backdrop(picture, &host);
    } else {
        widget = new QWidget(&host);
        // A lock overlay shows its picture only while it covers.
        if (kind == "overlay")
            widget->setProperty("covering", true);
    }
    widget->setObjectName(objectName);
    // The widget and its host are both set to the picture's size, so the rule's picture fills the
    // widget from its corner.
    widget->setGeometry(QRect(QPoint(0, 0), size));
    host.resize(size);
    // Applies the sheet before the grab; without it the rendered widget could lack its rule.
    host.ensurePolished();

    // grab() renders the widget off screen; converting both images to ARGB32 gives pixel()
    // comparable values.
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QImage(picture).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    // The picture's origin is shifted by the border inset, for example (1, 1) for the edit boxes.
    const double share = matchingShare(shot, expected, QPoint(inset, inset));
    QVERIFY2(share > 0.9, qPrintable(QStringLiteral("%1 shows %2 only in %3 of its pixels")
                                         .arg(objectName, picture).arg(share, 0, 'f', 2)));
}

// The limiter's knee boxes start their text closer to the edge, in the box and in its opened
// list: a box named as one looks like an unnamed box given that inset by a sheet of its own.
void TestResources::kneeBoxesTakeTheirInsetFromTheSheet()
{
    QWidget host;
    host.setStyleSheet(m_sheet);
    host.resize(100, 40);
    // Shown and exposed, so the combo boxes below can open a popup.
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Builds a box with the given name and its own sheet, then grabs it closed and its opened
    // popup window; it returns the two images and deletes the box before the next call.
    const auto shots = [&host](const QString &name, const QString &ownSheet) {
        auto *box = new QComboBox(&host);
        box->setObjectName(name);
        box->setStyleSheet(ownSheet);
        box->setGeometry(0, 0, 56, 21);
        box->addItems({QStringLiteral("S-KN1"), QStringLiteral("S-KN5")});
        box->show();
        QList<QImage> images{box->grab().toImage()};
        box->showPopup();
        images << box->view()->window()->grab().toImage();
        box->hidePopup();
        delete box;
        return images;
    };
    const QList<QImage> inset = shots(QString(), QStringLiteral("padding-left: 2px;"));
    // The reference padding must visibly change the box; otherwise the equalities below would
    // prove nothing.
    QVERIFY(inset.first() != shots(QString(), QString()).first());
    // Each named box, closed and opened, must look exactly like the unnamed box with 2 px of left
    // padding.
    for (const char *name : {"comboxlimit", "comboxlimit7", "comboxlimit12"}) {
        const QList<QImage> named = shots(QLatin1String(name), QString());
        QVERIFY2(named.first() == inset.first(), name);
        QVERIFY2(named.last() == inset.last(), name);
    }
}

void TestResources::codeNamesOnlyPicturesThatExist()
{
    // Any skin or style path written in the code or its forms must be in the collection.
    static const QRegularExpression resourcePath(QStringLiteral(":/[a-z]+/(?:skin/[A-Za-z0-9_.-]+\\.png|style\\.txt)"));
    // The source root comes from the build as ORVANTA_SOURCE_DIR.
    const QDir root(QStringLiteral(ORVANTA_SOURCE_DIR));
    int files = 0;
    QSet<QString> named;
    for (const char *folder : {"app", "editors", "programs", "link", "platform"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = resourcePath.globalMatch(text); match.hasNext();) {
                const QString path = match.next().captured(0);
                named.insert(path);
                // QFile::exists looks up ":/" paths in the compiled-in collection, so the message
                // names the file that asks for a missing picture.
                QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("%1 names %2, which the skin lacks")
                                                            .arg(QDir(root).relativeFilePath(file.fileName()), path)));
            }
        }
    }
    // With no file scanned the test is skipped, so it is not reported as a pass that checked
    // nothing.
    if (files == 0)
        QSKIP("no application sources to scan yet");
    // Reports how many files were scanned and how many distinct paths they name.
    qDebug("%d source files name %d resource paths", files, int(named.size()));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
