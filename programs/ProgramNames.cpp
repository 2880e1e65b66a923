/*
 * Pads or cuts the name to the image's name length, then hex-encodes its Latin-1 bytes.
 */
#include "ProgramNames.h"

#include "HexText.h"
#include "ProgramImage.h"

QString programNameField(const QString &name)
{
    const QString padded = name.leftJustified(ImageLayout::nameLength, QLatin1Char(' '), true);
    return bytesToHexString(padded.toLatin1());
}
