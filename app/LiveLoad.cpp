#include "LiveLoad.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "ReplyWindow.h"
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

    // Each block is taken once, and only while this load runs: a re-request finds its block still
    // awaited, and a block that comes after the load ended cannot touch the image. A record no
    // longer connected (the link went down) gets no more answers.
    ReplyWindow blocks;
    for (int b = 0; b < ProgramImage::blockCount; ++b) {
        blocks.expect({CMD_READ_BLOCK, b});
        sendReadLiveBlock(b);
        waitMs(blockPause);
        record = currentRecord();
        if (!record || !record->connected)
            return false;
    }
    for (int reRequests = 0; reRequests < maxReRequests; ++reRequests) {
        record = currentRecord();
        if (!record || !record->connected)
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
