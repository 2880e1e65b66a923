/*
 * Holds one processor's settings as a DeviceRecord and moves them between that form and a program
 * image. unpackFrom spreads an image's bytes into levels, filters, delays, limiters, link masks
 * and routes. The reply parsers fill liveImage, mark blocks as read or written, and update the
 * program table. A new record starts from the default image with its outputs cleared.
 * holdsProcessorValues compares the record's link number and any unconfirmed change against
 * appState to decide whether its values may be sent.
 */
#include "DeviceRecord.h"

#include "AppState.h"
#include "HexText.h"

#include <cstring>

namespace {

// The block of a program image that holds every channel's mute.
constexpr int mutesBlock = ImageLayout::level(0) / ProgramImage::blockSize;
// Every channel's level must sit in the same block, so one mutesBlockProgram covers all the mutes.
static_assert(ImageLayout::level(DeviceRecord::channelCount - 1) / ProgramImage::blockSize == mutesBlock);

} // namespace

// The record starts from the defaults, then every phase shift is set to 130 and every table name
// to twenty spaces; slot 0 gets the default image.
DeviceRecord::DeviceRecord()
    : dataSource(QStringLiteral("PC Init Data"))
{
    unpackDefaults();
    for (auto &channel : phaseShift)
        for (int &value : channel)
            value = 130;
    for (ProgramEntry &entry : programTable)
        std::memset(entry.name, ' ', sizeof entry.name);
    programSlots[0] = defaultProgramImage();
}

bool DeviceRecord::holdsProcessorValues(quint8 ownChange) const
{
    // This is true only on the link the live settings were taken on, and only when no change is
    // unconfirmed or the unconfirmed one is ownChange. With ownChange 0, only the no-change case
    // passes.
    return liveSettingsLink == appState->linkNumber && (changeNotReadBack == 0 || changeNotReadBack == ownChange);
}

void DeviceRecord::setProgramName(const QString &name)
{
    // The name is cut to 20 characters and padded with spaces, so "program" takes 7 characters
    // plus 13 spaces.
    const QByteArray latin = name.left(20).leftJustified(20, QLatin1Char(' ')).toLatin1();
    std::memcpy(curProgramName, latin.constData(), 20);
}

static QString nameUpToZero(const char (&name)[20])
{
    // Names are not zero-terminated: qstrnlen stops at the first zero byte or after 20.
    return QString::fromLatin1(name, int(qstrnlen(name, 20)));
}

QString DeviceRecord::programName() const
{
    return nameUpToZero(curProgramName);
}

QString DeviceRecord::programNameAt(int entry) const
{
    if (entry < 0 || entry >= programCount)
        return QString();
    return nameUpToZero(programTable[entry].name);
}

void DeviceRecord::setGeqBand(int channel, int band, int step, bool bypass)
{
    // The step goes in bits 0-14 and the bypass in bit 15: step 5 bypassed is 0x8005.
    geqBands[channel][band] = unsigned(step & 0x7FFF) | (bypass ? 0x8000u : 0u);
}

void DeviceRecord::setPeqType(int channel, int band, int type)
{
    quint8 &byte = peqBands[channel][band].type;
    // This replaces the low nibble, keeps bit 7 (the bypass flag) and clears bits 4-6.
    byte = quint8((type & 0x0F) | (byte & 0x80));
}

void DeviceRecord::setPeqBypass(int channel, int band, bool bypass)
{
    quint8 &byte = peqBands[channel][band].type;
    // This sets or clears bit 7, keeps the type nibble and also clears bits 4-6.
    byte = quint8((byte & 0x0F) | (bypass ? 0x80 : 0));
}

bool DeviceRecord::outputsLinked() const
{
    // A channel counts as linked when its mask holds anything other than its own bit; this loop
    // checks channels 4 and up.
    for (int c = 4; c < channelCount; ++c)
        if (linkMask[c] != ownLinkBit(c))
            return true;
    return false;
}

bool DeviceRecord::inputsLinked() const
{
    for (int c = 0; c < 4; ++c)
        if (linkMask[c] != ownLinkBit(c))
            return true;
    return false;
}

void DeviceRecord::rebuildRouteMatrix()
{
    // Bit 3 of a route mask is input 0 and bit 0 is input 3, so mask 0b1010 routes inputs 0 and 2.
    for (int o = 0; o < outputCount; ++o)
        for (int input = 0; input < 4; ++input)
            routeMatrix[input][o] = (routeMask[o] >> (3 - input)) & 1;
}

void DeviceRecord::unpackFrom(const ProgramImage &image)
{
    using namespace ImageLayout;
    const auto &s = image.bytes;
    std::memcpy(curProgramName, s.data() + name, nameLength);

    for (int c = 0; c < channelCount; ++c) {
        levels[c].mute = s[level(c)];
        levels[c].gain = image.field15(level(c) + 1);

        for (int j = 0; j < peqBandCount; ++j) {
            const int p = peqBand(c, j);
            PeqBand &band = peqBands[c][j];
            band.type = s[p];
            band.frequency = image.field15(p + 1);
            // For a type-5 band, the word at p+3 is the phase shift, and gain is set to 300
            // instead.
            if ((band.type & 0x0F) == 5) {
                phaseShift[c][j] = image.field15(p + 3);
                band.gain = 300;
            } else {
                band.gain = image.field15(p + 3);
            }
            // The stored width is 40 minus the image byte; sendPeqBand reverses this.
            band.width = quint8(40 - s[p + 5]);
        }
        for (int k = 0; k < geqBandCount; ++k)
            geqBands[c][k] = unsigned(image.field15(geqBand(c, k)));

        const int d = delay(c);
        delays[c].positionLow = s[d];
        // The position spans three bytes; bit 7 of the third is kept apart as flags, so
        // positionHigh holds 15 bits.
        delays[c].positionHigh = (s[d + 2] & 0x7F) << 8 | s[d + 1];
        delays[c].flags = s[d + 2] & 0x80;

        const int l = limiter(c);
        limiters[c] = {s[l], s[l + 1], s[l + 2], s[l + 3], s[l + 4]};
        bypassFlags[c] = s[bypass + c];
        linkMask[c] = s[links + c];
    }
    for (int o = 0; o < outputCount; ++o) {
        const int x = crossover(o);
        highPass[o] = {s[x], image.field15(x + 1)};
        lowPass[o] = {s[x + 3], image.field15(x + 4)};
        phaseInvert[o] = s[phase + o];
        routeMask[o] = s[routes + o];
    }
    rebuildRouteMatrix();
}

void DeviceRecord::unpackImage()
{
    unpackFrom(programSlots[0]);
}

void DeviceRecord::unpackDefaults()
{
    // After unpacking, the default image's output filter types, phase, routes and name are
    // replaced.
    unpackFrom(defaultProgramImage());
    setProgramName(QStringLiteral("program"));
    for (int o = 0; o < outputCount; ++o) {
        highPass[o].type = 0;
        lowPass[o].type = 0;
        phaseInvert[o] = 0;
        routeMask[o] = 0;
    }
    rebuildRouteMatrix();
}

bool DeviceRecord::allBlocksRead() const
{
    return firstMissingBlock() < 0;
}

int DeviceRecord::firstMissingBlock() const
{
    for (int b = 0; b < ProgramImage::blockCount; ++b)
        if (!blockRead[b])
            return b;
    return -1;
}

void DeviceRecord::parseBlockReply(const QString &text)
{
    const QByteArray bytes = hexStringToBytes(text);
    // Byte 0 is the program and byte 1 the block; a block number past the last one is ignored and
    // marks nothing.
    const int b = byteAt(bytes, 1);
    if (b >= ProgramImage::blockCount)
        return;
    quint8 *block = liveImage.block(b);
    for (int i = 0; i < ProgramImage::blockSize; ++i)
        block[i] = byteAt(bytes, 2 + i);
    blockRead[b] = 1;
    // This records which program the mutes block came from; parseMuteReply writes mutes into
    // liveImage only when it is 0.
    if (b == mutesBlock)
        mutesBlockProgram = byteAt(bytes, 0);
}

void DeviceRecord::markBlockWritten(const QString &text)
{
    const int b = byteAt(hexStringToBytes(text), 1);
    if (b < ProgramImage::blockCount)
        blockWritten[b] = 1;
}

void DeviceRecord::parseMuteReply(const QString &text)
{
    const QByteArray bytes = hexStringToBytes(text);
    for (int c = 0; c < channelCount; ++c) {
        levels[c].mute = byteAt(bytes, c);
        // A stored program read through the image keeps its own mutes.
        if (mutesBlockProgram == 0)
            liveImage.bytes[size_t(ImageLayout::level(c))] = levels[c].mute;
    }
}

void DeviceRecord::parseProgramNameReply(const QString &text)
{
    const QByteArray bytes = hexStringToBytes(text);
    const int n = byteAt(bytes, 0);
    // Only numbers 1..programCount are taken, and entry n is stored at index n-1.
    if (n < 1 || n > programCount)
        return;
    ProgramEntry &entry = programTable[n - 1];
    entry.number = byteAt(bytes, 0);
    entry.exists = byteAt(bytes, 1);
    for (int i = 0; i < 20; ++i)
        entry.name[i] = char(byteAt(bytes, 2 + i));
}
