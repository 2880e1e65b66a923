/*
 * Builds the request frames for the current processor and sends them. Builders that send values
 * taken from the record first check connectedWithOwnValues. Every builder writes a LEN literal and
 * the payload bytes as hex text into the shared appState->payloadText, then passes it through send
 * or sendWhole. Those drop the frame while a serial search probes ports; otherwise they hand it to
 * comCtrl, addressed by appState->modelCode and deviceId. Because the payload text is shared, a
 * builder must finish filling it before another one starts. The find loop and disconnect-all
 * address frames themselves and go straight to the controller.
 */
#include "Commands.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "HexText.h"
#include "LinkLog.h"
#include "Models.h"
#include "WaitMs.h"
#include "Wipe.h"

#include <QList>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QThread>

namespace {

// Reads and recalls accept programs 1..lastProgram, while saves and deletes accept only
// 1..lastUserProgram. Block reads and writes also accept program 0, the program byte that
// sendReadLiveBlock sends.
constexpr int lastProgram = 40;
constexpr int lastUserProgram = 30;

// The current record is connected, and what it holds may be sent: values not read over the open
// link are defaults or could be another processor's, values a command has just replaced on the
// processor are no longer its own, and a frame carries more of them than the one edited (a gain
// frame carries the mute). A command that replaces the live settings passes itself as
// ownChange: its retries still go out.
bool connectedWithOwnValues(quint8 ownChange = 0)
{
    // This is false with no current record, with a record that is not connected, or while
    // holdsProcessorValues refuses. A live-settings change not yet read back blocks every builder
    // except the one whose own command made it.
    const DeviceRecord *record = appState->curDevice;
    return record && record->connected && record->holdsProcessorValues(ownChange);
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool isChannelCode(int code)
{
    // These are four input codes and eight output codes, twelve in all; the output codes match the
    // 0x10 + output form that sendCrossover, sendPhase and sendRouting build.
    return inRange(code, 0x00, 0x03) || inRange(code, 0x10, 0x17);
}

bool isHexOfLength(const QString &text, int digits)
{
    static const QRegularExpression hexOnly(QStringLiteral("^[0-9a-fA-F]*$"));
    // The test counts characters, so digits is twice the byte count: 16 digits are 8 bytes.
    return text.size() == digits && hexOnly.match(text).hasMatch();
}

// The payload text starts with its LEN literal; bytes follow as lower-case digit pairs.
QString &beginPayload(const char *lenLiteral)
{
    // This overwrites whatever an earlier builder left, and the returned reference is only good
    // until the next builder starts.
    appState->payloadText = QLatin1String(lenLiteral);
    return appState->payloadText;
}

void appendByte(int value)
{
    appState->payloadText += hexByte(value);
}

void appendWord(int value)
{
    // Bytes go little-endian, low byte first, so 300 (0x012C) is written as 2c then 01.
    appendByte(value & 0xFF);
    appendByte((value >> 8) & 0xFF);
}

// The builders' frames for the current record pass here: none may reach the ports a search
// probes. The search's own finds and the disconnects to every record at exit go straight to the
// controller.
bool heldOffProbedPorts(quint8 command)
{
    if (!linkProbingPorts())
        return false;
    qCDebug(lcLink) << "ports are being probed: command" << Qt::hex << int(command) << "not sent";
    return true;
}

// The commands that replace the processor's live settings as a whole.
bool changesLiveSettings(quint8 command)
{
    return command == CMD_RECALL_PROGRAM || command == CMD_RESET_PROGRAMS || command == CMD_COPY_CHANNEL
           || command == CMD_LINK;
}

void send(quint8 command)
{
    if (heldOffProbedPorts(command))
        return;
    comCtrl->sendFrame(appState->modelCode, appState->deviceId, command, appState->payloadText);
    // Once such a command is out, what the record holds is in doubt until it is read back, even
    // should no acknowledgement come: the processor may have carried it out.
    if (changesLiveSettings(command) && appState->curDevice)
        appState->curDevice->liveSettingsChangedBy(command);
}

// The two long frames go as one buffer; their bytes are written blank separated.
void sendWhole(quint8 command, const char *lenLiteral, const QList<int> &head, const quint8 *data, int count)
{
    if (heldOffProbedPorts(command))
        return;
    // The LEN literal counts the head bytes plus the data bytes: a logo line is 1 + 48 = 49 =
    // 0x31.
    QString &text = beginPayload(lenLiteral);
    for (int value : head)
        text += QStringLiteral("  %1").arg(hexByte(value));
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("  %1").arg(hexByte(data[i]));
    comCtrl->sendFrameWhole(appState->modelCode, appState->deviceId, command, text);
}

void sendProgramCommand(quint8 command, int program, int low, int high)
{
    // An out-of-range program returns before beginPayload, so the payload text keeps what it held.
    if (!inRange(program, low, high))
        return;
    beginPayload("01");
    appendByte(program);
    send(command);
}

} // namespace

void sendFindDevices()
{
    // The dialog is frameless, window-modal and has no cancel button; setMinimumDuration(0) shows
    // it at once for the whole search.
    QProgressDialog progress;
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.setWindowTitle(QStringLiteral("Online"));
    progress.setLabelText(QStringLiteral("Read parameters..."));
    progress.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    progress.setMinimumDuration(0);
    progress.setRange(0, 100);
    progress.setValue(0);
    progress.show();

    // It is cleared before the first find so that only replies to this search can set it again.
    comCtrl->deviceFound = 0;
    int sent = 0;
    // Each model code is asked at ids 1..32, one find per address, each after a 100 ms waitMs.
    for (quint8 model : modelCodes) {
        for (int id = 1; id <= 32; ++id) {
            waitMs(100);
            // The frame goes straight to the controller and past heldOffProbedPorts, addressed by
            // the loop variables rather than by appState.
            comCtrl->sendFrame(model, quint8(id), CMD_FIND, QStringLiteral("00"));
            progress.setValue(sent++);
        }
    }
    progress.close();
}

void sendConnect()
{
    beginPayload("00");
    send(CMD_CONNECT);
}

void sendConnectUnwaited()
{
    // The awaited entry is opened before the frame goes out, so a reply that comes back at once is
    // already expected and not dropped.
    comCtrl->awaitedReplies().open(CMD_CONNECT, QDeadlineTimer(connectAnswerMs));
    sendConnect();
}

void sendDisconnect()
{
    beginPayload("00");
    send(CMD_DISCONNECT);
}

void sendDisconnectAll()
{
    // Each record is addressed by its own model code and id, not by the selection. msleep blocks
    // this thread for 50 ms between frames without running the event loop.
    for (int i = 0; i < deviceList.size(); ++i) {
        const DeviceRecord *record = deviceList.at(i);
        beginPayload("00");
        comCtrl->sendFrame(record->modelCode, record->deviceId, CMD_DISCONNECT, appState->payloadText);
        QThread::msleep(50);
    }
}

void sendReadLevels()
{
    beginPayload("00");
    send(CMD_READ_LEVELS);
}

// None of these takes bytes from the record, so none checks connectedWithOwnValues.
void sendReadProgramName(int program) { sendProgramCommand(CMD_READ_PROGRAM_NAME, program, 1, lastProgram); }
void sendDeleteProgram(int program) { sendProgramCommand(CMD_DELETE_PROGRAM, program, 1, lastUserProgram); }
void sendRecallProgram(int program) { sendProgramCommand(CMD_RECALL_PROGRAM, program, 1, lastProgram); }

void sendResetPrograms()
{
    beginPayload("00");
    send(CMD_RESET_PROGRAMS);
}

void sendSaveProgram(int program, const QString &nameHex)
{
    // nameHex must be 40 hex digits, which is 20 name bytes; with the program byte that makes 21 =
    // 0x15, the LEN below.
    if (!connectedWithOwnValues() || !inRange(program, 1, lastUserProgram) || !isHexOfLength(nameHex, 40))
        return;
    beginPayload("15");
    appendByte(program);
    appState->payloadText += nameHex;
    send(CMD_SAVE_PROGRAM);
}

void sendReadProgramBlock(int program, int block)
{
    if (!inRange(program, 0, lastProgram) || !inRange(block, 0, ProgramImage::blockCount - 1))
        return;
    beginPayload("02");
    appendByte(program);
    appendByte(block);
    send(CMD_READ_BLOCK);
}

void sendReadLiveBlock(int block)
{
    if (!inRange(block, 0, ProgramImage::blockCount - 1))
        return;
    // The program byte is fixed at 00 inside the LEN literal, so only the block byte is appended.
    beginPayload("02 00");
    appendByte(block);
    send(CMD_READ_BLOCK);
}

void sendWriteProgramBlock(int program, int block)
{
    if (!inRange(program, 0, lastProgram) || !inRange(block, 0, ProgramImage::blockCount - 1))
        return;
    // This sends the program byte, the block byte, then blockSize bytes of the current record's
    // transferImage.
    sendWhole(CMD_WRITE_BLOCK, "42", {program, block},
              appState->curDevice->transferImage.block(block), ProgramImage::blockSize);
}

void sendLogoLine(int line)
{
    if (!inRange(line, 0, 10))
        return;
    sendWhole(CMD_LOGO_LINE, "31", {line}, appState->logoSendBuffer + 48 * line, 48);
}

void sendDeviceLock(int lockCode, const QString &passwordHex)
{
    // The password must be 16 hex digits, 8 bytes; adding the lock byte gives 9, the LEN 09.
    if (!(lockCode == 0 || inRange(lockCode, 0x81, 0x84)) || !isHexOfLength(passwordHex, 16))
        return;
    beginPayload("09");
    appendByte(lockCode);
    appState->payloadText += passwordHex;
    send(CMD_DEVICE_LOCK);
    // After sending, the payload text still holds the password digits, so it is handed to wipe.
    wipe(appState->payloadText);
}

void sendProjectLock(int mode, const QString &passwordHex, int restartCount)
{
    // LEN 0x0b = 11: the mode byte, 8 password bytes and the two-byte restart count.
    if (!inRange(mode, 0, 1) || !isHexOfLength(passwordHex, 16) || !inRange(restartCount, 0, 32767))
        return;
    beginPayload("0b");
    appendByte(mode);
    appState->payloadText += passwordHex;
    appendWord(restartCount);
    send(CMD_PROJECT_LOCK);
    wipe(appState->payloadText);
}

void sendCopyChannel(int sourceCode, int targetCode)
{
    // Passing CMD_COPY_CHANNEL as ownChange lets a copy still awaiting read-back be sent again.
    // Source and target may be equal.
    if (!connectedWithOwnValues(CMD_COPY_CHANNEL) || !isChannelCode(sourceCode) || !isChannelCode(targetCode))
        return;
    beginPayload("02");
    appendByte(sourceCode);
    appendByte(targetCode);
    send(CMD_COPY_CHANNEL);
}

void sendLinkMasks(const QString &masksHex)
{
    // The 24 hex digits are 12 mask bytes, hence LEN 0x0C; a repeated link still goes out, as with
    // the copy.
    if (!connectedWithOwnValues(CMD_LINK) || !isHexOfLength(masksHex, 24))
        return;
    beginPayload("0C");
    appState->payloadText += masksHex;
    send(CMD_LINK);
}

void sendGain(int channel)
{
    // The mute goes as 1 or 0, whatever nonzero byte the record holds. LEN 4 is the channel, the
    // mute and two gain bytes.
    if (!connectedWithOwnValues() || appState->suppressGainSend || !inRange(channel, 0, 11))
        return;
    const ChannelLevel &level = appState->curDevice->levels[channel];
    beginPayload("04");
    appendByte(channelCode(channel));
    appendByte(level.mute ? 1 : 0);
    appendWord(level.gain);
    send(CMD_GAIN);
}

void sendDelay(int channel)
{
    if (!connectedWithOwnValues() || appState->suppressDelaySend || !inRange(channel, 0, 11))
        return;
    const DelaySetting &delay = appState->curDevice->delays[channel];
    // The position is split into three bytes, low first. The top byte ORs bits 16-23 with flags,
    // which unpackFrom keeps as bit 7 of that byte.
    const int position = delay.position();
    beginPayload("04");
    appendByte(channelCode(channel));
    appendByte(position & 0xFF);
    appendByte((position >> 8) & 0xFF);
    appendByte(((position >> 16) | delay.flags) & 0xFF);
    send(CMD_DELAY);
}

void sendLimiter(int channel)
{
    if (!connectedWithOwnValues() || appState->suppressLimitSend || !inRange(channel, 0, 11))
        return;
    const LimiterSetting &limiter = appState->curDevice->limiters[channel];
    beginPayload("06");
    appendByte(channelCode(channel));
    // The five limiter fields follow the channel code in this fixed order, one byte each, giving
    // LEN 6.
    for (int value : {limiter.knee, limiter.threshold, limiter.ratio, limiter.attack, limiter.release})
        appendByte(value);
    send(CMD_LIMITER);
}

void sendPeqBand(int channel, int band)
{
    if (!connectedWithOwnValues() || appState->suppressPeqSend || !inRange(channel, 0, 11) || !inRange(band, 0, 8))
        return;
    const DeviceRecord *record = appState->curDevice;
    const PeqBand &peq = record->peqBands[channel][band];
    // For a band whose type low nibble is 5, the phase shift goes in the gain word, mirroring
    // unpackFrom. The type byte goes whole, bypass bit 0x80 included.
    const int value = (peq.type & 0x0F) == 5 ? record->phaseShift[channel][band] : peq.gain;
    beginPayload("08");
    appendByte(channelCode(channel));
    appendByte(band & 0x0F);
    appendByte(peq.type);
    appendWord(peq.frequency);
    appendWord(value);
    // The width is sent as 40 minus the stored width, undoing unpackFrom: a stored 10 goes out as
    // 30. LEN 8 is channel, band, type, two frequency bytes, two value bytes and the width.
    appendByte(40 - peq.width);
    send(CMD_PEQ_BAND);
}

void sendBypass(int which)
{
    if (!connectedWithOwnValues() || !inRange(which, 0, 1))
        return;
    // which 0 takes appState->peqChannel and 1 takes geqChannel; a channel out of range sends
    // nothing.
    const int channel = which == 0 ? appState->peqChannel : appState->geqChannel;
    if (!inRange(channel, 0, 11))
        return;
    beginPayload("02");
    appendByte(channelCode(channel));
    appendByte(appState->curDevice->bypassFlags[channel]);
    send(CMD_BYPASS);
}

void sendCrossover(int channel, int side)
{
    // Only channels 4..11 have crossovers, and channel 4 is index 0 with code 0x10. side 1 picks
    // the low pass; any other value picks the high pass.
    if (!connectedWithOwnValues() || !inRange(channel, 4, 11))
        return;
    const DeviceRecord *record = appState->curDevice;
    const bool lowPass = side == 1;
    const CrossoverFilter &filter = lowPass ? record->lowPass[channel - 4] : record->highPass[channel - 4];
    beginPayload("05");
    appendByte(0x10 + channel - 4);
    appendByte(lowPass ? 1 : 0);
    appendByte(filter.type);
    appendWord(filter.frequency);
    send(CMD_CROSSOVER);
}

void sendPhase(int output)
{
    if (!connectedWithOwnValues() || !inRange(output, 0, 7))
        return;
    // This blocks for 50 ms before building, without running the event loop.
    QThread::msleep(50);
    beginPayload("02");
    appendByte(0x10 + output);
    appendByte(appState->curDevice->phaseInvert[output]);
    send(CMD_PHASE);
}

void sendRouting(int outputNumber)
{
    if (!connectedWithOwnValues() || !inRange(outputNumber, 1, 8))
        return;
    QThread::msleep(50);
    beginPayload("02");
    // outputNumber is 1-based: output 1 gets code 0x10 and routeMask[0].
    appendByte(0x10 + outputNumber - 1);
    appendByte(appState->curDevice->routeMask[outputNumber - 1]);
    send(CMD_ROUTING);
}

void sendGeqBand(int channel, int band)
{
    if (!connectedWithOwnValues() || appState->suppressGeqSend || !inRange(channel, 0, 11) || !inRange(band, 0, 30))
        return;
    // The word holds the step in bits 0-14 and the bypass in bit 15 (setGeqBand), so step 5 with
    // bypass is 0x8005, sent as 05 then 80.
    const unsigned word = appState->curDevice->geqBands[channel][band];
    beginPayload("04");
    appendByte(channelCode(channel));
    appendByte(band);
    appendWord(int(word));
    send(CMD_GEQ_BAND);
}
