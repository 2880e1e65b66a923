#pragma once

struct DeviceRecord;
struct PeqBand;

// Readers of the channel the PEQ page shows: AppState::peqChannel of the current record.
// The channel is bounded to 0..11, so a stray value never reads outside the record.

int currentPeqChannel();
const DeviceRecord &currentPeqRecord();
const PeqBand &currentPeqBand(int band);

// Gain in dB of band 0..8, bypassed or not.
float peqBandGain(int band);
// Q with which the curve draws band 0..8.
float peqBandQ(int band);
