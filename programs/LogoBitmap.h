#pragma once

#include <QRgb>
#include <QString>
#include <QtGlobal>

class QImage;

// The processor's boot logo: 132 x 32 one-bit pixels (1 = dark) in 4 pages of 8 rows. Byte
// p * 132 + x holds column x of page p, bit b its row 8p + b. It is uploaded as 11 lines of 48 bytes.
namespace LogoBitmap {

constexpr int width = 132;
constexpr int height = 32;
constexpr int pages = height / 8;
constexpr int bytes = width * pages;
constexpr int lineCount = 11;
constexpr int lineBytes = 48;
constexpr int maxImageSide = 4096;

// Grey as the processor's converter weighs it; only near-white (above 252) stays light.
int gray(QRgb pixel);
bool isDark(QRgb pixel);

// Sets bit 7 - (index mod 8) of byte index / 8 of the bitmap, keeping the other bits.
void setLogoPixel(quint8 *bitmap, bool dark, int index);

// Writes every bit of the 528-byte bitmap from the image's top-left 132 x 32 pixels, unscaled;
// pixels outside a smaller image are dark.
void packImage(const QImage &image, quint8 *bitmap);

// Decodes a picture file by its content. False for a file that cannot be read or decoded, or
// whose picture is larger than 4096 x 4096; `error` then holds the reason.
bool readImage(const QString &path, QImage *image, QString *error);

} // namespace LogoBitmap

// Fills the upload buffer from the application's logo bitmap, just before an upload.
void copyLogoToSendBuffer();
