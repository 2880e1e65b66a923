#pragma once

#include <functional>

struct DeviceRecord;

// Requests the 26 blocks of the selected processor's live settings, 200 ms apart, then asks
// again for the lowest missing block, 120 ms apart, at most 11 times. The replies land in the
// record's live image while the waits process events. currentRecord is asked again after every
// wait (anything may happen meanwhile); when it answers null, or a record no longer connected,
// the load stops as incomplete.
// True when every block arrived.
bool readLiveBlocks(const std::function<DeviceRecord *()> &currentRecord);
