#pragma once

#include <QtGlobal>
#include <array>

// One program exactly as the processor stores it: 1664 bytes in 26 blocks of 64. It is also,
// byte for byte, the content of a program file on the PC.
struct ProgramImage
{
    static constexpr int blockSize = 64;
    static constexpr int blockCount = 26;
    static constexpr int size = blockSize * blockCount;

    std::array<quint8, size> bytes{};

    quint8 *block(int b) { return bytes.data() + b * blockSize; }
    const quint8 *block(int b) const { return bytes.data() + b * blockSize; }

    // Two-byte fields hold 15 bits, low byte first; bit 7 of the high byte is no part of the value.
    int field15(int offset) const { return bytes[offset] | (bytes[offset + 1] & 0x7F) << 8; }
    void setField15(int offset, int value)
    {
        bytes[offset] = quint8(value & 0xFF);
        bytes[offset + 1] = quint8((value >> 8) & 0x7F);
    }

    bool operator==(const ProgramImage &other) const { return bytes == other.bytes; }
};

// Byte offsets of the program layout; channels c = 0..11 (IN-A..IN-D, OUT1..OUT8), outputs o = 0..7.
namespace ImageLayout {
constexpr int name = 1;                 // 20 bytes, Latin-1, blank padded
constexpr int nameLength = 20;
constexpr int levels = 21;              // + 3c: mute, gain (15 bits)
constexpr int peqBands = 57;            // + 54c + 6j: type, frequency (15), value (15), 40 - width
constexpr int geqBands = 705;           // + 62c + 2k: band value (15)
constexpr int bypass = 1449;            // + c
constexpr int crossovers = 1461;        // + 6o: hp type, hp frequency (15), lp type, lp frequency (15)
constexpr int delays = 1509;            // + 3c: bits 0..7, bits 8..15, bits 16..22 | switch 0x80
constexpr int phase = 1545;             // + o
constexpr int routes = 1553;            // + o
constexpr int limiters = 1561;          // + 5c: knee, threshold, ratio, attack, release
constexpr int links = 1621;             // + c

constexpr int level(int c) { return levels + 3 * c; }
constexpr int peqBand(int c, int j) { return peqBands + 54 * c + 6 * j; }
constexpr int geqBand(int c, int k) { return geqBands + 62 * c + 2 * k; }
constexpr int crossover(int o) { return crossovers + 6 * o; }
constexpr int delay(int c) { return delays + 3 * c; }
constexpr int limiter(int c) { return limiters + 5 * c; }
} // namespace ImageLayout

// A channel's own bit in link masks: inputs and outputs are numbered apart (IN-A 1 .. IN-D 8,
// OUT1 1 .. OUT8 128). A mask holding only it means the channel is linked to nothing.
constexpr quint8 ownLinkBit(int channel) { return quint8(1 << (channel < 4 ? channel : channel - 4)); }

// The built-in default program every new record starts from.
const ProgramImage &defaultProgramImage();
