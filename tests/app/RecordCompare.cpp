/*
 * Compares device records field by field, and builds program images that stand out from the
 * default. firstDifference checks the program name first, then every per-channel field, then every
 * per-output field. It reports only the first mismatch, as "field[i][j]: a != b". The overload
 * that takes an image unpacks it into a fresh record and then compares the two records.
 * distinctiveImage starts from the default image and fills each field with a value derived from
 * its index and the seed.
 */
#include "RecordCompare.h"

#include <cstring>

namespace {

// Returns empty for equal values; otherwise, for example, differ("gain", 2, 0, 10, 12) gives
// "gain[2][0]: 10 != 12"; a and b must be types that QString::arg accepts.
template<typename T>
QString differ(const char *field, int i, int j, const T &a, const T &b)
{
    if (a == b)
        return {};
    return QStringLiteral("%1[%2][%3]: %4 != %5").arg(QLatin1String(field)).arg(i).arg(j).arg(a).arg(b);
}

} // namespace

QString firstDifference(const DeviceRecord &a, const DeviceRecord &b)
{
    QString d;
    // Every comparison still runs, but check keeps only the first non-empty text, so the order of
    // the calls below decides which difference is reported.
    const auto check = [&d](QString found) {
        if (d.isEmpty())
            d = std::move(found);
    };
    check(a.programName() == b.programName() ? QString() : QStringLiteral("name: %1 != %2").arg(a.programName(), b.programName()));
    for (int c = 0; c < DeviceRecord::channelCount; ++c) {
        check(differ("mute", c, 0, int(a.levels[c].mute), int(b.levels[c].mute)));
        check(differ("gain", c, 0, a.levels[c].gain, b.levels[c].gain));
        for (int j = 0; j < DeviceRecord::peqBandCount; ++j) {
            const PeqBand &p = a.peqBands[c][j];
            const PeqBand &q = b.peqBands[c][j];
            check(differ("peq type", c, j, int(p.type), int(q.type)));
            check(differ("peq frequency", c, j, p.frequency, q.frequency));
            check(differ("peq gain", c, j, p.gain, q.gain));
            check(differ("peq width", c, j, int(p.width), int(q.width)));
            check(differ("phase shift", c, j, a.phaseShift[c][j], b.phaseShift[c][j]));
        }
        for (int k = 0; k < DeviceRecord::geqBandCount; ++k)
            check(differ("geq", c, k, a.geqBands[c][k], b.geqBands[c][k]));
        check(differ("delay flags", c, 0, int(a.delays[c].flags), int(b.delays[c].flags)));
        // Compares the delays by position(), while the line above compares the flags separately.
        check(differ("delay", c, 0, a.delays[c].position(), b.delays[c].position()));
        const LimiterSetting &l = a.limiters[c];
        const LimiterSetting &m = b.limiters[c];
        check(differ("limiter knee", c, 0, int(l.knee), int(m.knee)));
        check(differ("limiter threshold", c, 0, int(l.threshold), int(m.threshold)));
        check(differ("limiter ratio", c, 0, int(l.ratio), int(m.ratio)));
        check(differ("limiter attack", c, 0, int(l.attack), int(m.attack)));
        check(differ("limiter release", c, 0, int(l.release), int(m.release)));
        check(differ("bypass", c, 0, int(a.bypassFlags[c]), int(b.bypassFlags[c])));
        check(differ("link", c, 0, int(a.linkMask[c]), int(b.linkMask[c])));
    }
    for (int o = 0; o < DeviceRecord::outputCount; ++o) {
        check(differ("route", o, 0, int(a.routeMask[o]), int(b.routeMask[o])));
        check(differ("phase", o, 0, int(a.phaseInvert[o]), int(b.phaseInvert[o])));
        check(differ("high-pass type", o, 0, int(a.highPass[o].type), int(b.highPass[o].type)));
        check(differ("high-pass frequency", o, 0, a.highPass[o].frequency, b.highPass[o].frequency));
        check(differ("low-pass type", o, 0, int(a.lowPass[o].type), int(b.lowPass[o].type)));
        check(differ("low-pass frequency", o, 0, a.lowPass[o].frequency, b.lowPass[o].frequency));
    }
    return d;
}

QString firstDifference(const DeviceRecord &record, const ProgramImage &image)
{
    // The image goes into slot 0 of an otherwise default record, and unpackImage turns it into the
    // same fields the other record holds.
    DeviceRecord unpacked;
    unpacked.programSlots[0] = image;
    unpacked.unpackImage();
    return firstDifference(record, unpacked);
}

ProgramImage distinctiveImage(int seed)
{
    using namespace ImageLayout;
    ProgramImage image = defaultProgramImage();
    // Pads the name with spaces to nameLength; leftJustified does not truncate, so only the first
    // nameLength bytes are copied; seed 5 gives "LIVE 5" followed by spaces.
    const QByteArray name = QStringLiteral("LIVE %1").arg(seed).toLatin1().leftJustified(nameLength, ' ');
    std::memcpy(image.bytes.data() + ImageLayout::name, name.constData(), nameLength);
    for (int c = 0; c < 12; ++c) {
        // Mute alternates between 0 and 1 along the channels, and the seed shifts where it starts.
        image.bytes[level(c)] = quint8((c + seed) % 2);
        // Channel gain is 100 + 7c + seed; with seed 5, channel 2 gets 119.
        image.setField15(level(c) + 1, 100 + 7 * c + seed);
        for (int j = 0; j < 9; ++j) {
            // Each band stays inside its type's frequency range: the PEQ page clamps what it
            // shows and writes that back, which would make the record differ from the device.
            const int type = (j + seed) % 5;
            // The type cycles through 0 to 4; types 3 and 4 take the higher frequency base of 310
            // + 8j, and the others start at 40 + 25j.
            const bool highShelf = type >= 3;
            image.bytes[peqBand(c, j)] = quint8(type);
            image.setField15(peqBand(c, j) + 1, (highShelf ? 310 + 8 * j : 40 + 25 * j) + c + seed);
            image.setField15(peqBand(c, j) + 3, 200 + 10 * j + seed);
            // The width stays in 0 to 40 because of % 41.
            image.bytes[peqBand(c, j) + 5] = quint8((3 * j + c + seed) % 41);
        }
        for (int k = 0; k < 31; ++k)
            image.setField15(geqBand(c, k), 250 + k + c + seed);
        // The delay is stored as 23 bits, little-endian across three bytes, and the top bit of the
        // third byte is a flag; with seed 5, channel 1 gives 1185 = 0x4A1, stored as 0xA1, 0x04,
        // 0x00.
        const int delay = 1000 * c + 37 * seed;
        image.bytes[ImageLayout::delay(c)] = quint8(delay & 0xFF);
        image.bytes[ImageLayout::delay(c) + 1] = quint8((delay >> 8) & 0xFF);
        // The flag bit is set only on channels 0, 3, 6 and 9.
        image.bytes[ImageLayout::delay(c) + 2] = quint8(((delay >> 16) & 0x7F) | (c % 3 == 0 ? 0x80 : 0));
        const int l = limiter(c);
        // The five limiter bytes take ranges of 0–6, 0–80, 0–9, 1–100 and 1–20.
        image.bytes[l] = quint8((c + seed) % 7);
        image.bytes[l + 1] = quint8((5 * c + seed) % 81);
        image.bytes[l + 2] = quint8((c + seed) % 10);
        image.bytes[l + 3] = quint8(1 + (c * 9 + seed) % 100);
        image.bytes[l + 4] = quint8(1 + (c + seed) % 20);
        // Bypass alternates between 0x10 on even channels and 0x01 on odd ones.
        image.bytes[bypass + c] = quint8(c % 2 ? 0x01 : 0x10);
    }
    for (int o = 0; o < 8; ++o) {
        // Both crossover types fall in 0 to 12; the second uses 2*seed, so the two types differ
        // between seeds.
        image.bytes[crossover(o)] = quint8((o + seed) % 13);
        image.setField15(crossover(o) + 1, 40 + 10 * o + seed);
        image.bytes[crossover(o) + 3] = quint8((o + 2 * seed) % 13);
        image.setField15(crossover(o) + 4, 300 + 10 * o + seed);
        image.bytes[phase + o] = quint8(o % 2);
        // Each output is routed from exactly one of the first four inputs, chosen by o % 4.
        image.bytes[routes + o] = quint8(1 << (o % 4));
    }
    // Link IN-A with IN-B, leave the rest on their own.
    image.bytes[links] = 0x03;
    image.bytes[links + 1] = 0x03;
    return image;
}
