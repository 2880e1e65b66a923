#pragma once

#include "AppState.h"
#include "DeviceRecord.h"

// A record as a connect leaves it: connected, its live settings read over the link open now.
inline void connectAsRead(DeviceRecord *record)
{
    record->connected = 1;
    record->liveSettingsLink = appState->linkNumber;
}
