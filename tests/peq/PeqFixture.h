#pragma once

#include "AppState.h"
#include "DeviceRecord.h"

// A current record with every band of every channel flat (0 dB bells, not bypassed) and both
// crossover filters of every output flat, shown on the PEQ page at the given channel.
class PeqFixture
{
public:
    explicit PeqFixture(int channel = 0)
    {
        appState = &state;
        state.curDevice = &record;
        state.peqChannel = channel;
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch) {
            record.bypassFlags[ch] = 0;
            for (int b = 0; b < DeviceRecord::peqBandCount; ++b)
                record.peqBands[ch][b] = PeqBand{0, 50 + 35 * b, 300, 14};
        }
        for (int o = 0; o < DeviceRecord::outputCount; ++o) {
            record.highPass[o] = CrossoverFilter{0, 35};
            record.lowPass[o] = CrossoverFilter{0, 398};
        }
    }
    ~PeqFixture() { appState = nullptr; }
    PeqFixture(const PeqFixture &) = delete;
    PeqFixture &operator=(const PeqFixture &) = delete;

    PeqBand &band(int b) { return record.peqBands[state.peqChannel][b]; }
    CrossoverFilter &highPass() { return record.highPass[state.peqChannel - 4]; }
    CrossoverFilter &lowPass() { return record.lowPass[state.peqChannel - 4]; }

    AppState state;
    DeviceRecord record;
};
