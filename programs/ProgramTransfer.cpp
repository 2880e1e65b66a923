/*
 * Moves program images block by block through ReplyWait. Each block clears its own flag on the
 * current record, takes the matching reply window and repeats its request until the flag is set or
 * its tries run out. Reads then copy the live image into a slot or unpack it, and a write ends
 * with a name read. Progress values are set between blocks, and pace adds event-processing pauses.
 */
#include "ProgramTransfer.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "HexText.h"
#include "OperationProgress.h"
#include "ReplyWindow.h"
#include "WaitMs.h"

#include <algorithm>

namespace {

// Reads loop up to and including this block; writes send blocks before it in the loop and try this
// one separately.
constexpr int lastBlock = ProgramImage::blockCount - 1;

template <std::size_t N>
void clearFlags(quint8 (&flags)[N])
{
    // Every flag is reset at the start of a whole transfer, so flags from an earlier program
    // cannot count as blocks of this one.
    std::fill(std::begin(flags), std::end(flags), quint8(0));
}

} // namespace

DeviceRecord &currentRecord()
{
    return *appState->curDevice;
}

ProgramTransfer::ProgramTransfer(ReplyWait &wait, QProgressDialog &progressDialog)
    : m_wait(wait)
    , m_progressDialog(progressDialog)
{
}

// Each block's flag is cleared again right before its request, so a late reply to an earlier
// request can never pass for this one.
bool ProgramTransfer::readBlock(int b, const std::function<void()> &send, const ReplyWait::Timing &timing,
                                const std::function<void(int)> &afterTry)
{
    DeviceRecord &record = currentRecord();
    // readAck is cleared alongside the flag, though only blockRead[b] ends the wait.
    record.readAck = 0;
    record.blockRead[b] = 0;
    return awaitReply({CMD_READ_BLOCK, b}, send, [b] { return currentRecord().blockRead[b] != 0; }, timing, afterTry);
}

bool ProgramTransfer::awaitReply(const AwaitedReply &reply, const std::function<void()> &send,
                                 const std::function<bool()> &replied, const ReplyWait::Timing &timing,
                                 const std::function<void(int)> &afterTry)
{
    ReplyWindow window;
    window.expect(reply);
    return m_wait.waitForReply(send, replied, timing, afterTry);
}

bool ProgramTransfer::readBlocks(int n, Batch batch, OperationProgress &progress)
{
    DeviceRecord &record = currentRecord();
    clearFlags(record.blockRead);
    record.readyAck = 0;

    // Block 0 gets up to four tries of 3000 ms, and after tries 1 to 4 the value reads 40, 45, 50
    // and 55.
    if (!readBlock(0, [n] { sendReadProgramBlock(n, 0); }, {100, 3000, 4},
                   [&progress](int attempt) { progress.setValue(35 + 5 * attempt); }))
        return false;
    progress.pace({{50, 50}});

    // A collection gives each later block a fourth try, since a failure ends the whole transfer.
    const int tries = batch == Batch::Single ? 3 : 4;
    for (int b = 1; b <= lastBlock; ++b) {
        if (!readBlock(b, [n, b] { sendReadProgramBlock(n, b); }, {100, 2000, tries}))
            return false;
        progress.setValue(50 + b);
    }
    return true;
}

bool ProgramTransfer::readDeviceProgram(int n)
{
    const QString title = QStringLiteral("Load Device Program data...");
    OperationProgress progress(m_progressDialog, title, title, 1, OperationProgress::ShowBusyCursor);
    if (!readBlocks(n, Batch::Single, progress))
        return false;
    progress.pace({{50, 80}, {100, -1}});
    // The live image is copied to slot 0 only after every block has arrived; the -1 step before it
    // just waits 100 ms.
    currentRecord().liveToSlot0();
    progress.pace({{50, 85}, {50, 90}, {100, OperationProgress::done}});
    return true;
}

bool ProgramTransfer::readProgramToSlot(int n)
{
    OperationProgress progress(m_progressDialog, QStringLiteral("Load All Program data..."),
                               QStringLiteral("%1 ::Load data...").arg(n), 1, OperationProgress::ShowBusyCursor);
    if (!readBlocks(n, Batch::Collection, progress))
        return false;
    progress.pace({{80, 77}, {80, 78}, {80, 79}, {80, 80}, {100, -1}});
    currentRecord().liveToSlot(n);
    progress.pace({{50, 90}, {50, 95}, {100, OperationProgress::done}});
    return true;
}

bool ProgramTransfer::loadLiveData(OperationProgress &progress, const LiveReadPacing &pacing)
{
    // Closed during the read, the link leaves settings the next link has not read.
    const int link = appState->linkNumber;
    clearFlags(currentRecord().blockRead);
    for (int b = 0; b <= lastBlock; ++b) {
        // With loadDataRead, block 5 leaves 0 + 3 * 5 = 15; with linkReadBack, it leaves 30 + 2 *
        // 5 = 40.
        const int value = pacing.firstValue + pacing.valueStep * b;
        std::function<void(int)> afterTry;
        // copyReadBack sets this flag, so its bar moves on after failed tries as well.
        if (pacing.valueAfterEveryTry)
            afterTry = [&progress, value](int) { progress.setValue(value); };
        if (!readBlock(b, [b] { sendReadLiveBlock(b); }, pacing.block, afterTry))
            return false;
        progress.setValue(value);
    }
    progress.pace({{50, 80}});
    // This uses the link number taken before the first block, not the one current now.
    currentRecord().takeLiveImage(link);
    progress.setValue(90);
    waitMs(50);
    currentRecord().dataSource = QStringLiteral("Online Data");
    return true;
}

bool ProgramTransfer::writeProgram(int n, Batch batch, OperationProgress &progress)
{
    // Each try clears writeAck and the block's flag, pauses 120 ms and waits up to 2000 ms.
    auto writeBlock = [this, n](int b, int tries) {
        DeviceRecord &record = currentRecord();
        record.writeAck = 0;
        record.blockWritten[b] = 0;
        return awaitReply({CMD_WRITE_BLOCK, b}, [n, b] { sendWriteProgramBlock(n, b); },
                          [b] { return currentRecord().blockWritten[b] != 0; }, {120, 2000, tries});
    };

    clearFlags(currentRecord().blockWritten);
    const int tries = batch == Batch::Single ? 3 : 4;
    for (int b = 0; b < lastBlock; ++b) {
        if (!writeBlock(b, tries))
            return false;
        // After block 10 the value is 30.
        progress.setValue(3 * b);
    }
    // The processor stores the program when the last block arrives and may not answer it: one
    // unanswered try counts the block as written.
    if (!writeBlock(lastBlock, 1))
        currentRecord().markBlockWritten(hexByte(n) + hexByte(lastBlock));
    progress.setValue(3 * lastBlock);

    if (batch == Batch::Single)
        progress.pace({{100, 80}, {100, 85}, {100, -1}, {100, 92}, {100, 95}});
    else
        progress.pace({{100, 80}, {100, 83}, {100, -1}, {100, 85}, {100, 90}});

    // The name read's outcome does not change the result: the write still returns true.
    readProgramName(n, 100, [&progress](int) { progress.setValue(95); });
    if (batch == Batch::Collection)
        waitMs(80);
    return true;
}

bool ProgramTransfer::waitForAck(const AwaitedReply &reply, quint8 DeviceRecord::*flag,
                                 const std::function<void()> &send, const ReplyWait::Timing &timing,
                                 const std::function<void(int)> &afterTry)
{
    // A pointer to member lets one wait serve any of the record's acknowledgement flags, such as
    // nameAck.
    currentRecord().*flag = 0;
    return awaitReply(reply, send, [flag] { return currentRecord().*flag != 0; }, timing, afterTry);
}

bool ProgramTransfer::readProgramName(int n, int preWaitMs, const std::function<void(int)> &afterTry)
{
    // Three tries of 2000 ms, each after the caller's pause.
    return waitForAck({CMD_READ_PROGRAM_NAME, n}, &DeviceRecord::nameAck, [n] { sendReadProgramName(n); },
                      {preWaitMs, 2000, 3}, afterTry);
}
