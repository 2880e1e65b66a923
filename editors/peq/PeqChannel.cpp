/*
 * Reads bands of the current record on AppState::peqChannel, bounded to the record's channels, and
 * turns a band's stored codes into dB and Q.
 */
#include "PeqChannel.h"

#include "AppState.h"
#include "DeviceRecord.h"
#include "EqTables.h"

#include <QtGlobal>

int currentPeqChannel()
{
    return qBound(0, appState->peqChannel, DeviceRecord::channelCount - 1);
}

const DeviceRecord &currentPeqRecord()
{
    // appState and its curDevice must be set before any of these readers runs.
    return *appState->curDevice;
}

const PeqBand &currentPeqBand(int band)
{
    return currentPeqRecord().peqBands[currentPeqChannel()][band];
}

float peqBandGain(int band)
{
    return gainStepToDb(clampGainStep(currentPeqBand(band).gain));
}

float peqBandQ(int band)
{
    const PeqBand &b = currentPeqBand(band);
    return peqTypeQ(b.type, b.width);
}
