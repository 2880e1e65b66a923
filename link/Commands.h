#pragma once

#include <QString>
#include <QtGlobal>

// Request command codes; replies echo them. The mute report is a reply only.
enum : quint8 {
    CMD_FIND = 0x01,
    CMD_CONNECT = 0x02,
    CMD_DISCONNECT = 0x03,
    CMD_DEVICE_LOCK = 0x10,
    CMD_PROJECT_LOCK = 0x12,
    CMD_LOGO_LINE = 0x13,
    CMD_PEQ_BAND = 0x20,
    CMD_GEQ_BAND = 0x21,
    CMD_BYPASS = 0x22,
    CMD_CROSSOVER = 0x23,
    CMD_LIMITER = 0x30,
    CMD_GAIN = 0x50,
    CMD_DELAY = 0x51,
    CMD_PHASE = 0x52,
    CMD_ROUTING = 0x53,
    CMD_LINK = 0x54,
    CMD_COPY_CHANNEL = 0x55,
    CMD_READ_LEVELS = 0x56,
    CMD_MUTE_REPORT = 0x57,
    CMD_WRITE_BLOCK = 0x60,
    CMD_READ_BLOCK = 0x61,
    CMD_RECALL_PROGRAM = 0x62,
    CMD_SAVE_PROGRAM = 0x63,
    CMD_READ_PROGRAM_NAME = 0x64,
    CMD_RESET_PROGRAMS = 0x65,
    CMD_DELETE_PROGRAM = 0x66,
};

// Request builders. Each checks its guard and its arguments, fills AppState::payloadText and sends
// to the selected device (AppState::modelCode, AppState::deviceId). None waits for a reply: the
// operation that needs one polls the record's reply flag. A failed check sends nothing.
// A recall, Reset, a channel copy and link masks replace the processor's live settings as a whole:
// once one is sent, the current record's values are not the processor's until read back
// (DeviceRecord::holdsProcessorValues), and no builder sends a byte taken from them.

void sendFindDevices();
void sendConnect();
// The longest a processor takes to answer a connect.
constexpr int connectAnswerMs = 1100;
// A connect nobody waits for, whose answer the connect reply's handling applies: it is taken when
// it comes within connectAnswerMs.
void sendConnectUnwaited();
void sendDisconnect();
void sendDisconnectAll();
void sendReadLevels();
void sendReadProgramName(int program);
void sendDeleteProgram(int program);
void sendResetPrograms();
void sendRecallProgram(int program);
void sendSaveProgram(int program, const QString &nameHex);
void sendReadProgramBlock(int program, int block);
void sendReadLiveBlock(int block);
void sendWriteProgramBlock(int program, int block);
void sendLogoLine(int line);
void sendDeviceLock(int lockCode, const QString &passwordHex);
void sendProjectLock(int mode, const QString &passwordHex, int restartCount);
void sendCopyChannel(int sourceCode, int targetCode);
void sendLinkMasks(const QString &masksHex);
void sendGain(int channel);
void sendDelay(int channel);
void sendLimiter(int channel);
void sendPeqBand(int channel, int band);
void sendBypass(int which);
void sendCrossover(int channel, int side);
void sendPhase(int output);
void sendRouting(int outputNumber);
void sendGeqBand(int channel, int band);
