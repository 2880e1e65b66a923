#pragma once

#include "AwaitedReplies.h"
#include "ReplyWait.h"

class OperationProgress;
class QProgressDialog;
struct DeviceRecord;

// How one read of the live settings is paced and shown: each block's request timing, and the
// progress value firstValue + valueStep * b it leaves for block b, set once the block arrived or
// after every try of it.
struct LiveReadPacing
{
    ReplyWait::Timing block;
    int firstValue;
    int valueStep;
    bool valueAfterEveryTry;
};

// The reads of the live settings: Load Data (also after a program recall or reset) in the settings
// view, and the read-backs after a channel link and a channel copy, over which the processor
// takes a little longer.
inline constexpr LiveReadPacing loadDataRead{{120, 3500, 3}, 0, 3, false};
inline constexpr LiveReadPacing linkReadBack{{120, 4000, 3}, 30, 2, false};
inline constexpr LiveReadPacing copyReadBack{{150, 2000, 3}, 20, 2, true};

// Moves whole programs between the processor and the current record, block by block, each block
// waited for on its own flag. A block that fails all its tries ends the transfer: nothing is
// copied onward. The current record is looked up afresh after every wait.
class ProgramTransfer
{
public:
    enum class Batch { Single, Collection }; // one program, or one of user programs 1..30 in a row

    ProgramTransfer(ReplyWait &wait, QProgressDialog &progressDialog);

    // Program n (0 = the live settings) into the live image, then program slot 0.
    bool readDeviceProgram(int n);
    // User program n into the live image, then program slot n.
    bool readProgramToSlot(int n);
    // The live settings into the live image and program slot 0, then unpacked into the record.
    bool loadLiveData(OperationProgress &progress, const LiveReadPacing &pacing);
    // The transfer image as user program n, then its name read back into the program table.
    // The caller shows the progress it passes; the transfer advances it.
    bool writeProgram(int n, Batch batch, OperationProgress &progress);

    // Clears `flag` on the current record, then sends until `reply` comes and sets it; false when
    // it never did.
    bool waitForAck(const AwaitedReply &reply, quint8 DeviceRecord::*flag, const std::function<void()> &send,
                    const ReplyWait::Timing &timing, const std::function<void(int)> &afterTry = {});

    // One program-name request and its reply wait; false when the name never came.
    bool readProgramName(int n, int preWaitMs, const std::function<void(int)> &afterTry = {});

private:
    // One block request, repeated until block b of the live image is flagged as read.
    bool readBlock(int b, const std::function<void()> &send, const ReplyWait::Timing &timing,
                   const std::function<void(int)> &afterTry = {});
    bool readBlocks(int n, Batch batch, OperationProgress &progress);
    // The shared acknowledgement wait, taking `reply` only while it lasts.
    bool awaitReply(const AwaitedReply &reply, const std::function<void()> &send, const std::function<bool()> &replied,
                    const ReplyWait::Timing &timing, const std::function<void(int)> &afterTry = {});

    ReplyWait &m_wait;
    QProgressDialog &m_progressDialog;
};

// The record the operations act on: the one currently selected.
DeviceRecord &currentRecord();
