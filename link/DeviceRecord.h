#pragma once

#include "ProgramImage.h"

#include <QString>
#include <QtGlobal>

struct ChannelLevel
{
    quint8 mute = 0;   // 1 muted
    int gain = 0;      // step 0..520, dB = step / 10 - 40
};

struct PeqBand
{
    quint8 type = 0;   // bits 0..3 filter type 0..5, bit 7 band bypass
    int frequency = 0; // index 0..398 into the frequency table
    int gain = 0;      // step 0..450, dB = (step - 300) / 10; 300 for a phase shifter
    quint8 width = 0;  // index 0..40 into the width tables
};

struct DelaySetting
{
    quint8 flags = 0;     // 0x80 while the delay switch is on
    quint8 positionLow = 0;
    int positionHigh = 0; // position >> 8

    int position() const { return positionHigh << 8 | positionLow; }
    void setPosition(int position)
    {
        positionLow = quint8(position & 0xFF);
        positionHigh = position >> 8;
    }
};

struct LimiterSetting
{
    quint8 knee = 0;      // 0..6
    quint8 threshold = 0; // step 0..80, dBu = step * 0.5 - 20
    quint8 ratio = 0;     // index 0..9
    quint8 attack = 0;    // 1..100 ms
    quint8 release = 0;   // 1..20, x 50 ms
};

struct CrossoverFilter
{
    quint8 type = 0;   // slope index 0..12
    int frequency = 0; // index 35..398
};

struct ProgramEntry
{
    quint8 number = 0;
    quint8 exists = 0;
    char name[20] = {};
};

// Everything the application knows about one processor. The parameter values live only here:
// the editors read and write these fields directly and send changes as parameter commands.
struct DeviceRecord
{
    static constexpr int channelCount = 12;
    static constexpr int outputCount = 8;
    static constexpr int peqBandCount = 9;
    static constexpr int geqBandCount = 31;
    static constexpr int programCount = 45;
    static constexpr int programSlotCount = 31;

    DeviceRecord();

    quint8 modelCode = 0x48;
    quint8 deviceId = 0;
    QString dataSource;

    // Where every read of a program from the processor lands, block by block: the live settings
    // (the connect's load, Load Data, the read-backs) and the stored programs read for a file.
    ProgramImage liveImage;
    ProgramImage programSlots[programSlotCount];
    ProgramImage transferImage;

    quint8 blockRead[ProgramImage::blockCount] = {};
    quint8 blockWritten[ProgramImage::blockCount] = {};
    quint8 writeAck = 0;
    quint8 readyAck = 0;
    quint8 copyAck = 0;
    quint8 connectAck = 0;
    quint8 nameAck = 0;
    quint8 readAck = 0;

    ProgramEntry programTable[programCount];
    char curProgramName[20] = {};

    ChannelLevel levels[channelCount];
    PeqBand peqBands[channelCount][peqBandCount];
    int phaseShift[channelCount][peqBandCount] = {};
    unsigned geqBands[channelCount][geqBandCount] = {};
    DelaySetting delays[channelCount];
    LimiterSetting limiters[channelCount];

    quint8 connected = 0;
    quint8 lockState = 0;
    // Lock states 2 and 4 keep every editor closed; the overview and the settings view still open.
    bool editorsLocked() const { return lockState == 2 || lockState == 4; }
    quint8 projectLocked = 0;
    quint8 lockResult = 0;
    int restartCount = 0;
    quint8 currentProgram = 0;
    int programListLoaded = 0;
    // The record stops being connected. Its program list belongs to the connection it was read
    // in (another processor may answer at this address over the next one), so the next connect
    // reads it again.
    void dropConnection()
    {
        connected = 0;
        programListLoaded = 0;
    }
    // The link (AppState::linkNumber) the live settings were last read over; noLink until they
    // are first read, while the record holds its defaults.
    static constexpr int noLink = -1;
    int liveSettingsLink = noLink;
    // The command (a recall, Reset, a channel copy, link masks) that changed the processor's live
    // settings as a whole after they were last read; 0 when none did. Only a read-back clears it.
    quint8 changeNotReadBack = 0;
    // The values held are the processor's only while they were read over the link still open
    // (AppState::linkNumber) and nothing has changed them on the processor since: defaults never
    // read, values read over a link since closed (another processor may answer at this address
    // now) and values a command has just replaced on the processor may not be shown as online or
    // sent until they are read. A command asking before it is sent again sets its own change
    // aside (ownChange), so its retries still go out.
    bool holdsProcessorValues(quint8 ownChange = 0) const;
    // `command`, just sent, changes the processor's live settings as a whole: the values held
    // are in doubt from now on, whether or not it is acknowledged, until they are read back.
    void liveSettingsChangedBy(quint8 command) { changeNotReadBack = command; }

    quint8 bypassFlags[channelCount] = {};
    quint8 linkMask[channelCount] = {};
    quint8 routeMask[outputCount] = {};
    quint8 phaseInvert[outputCount] = {};
    CrossoverFilter highPass[outputCount];
    CrossoverFilter lowPass[outputCount];
    quint8 routeMatrix[4][outputCount] = {};

    void setProgramName(const QString &name);
    QString programName() const;
    QString programNameAt(int entry) const;

    void setGeqBand(int channel, int band, int step, bool bypass);
    void setPeqType(int channel, int band, int type);
    void setPeqBypass(int channel, int band, bool bypass);
    bool outputsLinked() const;
    bool inputsLinked() const;
    void rebuildRouteMatrix();

    // Program images
    void unpackImage();
    void unpackDefaults();
    void liveToSlot0() { programSlots[0] = liveImage; }
    // The live image, read whole over `link`, becomes program slot 0 and the record's values.
    void takeLiveImage(int link)
    {
        liveToSlot0();
        unpackImage();
        liveSettingsLink = link;
        changeNotReadBack = 0;
    }
    void liveToSlot(int k) { programSlots[k] = liveImage; }
    void slotToTransfer(int k) { transferImage = programSlots[k]; }
    bool allBlocksRead() const;
    int firstMissingBlock() const; // -1 when every block arrived

    // Reply parsers; each takes the hex text its controller signal carries.
    void parseBlockReply(const QString &text);
    void markBlockWritten(const QString &text);
    // The processor's own report of its mutes is its state from the moment it arrives. It goes
    // into the record's values and, unless a stored program is being read through it, into the
    // live image: a read of the live settings that took its mutes before the report keeps the
    // report when it completes.
    void parseMuteReply(const QString &text);
    void parseProgramNameReply(const QString &text);

private:
    void unpackFrom(const ProgramImage &image);

    // The program (0: the live settings) whose block holding the mutes the live image holds.
    quint8 mutesBlockProgram = 0;
};

// Channel helpers shared by the builders and the views.
inline quint8 channelCode(int channel) { return quint8(channel < 4 ? channel : 0x10 + channel - 4); }
