// The graph frames' grid: which columns and rows each drawing function lights.

#include "EqGrid.h"
#include "GridScaleLabels.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

using DrawFn = void (*)(QPainter &);

// Draws with a one-pixel white pen, antialiasing off, as the frames do, on black.
QImage drawOnFrame(DrawFn draw)
{
    // The 860 x 260 black canvas reaches past every column (850) and row (245) that the tests
    // expect to stay unlit, so lines overrunning the grid's bounds would show up.
    QImage image(860, 260, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    draw(painter);
    return image;
}

// Any pixel that is not pure black counts as lit, so the tests do not depend on the colour a
// drawing function picks for its pen.
bool lit(const QImage &image, int x, int y)
{
    return image.pixel(x, y) != qRgb(0, 0, 0);
}

// Scans one row from left to right, so the columns come back in ascending order and can be
// compared directly with an ordered expected list.
QList<int> litColumns(const QImage &image, int row)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (lit(image, x, row))
            columns.append(x);
    }
    return columns;
}

// Scans one column from top to bottom, so the rows come back in ascending order.
QList<int> litRows(const QImage &image, int column)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (lit(image, column, y))
            rows.append(y);
    }
    return rows;
}

}  // namespace

class TestEqGrid : public QObject
{
    Q_OBJECT

private slots:
    void minorFreqLines();
    void gridRows();
    void majorGridLines();
    void scaleLabels();
};

void TestEqGrid::minorFreqLines()
{
    const QImage image = drawOnFrame(drawMinorFreqLines);
    const QList<int> expected = {30, 102, 144, 174, 197, 216, 232, 246, 258, 269,
                                 341, 383, 413, 436, 455, 471, 485, 498, 508, 581,
                                 623, 653, 676, 695, 711, 725, 737, 748, 820, 830};
    // Row 150 lies between the first and last grid rows, so it crosses every vertical line exactly
    // once.
    QCOMPARE(litColumns(image, 150), expected);
    // Vertical only, from row 13 to row 238.
    QVERIFY(lit(image, 830, 14) && lit(image, 830, 237));
    QVERIFY(!lit(image, 830, 8) && !lit(image, 830, 245));
    // Row 5 lies above the lines' top at row 13, so an empty result also shows that no horizontal
    // lines are drawn.
    QCOMPARE(litColumns(image, 5), QList<int>());
}

void TestEqGrid::gridRows()
{
    const QImage image = drawOnFrame(drawGridRows);
    // Column 400 crosses every horizontal line: ten rows, 25 pixels apart, from 13 to 238.
    QCOMPARE(litRows(image, 400), QList<int>({13, 38, 63, 88, 113, 138, 163, 188, 213, 238}));
    QVERIFY(lit(image, 31, 88) && lit(image, 839, 88));
    QVERIFY(!lit(image, 20, 88) && !lit(image, 850, 88));
}

void TestEqGrid::majorGridLines()
{
    const QImage image = drawOnFrame(drawMajorGridLines);
    // The major columns 30, 269, 508 and 748 are also minor columns; 840 is not, and it is the
    // right edge that the grid rows reach.
    QCOMPARE(litColumns(image, 150), QList<int>({30, 269, 508, 748, 840}));
    QCOMPARE(litRows(image, 400), QList<int>({13, 88, 238}));
    // lit() looks only at black against non-black, so the major lines' colour is checked
    // separately.
    QCOMPARE(majorGridColor(), QColor(0x90, 0xC7, 0xE5));
}

void TestEqGrid::scaleLabels()
{
    QWidget frame;
    const QList<QLabel *> labels = addGridScaleLabels(&frame);
    // Twenty labels, each parented to the frame and each with its own object name, which the set's
    // size proves.
    QCOMPARE(labels.size(), 20);
    QSet<QString> names;
    for (QLabel *label : labels) {
        QCOMPARE(label->parent(), &frame);
        names.insert(label->objectName());
    }
    QCOMPARE(names.size(), 20);

    // The label can be found by name only because addGridScaleLabels parents it to the frame.
    auto *zeroDb = frame.findChild<QLabel *>(QStringLiteral("label_10"));
    QVERIFY(zeroDb);
    QCOMPARE(zeroDb->text(), QStringLiteral("0dB"));
    QCOMPARE(zeroDb->geometry(), QRect(10, 80, 21, 16));  // 8 pixels above the 0 dB row 88
    auto *oneKHz = frame.findChild<QLabel *>(QStringLiteral("label_21"));
    QVERIFY(oneKHz);
    QCOMPARE(oneKHz->text(), QStringLiteral("1kHZ"));
    QCOMPARE(oneKHz->geometry(), QRect(503, 240, 31, 16));  // under the 1 kHz line, column 508
}

// QTEST_MAIN creates an application object, which the QWidget and QLabel objects in scaleLabels
// need.
QTEST_MAIN(TestEqGrid)
#include "tst_eqgrid.moc"
