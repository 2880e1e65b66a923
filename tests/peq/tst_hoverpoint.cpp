// The point marker: where it draws its images, label and hover text.

#include "CHoverPoint.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage canvas()
{
    // A fresh black canvas for each draw, so paintedArea can treat any non-black pixel as drawn
    // and whole images can be compared with QCOMPARE.
    QImage image(810, 225, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage drawn(const CHoverPoint &marker)
{
    QImage image = canvas();
    QPainter painter(&image);
    marker.draw(painter);
    return image;
}

// Bounding box of every pixel that is no longer black.
QRect paintedArea(const QImage &image)
{
    // Starts as a null rectangle, so a marker that draws nothing yields an empty area; uniting a
    // null rectangle with a pixel gives that pixel.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

}  // namespace

class TestHoverPoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void hoverTextBox_data();
    void hoverTextBox();
    void hiddenMarkerDrawsNothing();
    void hoveredWithoutActiveImageDrawsOnlyLabel();
    void imagesAreCentredOnThePoint();
    void hoverTextIsGreenBesideThePoint();
    void missingImageDrawsNothingButKeepsTheText();

private:
    // The directory, and with it the two PNG files, lasts as long as the test object.
    QTemporaryDir dir;
    QString blueSquare;
    QString whiteSquare;
};

void TestHoverPoint::initTestCase()
{
    QVERIFY(dir.isValid());
    blueSquare = dir.filePath(QStringLiteral("blue.png"));
    whiteSquare = dir.filePath(QStringLiteral("white.png"));
    // 20 x 20 matches the marker's default width and height, so an image drawn at its own size
    // fills the marker exactly.
    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::blue);
    QVERIFY(square.save(blueSquare));
    square.fill(Qt::white);
    QVERIFY(square.save(whiteSquare));
}

void TestHoverPoint::defaults()
{
    const CHoverPoint marker;
    QCOMPARE(marker.x, 0);
    QCOMPARE(marker.y, 0);
    QCOMPARE(marker.width, 20);
    QCOMPARE(marker.height, 20);
    QVERIFY(marker.visible);
    QVERIFY(!marker.hovered);
    QVERIFY(!marker.activeImage && !marker.normalImage);
    QVERIFY(marker.label.isEmpty() && marker.hoverText.isEmpty());
    QCOMPARE(marker.labelColor, QColor(Qt::black));
}

void TestHoverPoint::hoverTextBox_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRect>("box");
    QTest::newRow("beside the point") << 100 << 50 << QRect(QPoint(100, 55), QPoint(179, 134));
    QTest::newRow("row 111, still below") << 100 << 111 << QRect(QPoint(100, 116), QPoint(179, 195));
    // The box's right and bottom edges stay at x + 79 and y + 84. From row 112 down its top moves
    // up to y - 120, and from column 400 rightwards its left edge moves to x - 150.
    QTest::newRow("row 112, above") << 100 << 112 << QRect(QPoint(100, -8), QPoint(179, 196));
    QTest::newRow("column 399, still right") << 399 << 50 << QRect(QPoint(399, 55), QPoint(478, 134));
    QTest::newRow("column 400, left") << 400 << 50 << QRect(QPoint(250, 55), QPoint(479, 134));
    // Both moves apply together: 700 - 150 = 550 and 200 - 120 = 80.
    QTest::newRow("bottom right") << 700 << 200 << QRect(QPoint(550, 80), QPoint(779, 284));
}

void TestHoverPoint::hoverTextBox()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRect, box);
    CHoverPoint marker;
    marker.x = x;
    marker.y = y;
    QCOMPARE(marker.hoverTextBox(), box);
    // The label box sits two pixels right and down of the image's 20 x 20.
    QCOMPARE(marker.labelBox(), QRect(QPoint(x - 8, y - 8), QPoint(x + 11, y + 11)));
}

void TestHoverPoint::hiddenMarkerDrawsNothing()
{
    CHoverPoint marker;
    marker.x = 100;
    marker.y = 100;
    marker.setActiveImage(blueSquare);
    marker.setNormalImage(blueSquare);
    marker.label = QStringLiteral("5");
    marker.hoverText = QStringLiteral("Freq:1000.0Hz\n");
    marker.labelColor = Qt::white;
    marker.visible = false;
    for (bool hovered : {false, true}) {
        marker.hovered = hovered;
        // With visible false the canvas stays black, hovered or not, despite the images, label and
        // text that are set.
        QCOMPARE(drawn(marker), canvas());
    }
}

void TestHoverPoint::hoveredWithoutActiveImageDrawsOnlyLabel()
{
    CHoverPoint marker;
    marker.x = 200;
    marker.y = 100;
    marker.setNormalImage(blueSquare);
    marker.label = QStringLiteral("8");
    marker.labelColor = Qt::white;
    marker.hoverText = QStringLiteral("Freq:1000.0Hz\nGain:6.1dB\n");
    marker.hovered = true;
    // A normal image would start at x - 10, outside the label box, and the hover text would reach
    // x + 79, so an area inside the box shows that only the label was drawn.
    const QRect area = paintedArea(drawn(marker));
    QVERIFY(!area.isEmpty());
    QVERIFY2(marker.labelBox().contains(area), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                               .arg(area.x()).arg(area.y())
                                                               .arg(area.width()).arg(area.height())));
}

void TestHoverPoint::imagesAreCentredOnThePoint()
{
    CHoverPoint marker;
    marker.x = 300;
    marker.y = 60;
    marker.setNormalImage(blueSquare);
    marker.setActiveImage(whiteSquare);
    // Setting an image again replaces it.
    marker.setNormalImage(blueSquare);

    QImage image = drawn(marker);
    // The normal image's top-left corner is at the point minus half its size: 300 - 10 and 60 -
    // 10.
    QCOMPARE(paintedArea(image), QRect(290, 50, 20, 20));
    QCOMPARE(image.pixel(290, 50), qRgb(0, 0, 255));

    marker.hovered = true;
    image = drawn(marker);
    // Hovering swaps in the active image; it covers the whole 20 x 20 square, so both opposite
    // corners are white.
    QCOMPARE(image.pixel(290, 50), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(309, 69), qRgb(255, 255, 255));
}

void TestHoverPoint::hoverTextIsGreenBesideThePoint()
{
    CHoverPoint marker;
    marker.x = 500;
    marker.y = 150;
    // Neither this resource nor a normal image exists, so any paint can come only from the hover
    // text.
    marker.setActiveImage(QStringLiteral(":/no/such/image.png"));
    marker.hoverText = QStringLiteral("Freq:1000.0Hz\nGain:6.1dB\nWidth:0.500");
    marker.hovered = true;
    const QImage image = drawn(marker);
    const QRect area = paintedArea(image);
    QVERIFY(!area.isEmpty());
    QVERIFY(marker.hoverTextBox().contains(area));
    // Left of the point and above it, as the box moves there in the lower right of the plot.
    QVERIFY(area.right() < marker.x + 79 && area.center().x() < marker.x);
    QVERIFY(area.center().y() < marker.y);
    // Every painted pixel has no red and no blue, so the text is drawn in pure green.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(qRed(pixel) == 0 && qBlue(pixel) == 0);
        }
    }
}

void TestHoverPoint::missingImageDrawsNothingButKeepsTheText()
{
    CHoverPoint marker;
    marker.x = 100;
    marker.y = 50;
    marker.setNormalImage(QStringLiteral(":/graph/skin/does-not-exist.png"));
    // A missing file still leaves an image object, but a null one; drawing it paints nothing, so
    // the canvas stays black.
    QVERIFY(marker.normalImage && marker.normalImage->isNull());
    QCOMPARE(drawn(marker), canvas());
}

QTEST_MAIN(TestHoverPoint)
#include "tst_hoverpoint.moc"
