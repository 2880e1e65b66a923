/*
 * Turns pictures into the processor's packed one-bit logo. readImage decodes a file and enforces
 * the size limit. packImage passes each pixel through isDark and writes it with setLogoPixel into
 * a caller's 528-byte buffer. copyLogoToSendBuffer copies the application's logo bitmap into its
 * upload buffer.
 */
#include "LogoBitmap.h"

#include "AppState.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace LogoBitmap {

int gray(QRgb pixel)
{
    // The weights add up to 32, so pure white gives 255. For example, (250, 255, 255) gives 8105 /
    // 32 = 253, which is light.
    return (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
}

bool isDark(QRgb pixel)
{
    return gray(pixel) <= 252;
}

void setLogoPixel(quint8 *bitmap, bool dark, int index)
{
    // Index 0 selects 0x80 and index 7 selects 0x01.
    const quint8 bit = quint8(1 << (7 - index % 8));
    quint8 &byte = bitmap[index / 8];
    byte = dark ? quint8(byte | bit) : quint8(byte & ~bit);
}

void packImage(const QImage &image, quint8 *bitmap)
{
    for (int p = 0; p < pages; ++p) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 8; ++b) {
                const int y = 8 * p + b;
                const bool inside = x < image.width() && y < image.height();
                const bool dark = !inside || isDark(image.pixel(x, y));
                // The index puts row b of a page into bit b of byte p * 132 + x. For example, p =
                // 1, x = 2, b = 0 gives index 1079: byte 134, bit 0 (0x01), which is row 8.
                setLogoPixel(bitmap, dark, 8 * (p * width + x) + 7 - b);
            }
        }
    }
}

bool readImage(const QString &path, QImage *image, QString *error)
{
    const QFileInfo info(path);
    // A missing file passes here, and the failed open then supplies the system's reason.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("Not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageReader reader(&file);
    const auto tooLarge = [error](const QSize &size) {
        if (size.width() <= maxImageSide && size.height() <= maxImageSide)
            return false;
        *error = QStringLiteral("The picture is larger than %1 x %1 pixels").arg(maxImageSide);
        return true;
    };
    // Refused before decoding where the header tells the size, so a huge picture is never held.
    if (tooLarge(reader.size()))
        return false;
    QImage decoded;
    if (!reader.read(&decoded)) {
        *error = reader.errorString();
        return false;
    }
    // This is checked again because a header without a size gives an invalid (-1, -1) size, which
    // passes the first check.
    if (tooLarge(decoded.size()))
        return false;
    *image = decoded;
    return true;
}

} // namespace LogoBitmap

void copyLogoToSendBuffer()
{
    std::memcpy(appState->logoSendBuffer, appState->logoBitmap, LogoBitmap::bytes);
}
