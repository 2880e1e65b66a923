#pragma once

#include "EditorFixture.h"

#include "Commands.h"
#include "EqTables.h"

// The editor fixture with every PEQ band a flat bell at 1 kHz, 0.5 octave, and every output's
// crossover flat from 19.7 Hz to 21.9 kHz.
struct PeqPageFixture : EditorFixture
{
    PeqPageFixture()
    {
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch)
            for (int band = 0; band < 9; ++band) {
                record->peqBands[ch][band] = {0, 238, 300, 14};
                record->phaseShift[ch][band] = 0;
            }
        for (int o = 0; o < 8; ++o) {
            record->highPass[o] = {0, 35};
            record->lowPass[o] = {0, 398};
        }
    }

    QList<QByteArray> bandFrames() const { return payloads(CMD_PEQ_BAND); }
};

// A band's payload: channel code, band, type byte, frequency index, gain (or phase) step, width code.
inline QByteArray bandPayload(quint8 code, int band, quint8 type, int freq, int gain, int width)
{
    const char bytes[] = {char(code), char(band), char(type), char(freq & 0xFF), char(freq >> 8),
                          char(gain & 0xFF), char(gain >> 8), char(40 - width)};
    return QByteArray(bytes, sizeof bytes);
}
