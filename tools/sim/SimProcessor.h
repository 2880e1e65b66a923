#pragma once

#include "ProgramImage.h"
#include "RequestFormat.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The answer a processor gives to one request: the reply's command and payload.
struct SimReply
{
    quint8 command = 0;
    QByteArray payload;
};

// One simulated processor, addressed on its link by (model code, device id). It holds what the
// real unit keeps: the live settings (program 0), 40 stored programs, both locks with their
// passwords, the program in use, the level meters and the boot logo, and it answers requests.
// A plain value: the bus that owns it serialises access.
class SimProcessor
{
public:
    struct StoredProgram
    {
        ProgramImage image;
        bool exists = false;
    };

    static constexpr int levelCount = 12;
    static constexpr int logoSize = RequestFormat::logoLineCount * RequestFormat::logoLineSize;

    // Presets 31..40 exist; user programs 1..30 are empty until saved or written.
    SimProcessor(quint8 model = 0x48, quint8 id = 1);

    quint8 model() const { return m_model; }
    quint8 id() const { return m_id; }

    // The reply to a well-formed request, or nothing when the processor keeps silent
    // (a recall of a program that does not exist).
    std::optional<SimReply> answer(quint8 command, const QByteArray &payload);

    // The unsolicited report of the twelve mute bytes of the live settings.
    SimReply muteReport() const;
    // A mute key on the unit: channel 0..11 (IN-A first) muted if it was open, opened if muted.
    void toggleMute(int channel);

    const ProgramImage &liveImage() const { return m_live; }
    ProgramImage &liveImage() { return m_live; }

    // n = 1..40.
    const StoredProgram &program(int n) const { return m_programs.at(n - 1); }
    // Stores `image` as program n, named `name` (Latin-1, cut or blank-padded to 20 bytes).
    void storeProgram(int n, const ProgramImage &image, const QByteArray &name);
    void clearProgram(int n);
    static QByteArray programName(const ProgramImage &image);

    int lockState() const { return m_lockState; }
    // state 0..4; the password is padded with blanks to 8 bytes as the lock dialogs send it.
    void setDeviceLock(int state, const QByteArray &password);
    bool projectLocked() const { return m_projectLocked; }
    int restartCount() const { return m_restartCount; }
    void setProjectLock(bool locked, const QByteArray &password, int restartCount);

    bool connected() const { return m_connected; }
    int currentProgram() const { return m_currentProgram; }
    void setCurrentProgram(int n) { m_currentProgram = n; }

    // Meter levels 0..60 per channel, IN-A first.
    const std::array<quint8, levelCount> &levels() const { return m_levels; }
    void setLevels(const std::array<quint8, levelCount> &levels) { m_levels = levels; }

    QByteArray logo() const { return m_logo; }
    int logoLinesReceived() const { return m_logoLines; }

    static ProgramImage presetImage(int n);

private:
    std::optional<SimReply> answerProgramCommand(quint8 command, const QByteArray &payload);
    void applyParameter(quint8 command, const QByteArray &payload);
    void copyChannel(int source, int target);
    static QByteArray padded(const QByteArray &text, int size);
    SimReply lockAnswer(bool accepted, quint8 command) const;
    SimReply deviceLock(const QByteArray &payload);
    SimReply projectLock(const QByteArray &payload);

    quint8 m_model;
    quint8 m_id;
    bool m_connected = false;
    ProgramImage m_live;
    std::array<StoredProgram, 40> m_programs;
    int m_currentProgram = 0;
    int m_lockState = 0;
    QByteArray m_devicePassword;
    bool m_projectLocked = false;
    QByteArray m_projectPassword;
    int m_restartCount = 0;
    std::array<quint8, levelCount> m_levels{};
    QByteArray m_logo;
    int m_logoLines = 0;
};
