// The boot-logo bitmap: grey rule, page and bit order, pictures of other sizes, decoding.

#include "AppState.h"
#include "LogoBitmap.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace {

using Bitmap = std::array<quint8, LogoBitmap::bytes>;

// Pre-fills with 0xA5, so a byte packImage fails to write would show up as a mismatch.
Bitmap pack(const QImage &image, quint8 fill = 0xA5)
{
    Bitmap bitmap;
    bitmap.fill(fill); // whatever was there before must not survive
    LogoBitmap::packImage(image, bitmap.data());
    return bitmap;
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The logo is stored in pages of 8 rows. For example, pixel 5,9 is in byte 1 × 132 + 5 = 137, bit
// 9 % 8 = 1, with the top row of a page in bit 0.
bool pixelBit(const Bitmap &bitmap, int x, int y)
{
    return bitmap[(y / 8) * LogoBitmap::width + x] >> (y % 8) & 1;
}

} // namespace

class TestLogoBitmap : public QObject
{
    Q_OBJECT

private slots:
    void greyRule_data();
    void greyRule();
    void plainImages();
    void singlePixel_data();
    void singlePixel();
    void smallerImageIsDarkOutside();
    void largerImageGivesItsTopLeft();
    void setLogoPixelKeepsOtherBits();
    void sendBufferCopiesTheBitmap();
    void readImage();
    void undecodableAndHugePicturesAreRefused_data();
    void undecodableAndHugePicturesAreRefused();
};

// Expected greys follow (11r + 16g + 5b) / 32, truncated. Yellow gives 27 × 255 / 32 = 215.15, so
// 215. The pixel 255,255,254 gives 254.84, so 254. Greys of 253 and above count as light.
void TestLogoBitmap::greyRule_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<int>("gray");
    QTest::addColumn<bool>("dark");
    QTest::newRow("253 grey") << qRgb(253, 253, 253) << 253 << false;
    QTest::newRow("252 grey") << qRgb(252, 252, 252) << 252 << true;
    QTest::newRow("white") << qRgb(255, 255, 255) << 255 << false;
    QTest::newRow("yellow") << qRgb(255, 255, 0) << 215 << true;
    QTest::newRow("blue fraction dropped") << qRgb(255, 255, 254) << 254 << false;
    QTest::newRow("weights") << qRgb(32, 0, 0) << 11 << true;
}

void TestLogoBitmap::greyRule()
{
    QFETCH(QRgb, pixel);
    QFETCH(int, gray);
    QFETCH(bool, dark);
    QCOMPARE(LogoBitmap::gray(pixel), gray);
    QCOMPARE(LogoBitmap::isDark(pixel), dark);
}

// A set bit means dark: white packs to all zeros and black to all ones.
void TestLogoBitmap::plainImages()
{
    Bitmap zeros{};
    Bitmap ones;
    ones.fill(0xFF);
    QCOMPARE(pack(filled(132, 32, qRgb(255, 255, 255))), zeros);
    QCOMPARE(pack(filled(132, 32, qRgb(0, 0, 0))), ones);
    // A picture with no pixels at all leaves the whole logo dark.
    QCOMPARE(pack(QImage()), ones);
}

void TestLogoBitmap::singlePixel_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("bit");
    QTest::newRow("top left") << 0 << 0 << 0 << 0;
    QTest::newRow("bottom right") << 131 << 31 << 527 << 7;
    QTest::newRow("5,9") << 5 << 9 << 137 << 1;
    // Row 24 starts page 3: 3 × 132 + 10 = 406, bit 0.
    QTest::newRow("page 3 top") << 10 << 24 << 406 << 0;
}

void TestLogoBitmap::singlePixel()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, byte);
    QFETCH(int, bit);
    QImage image = filled(132, 32, qRgb(255, 255, 255));
    image.setPixel(x, y, qRgb(0, 0, 0));
    Bitmap expected{};
    expected[size_t(byte)] = quint8(1 << bit);
    // Only the one dark pixel sets a bit; the pre-fill in pack rules out leftovers.
    QCOMPARE(pack(image), expected);
}

// Logo pixels the picture does not cover count as dark; only the single black pixel inside the
// 64×16 picture is dark there.
void TestLogoBitmap::smallerImageIsDarkOutside()
{
    QImage image = filled(64, 16, qRgb(255, 255, 255));
    image.setPixel(3, 4, qRgb(0, 0, 0));
    const Bitmap bitmap = pack(image);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 132; ++x) {
            const bool inside = x < 64 && y < 16;
            const bool expected = !inside || (x == 3 && y == 4);
            QVERIFY2(pixelBit(bitmap, x, y) == expected, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

// Only the picture's top-left 132×32 is used. The rest is black, so scaling or shifting would
// change the pattern checked here.
void TestLogoBitmap::largerImageGivesItsTopLeft()
{
    QImage image = filled(300, 100, qRgb(0, 0, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 132; ++x)
            image.setPixel(x, y, (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const Bitmap bitmap = pack(image);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 132; ++x)
            QCOMPARE(pixelBit(bitmap, x, y), (x + y) % 3 == 0);
}

// Logo pixel indices here count from the high bit: index 12 is byte 12 / 8 = 1, bit 7 − 12 % 8 =
// 3. true sets a bit, false clears it, and other bits stay: 0xFF with bit 3 cleared is 0xF7.
void TestLogoBitmap::setLogoPixelKeepsOtherBits()
{
    quint8 bitmap[2] = {0x00, 0xFF};
    LogoBitmap::setLogoPixel(bitmap, true, 0); // bit 7 of byte 0
    LogoBitmap::setLogoPixel(bitmap, true, 7); // bit 0 of byte 0
    LogoBitmap::setLogoPixel(bitmap, false, 12); // bit 3 of byte 1
    QCOMPARE(bitmap[0], quint8(0x81));
    QCOMPARE(bitmap[1], quint8(0xF7));
}

void TestLogoBitmap::sendBufferCopiesTheBitmap()
{
    AppState state;
    // The global must point at this local state while it lives, and is set back to null before the
    // state goes out of scope.
    appState = &state;
    for (int i = 0; i < LogoBitmap::bytes; ++i)
        state.logoBitmap[i] = quint8(i * 13);
    copyLogoToSendBuffer();
    QVERIFY(std::equal(state.logoSendBuffer, state.logoSendBuffer + LogoBitmap::bytes, state.logoBitmap));
    appState = nullptr;
}

void TestLogoBitmap::readImage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QImage drawn = filled(20, 10, qRgb(255, 255, 255));
    drawn.setPixel(1, 2, qRgb(0, 0, 0));
    // A PNG round trip must keep the size and the black pixel.
    QVERIFY(drawn.save(path, "PNG"));

    QImage image;
    QString error;
    QVERIFY(LogoBitmap::readImage(path, &image, &error));
    QCOMPARE(image.size(), QSize(20, 10));
    QCOMPARE(qGray(image.pixel(1, 2)), 0);
}

void TestLogoBitmap::undecodableAndHugePicturesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("missing") << "missing";
    QTest::newRow("directory") << "directory";
    QTest::newRow("too wide") << "wide";
    QTest::newRow("too tall") << "tall";
}

// Each case makes readImage fail, fill the error and leave the output image as it was. Any width
// or height over 4096 is refused. For "missing", nothing is written at the path.
void TestLogoBitmap::undecodableAndHugePicturesAreRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("logo.png"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    } else if (kind == QLatin1String("directory")) {
        path = dir.path();
    } else if (kind == QLatin1String("wide")) {
        QVERIFY(filled(4097, 1, qRgb(0, 0, 0)).save(path, "PNG"));
    } else if (kind == QLatin1String("tall")) {
        QVERIFY(filled(1, 4097, qRgb(0, 0, 0)).save(path, "PNG"));
    }
    // A distinctive 2×2 picture, so any partial overwrite of the output would be seen.
    const QImage untouched = filled(2, 2, qRgb(1, 2, 3));
    QImage image = untouched;
    QString error;
    QVERIFY(!LogoBitmap::readImage(path, &image, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(image, untouched);
}

QTEST_MAIN(TestLogoBitmap)
#include "tst_logobitmap.moc"
