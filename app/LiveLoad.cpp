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

bool readLiveBlocks(const std::function<DeviceRecord *()> &currentRecord)
{
    DeviceRecord *record = currentRecord();
    if (!record)
        return false;
    std::fill(std::begin(record->blockRead), std::end(record->blockRead), quint8(0));

    for (int b = 0; b < ProgramImage::blockCount; ++b) {
        sendReadLiveBlock(b);
        waitMs(blockPause);
    }
    for (int reRequests = 0; reRequests < maxReRequests; ++reRequests) {
        record = currentRecord();
        if (!record)
            return false;
        const int missing = record->firstMissingBlock();
        if (missing < 0)
            break;
        sendReadLiveBlock(missing);
        waitMs(retryPause);
    }
    record = currentRecord();
    return record && record->allBlocksRead();
}
