/*
 * Builds the default program once, on the first call, and returns that same image by reference
 * after. The name is "MEMORY" padded with blanks to 20 bytes. Each of the 12 channels gets level,
 * PEQ, GEQ, limiter and link defaults, then each of the 8 outputs gets a crossover.
 */
#include "ProgramImage.h"

#include <cstring>

namespace {

constexpr int inputPeqFrequencies[9] = {59, 95, 130, 166, 202, 238, 274, 310, 346};
constexpr int oddOutputPeqFrequencies[9] = {91, 110, 128, 147, 166, 185, 204, 223, 242};
constexpr int evenOutputPeqFrequencies[9] = {276, 289, 302, 311, 328, 341, 354, 367, 380};

ProgramImage buildDefaultProgram()
{
    using namespace ImageLayout;
    ProgramImage image;
    auto &s = image.bytes;
    s[0] = 1;
    std::memset(s.data() + name, ' ', nameLength);
    std::memcpy(s.data() + name, "MEMORY", 6);

    for (int c = 0; c < 12; ++c) {
        s[level(c)] = 1;
        image.setField15(level(c) + 1, 400);

        // OUT1, OUT3, ... (channels 4, 6, ...) and OUT2, OUT4, ... have their own band spreads.
        const int *frequencies = c < 4 ? inputPeqFrequencies
                                 : (c - 4) % 2 == 0 ? oddOutputPeqFrequencies
                                                    : evenOutputPeqFrequencies;
        for (int j = 0; j < 9; ++j) {
            const int p = peqBand(c, j);
            s[p] = 0;
            image.setField15(p + 1, frequencies[j]);
            image.setField15(p + 3, 300);
            s[p + 5] = 26;
        }
        for (int k = 0; k < 31; ++k)
            image.setField15(geqBand(c, k), 300);

        const int l = limiter(c);
        s[l] = 0;
        s[l + 1] = 80;
        s[l + 2] = 2;
        s[l + 3] = 10;
        s[l + 4] = 1;
        // Only its own bit, so the channel is linked to nothing. For example, c = 5 gives 1 << 1 =
        // 2.
        s[links + c] = ownLinkBit(c);
    }
    for (int o = 0; o < 8; ++o) {
        const bool odd = o % 2 == 0; // OUT1, OUT3, ...
        const int p = crossover(o);
        s[p] = 6;
        image.setField15(p + 1, odd ? 72 : 263);
        s[p + 3] = 6;
        image.setField15(p + 4, odd ? 263 : 398);
    }
    return image;
}

} // namespace

const ProgramImage &defaultProgramImage()
{
    // A function-local static, so the image is built on the first call only.
    static const ProgramImage image = buildDefaultProgram();
    return image;
}
