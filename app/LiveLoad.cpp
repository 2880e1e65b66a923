#include "LiveLoad.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "WaitMs.h"

#include <algorithm>

namespace {

constexpr unsigned blockPause = 200;
constexpr unsigned retryPause = 120;
constexpr int maxReRequests = 11;

} // namespace

LiveLoadResult readLiveBlocks(const std::function<DeviceRecord *()> &currentRecord)
{
    LiveLoadResult result;
    DeviceRecord *record = currentRecord();
    if (!record)
        return result;
    std::fill(std::begin(record->blockRead), std::end(record->blockRead), quint8(0));

    for (int b = 0; b < ProgramImage::blockCount; ++b) {
        sendReadLiveBlock(b);
        waitMs(blockPause);
    }
    while (result.reRequests < maxReRequests) {
        record = currentRecord();
        if (!record)
            return result;
        const int missing = record->firstMissingBlock();
        if (missing < 0)
            break;
        sendReadLiveBlock(missing);
        ++result.reRequests;
        waitMs(retryPause);
    }
    record = currentRecord();
    result.complete = record && record->allBlocksRead();
    return result;
}
