/*
 * Simulates one processor: a live ProgramImage edited by parameter commands, a store of numbered
 * programs, a logo buffer, level meters and two locks. answer() handles connection, lock, logo,
 * meter and parameter commands and passes everything else to answerProgramCommand(), which moves
 * images between the live settings and the store. Offsets come from ImageLayout, so each edit is a
 * write at a fixed place in the image. A std::nullopt answer means no reply is produced; this is
 * the answer to any command this code does not handle.
 */
#include "SimProcessor.h"

#include "Commands.h"
#include "RequestFormat.h"

#include <cstring>

using namespace ImageLayout;
using RequestFormat::channelIndex;
using RequestFormat::outputIndex;
using RequestFormat::word;

namespace {

// Raw pointer to a byte offset, used for the multi-byte copies below.
quint8 *at(ProgramImage &image, int offset)
{
    return image.bytes.data() + offset;
}

// memmove keeps the copy correct when the source and target ranges overlap, including copying a
// channel onto itself.
void copyBytes(ProgramImage &image, int from, int to, int count)
{
    std::memmove(at(image, to), at(image, from), count);
}

} // namespace

// User programs start empty with blank names. Every higher number holds a preset that is stored as
// existing.
SimProcessor::SimProcessor(quint8 model, quint8 id)
    : m_model(model), m_id(id), m_live(defaultProgramImage()), m_logo(logoSize, '\0')
{
    for (int n = 1; n <= RequestFormat::programCount; ++n) {
        if (n <= RequestFormat::userProgramCount)
            clearProgram(n);
        else
            storeProgram(n, presetImage(n), programName(presetImage(n)));
    }
}

// Preset numbers count from 30, so program 32 is named "PRESET 02", and each channel's gain word
// becomes 300 + 10 * 2 = 320. The byte at level(c), which muteReport() and toggleMute() read as
// the mute flag, is cleared.
ProgramImage SimProcessor::presetImage(int n)
{
    // Each preset differs from the default in its name and gains, so a recall is visible.
    ProgramImage image = defaultProgramImage();
    const QByteArray name = padded(QStringLiteral("PRESET %1").arg(n - 30, 2, 10, QLatin1Char('0')).toLatin1(),
                                   nameLength);
    std::memcpy(at(image, ImageLayout::name), name.constData(), nameLength);
    for (int c = 0; c < RequestFormat::channelCount; ++c) {
        image.bytes[level(c)] = 0;
        image.setField15(level(c) + 1, 300 + 10 * (n - 30));
    }
    return image;
}

// Cuts to size, then pads with spaces, for example "AB" at size 4 gives "AB  ".
QByteArray SimProcessor::padded(const QByteArray &text, int size)
{
    return text.left(size).leftJustified(size, ' ');
}

// Returns the raw name bytes, padding included.
QByteArray SimProcessor::programName(const ProgramImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.bytes.data() + name), nameLength);
}

// The given name replaces whatever name the image carried, and the program is marked as existing.
void SimProcessor::storeProgram(int n, const ProgramImage &image, const QByteArray &newName)
{
    StoredProgram &stored = m_programs.at(n - 1);
    stored.image = image;
    std::memcpy(at(stored.image, name), padded(newName, nameLength).constData(), nameLength);
    stored.exists = true;
}

// A cleared program still reads back a default image and a name of spaces, but with the exists
// flag off.
void SimProcessor::clearProgram(int n)
{
    StoredProgram &stored = m_programs.at(n - 1);
    stored.image = defaultProgramImage();
    std::memset(at(stored.image, name), ' ', nameLength);
    stored.exists = false;
}

// Stored padded, so it compares equal to the full-size password field that deviceLock() cuts from
// a request.
void SimProcessor::setDeviceLock(int state, const QByteArray &password)
{
    m_lockState = state;
    m_devicePassword = padded(password, RequestFormat::passwordSize);
}

void SimProcessor::setProjectLock(bool locked, const QByteArray &password, int restartCount)
{
    m_projectLocked = locked;
    m_projectPassword = padded(password, RequestFormat::passwordSize);
    // Masked to 15 bits, matching the low byte and the seven high bits sent in the connect reply.
    m_restartCount = restartCount & 0x7FFF;
}

// One byte per channel, taken from each channel's level byte.
SimReply SimProcessor::muteReport() const
{
    QByteArray mutes;
    for (int c = 0; c < RequestFormat::channelCount; ++c)
        mutes += char(m_live.bytes[level(c)]);
    return {CMD_MUTE_REPORT, mutes};
}

void SimProcessor::toggleMute(int channel)
{
    quint8 &mute = m_live.bytes[size_t(level(channel))];
    // Any non-zero value becomes 0 and 0 becomes 1.
    mute = mute ? 0 : 1;
}

std::optional<SimReply> SimProcessor::answer(quint8 command, const QByteArray &payload)
{
    switch (command) {
    case CMD_FIND:
        return SimReply{CMD_FIND, {}};
    case CMD_CONNECT: {
        m_connected = true;
        // The reply is 1, the lock state, the project-lock flag, the restart count (low byte, then
        // 7 high bits), the current program and a trailing 0. A restart count of 0x1234 goes out
        // as 0x34 and 0x12.
        QByteArray state(7, '\0');
        state[0] = 1;
        state[1] = char(m_lockState);
        state[2] = char(m_projectLocked ? 1 : 0);
        state[3] = char(m_restartCount & 0xFF);
        state[4] = char((m_restartCount >> 8) & 0x7F);
        state[5] = char(m_currentProgram);
        return SimReply{CMD_CONNECT, state};
    }
    case CMD_DISCONNECT:
        m_connected = false;
        return SimReply{CMD_DISCONNECT, {}};
    case CMD_DEVICE_LOCK:
        return deviceLock(payload);
    case CMD_PROJECT_LOCK:
        return projectLock(payload);
    case CMD_LOGO_LINE: {
        // payload[0] picks the row, and the next logoLineSize bytes replace that row of the logo
        // buffer. m_logoLines counts the lines received.
        const int line = quint8(payload.at(0));
        m_logo.replace(line * RequestFormat::logoLineSize, RequestFormat::logoLineSize,
                       payload.mid(1, RequestFormat::logoLineSize));
        ++m_logoLines;
        return SimReply{CMD_LOGO_LINE, {}};
    }
    case CMD_READ_LEVELS:
        return SimReply{CMD_READ_LEVELS, QByteArray(reinterpret_cast<const char *>(m_levels.data()), levelCount)};
    case CMD_PEQ_BAND:
    case CMD_GEQ_BAND:
    case CMD_BYPASS:
    case CMD_CROSSOVER:
    case CMD_LIMITER:
    case CMD_GAIN:
    case CMD_DELAY:
    case CMD_PHASE:
    case CMD_ROUTING:
    case CMD_LINK:
    case CMD_COPY_CHANNEL:
        // Each parameter command edits only the live image and is acknowledged with an empty
        // payload.
        applyParameter(command, payload);
        return SimReply{command, {}};
    default:
        return answerProgramCommand(command, payload);
    }
}

std::optional<SimReply> SimProcessor::answerProgramCommand(quint8 command, const QByteArray &payload)
{
    // The program number is payload[0], or 0 when the payload is empty. A block read of program 0
    // reads the live image.
    const int n = payload.isEmpty() ? 0 : quint8(payload.at(0));
    switch (command) {
    case CMD_READ_BLOCK: {
        const int b = quint8(payload.at(1));
        const ProgramImage &image = n == 0 ? m_live : program(n).image;
        // The reply echoes the program and block bytes in front of the block data.
        QByteArray reply = payload.left(2);
        reply.append(reinterpret_cast<const char *>(image.block(b)), ProgramImage::blockSize);
        return SimReply{CMD_READ_BLOCK, reply};
    }
    case CMD_WRITE_BLOCK: {
        const int b = quint8(payload.at(1));
        StoredProgram &stored = m_programs.at(n - 1);
        std::memcpy(stored.image.block(b), payload.constData() + 2, ProgramImage::blockSize);
        // A written block marks the program as existing, so a program can be built up block by
        // block.
        stored.exists = true;
        return SimReply{CMD_WRITE_BLOCK, payload.left(2)};
    }
    case CMD_RECALL_PROGRAM:
        // Recalling a program that does not exist gives no reply, and the live settings stay as
        // they were.
        if (!program(n).exists)
            return std::nullopt;
        m_live = program(n).image;
        m_currentProgram = n;
        return SimReply{CMD_RECALL_PROGRAM, {}};
    case CMD_SAVE_PROGRAM:
        // Stores the live image under the name in payload bytes 1..nameLength, padded with spaces.
        storeProgram(n, m_live, payload.mid(1, nameLength));
        return SimReply{CMD_SAVE_PROGRAM, {}};
    case CMD_READ_PROGRAM_NAME:
        return SimReply{CMD_READ_PROGRAM_NAME,
                        QByteArray(1, char(n)) + char(program(n).exists ? 1 : 0) + programName(program(n).image)};
    case CMD_DELETE_PROGRAM:
        clearProgram(n);
        return SimReply{CMD_DELETE_PROGRAM, {}};
    // Only the user programs are cleared; the presets stay.
    case CMD_RESET_PROGRAMS:
        // The live settings go back to the default program too, as the user programs go.
        for (int user = 1; user <= RequestFormat::userProgramCount; ++user)
            clearProgram(user);
        m_live = defaultProgramImage();
        return SimReply{CMD_RESET_PROGRAMS, {}};
    default:
        return std::nullopt;
    }
}

void SimProcessor::applyParameter(quint8 command, const QByteArray &p)
{
    ProgramImage &s = m_live;
    // payload[0] is a channel code. c is its channel index, and o is its output index for fields
    // that exist only on outputs.
    const int c = channelIndex(quint8(p.at(0)));
    const int o = outputIndex(quint8(p.at(0)));
    switch (command) {
    case CMD_PEQ_BAND: {
        const int band = peqBand(c, quint8(p.at(1)));
        s.bytes[band] = quint8(p.at(2));
        // A PEQ band is a byte, two 15-bit fields at +1 and +3, and a byte at +5, filled from
        // payload offsets 2, 3, 5 and 7.
        s.setField15(band + 1, word(p, 3));
        s.setField15(band + 3, word(p, 5));
        s.bytes[band + 5] = quint8(p.at(7));
        break;
    }
    case CMD_GEQ_BAND: {
        // The whole band word is kept: the band bypass lands in bit 7 of the high byte.
        const int band = geqBand(c, quint8(p.at(1)));
        s.bytes[band] = quint8(p.at(2));
        s.bytes[band + 1] = quint8(p.at(3));
        break;
    }
    case CMD_BYPASS:
        s.bytes[bypass + c] = quint8(p.at(1));
        break;
    case CMD_CROSSOVER: {
        // A non-zero payload[1] selects the second three-byte side of the output's crossover.
        const int side = crossover(o) + (p.at(1) ? 3 : 0);
        s.bytes[side] = quint8(p.at(2));
        s.setField15(side + 1, word(p, 3));
        break;
    }
    case CMD_LIMITER:
        std::memcpy(at(s, limiter(c)), p.constData() + 1, 5);
        break;
    case CMD_GAIN:
        s.bytes[level(c)] = quint8(p.at(1));
        s.setField15(level(c) + 1, word(p, 2));
        break;
    case CMD_DELAY:
        std::memcpy(at(s, delay(c)), p.constData() + 1, 3);
        break;
    case CMD_PHASE:
        s.bytes[phase + o] = quint8(p.at(1));
        break;
    case CMD_ROUTING:
        s.bytes[routes + o] = quint8(p.at(1));
        break;
    case CMD_LINK:
        // The payload is taken whole as the link table, one byte per channel.
        std::memcpy(at(s, links), p.constData(), RequestFormat::channelCount);
        break;
    case CMD_COPY_CHANNEL:
        copyChannel(c, channelIndex(quint8(p.at(1))));
        break;
    default:
        break;
    }
}

// Everything that belongs to the channel's signal path moves; the link grouping stays.
void SimProcessor::copyChannel(int source, int target)
{
    ProgramImage &s = m_live;
    copyBytes(s, level(source), level(target), 3);
    copyBytes(s, peqBand(source, 0), peqBand(target, 0), 54);
    copyBytes(s, geqBand(source, 0), geqBand(target, 0), 62);
    copyBytes(s, bypass + source, bypass + target, 1);
    copyBytes(s, delay(source), delay(target), 3);
    copyBytes(s, limiter(source), limiter(target), 5);
    // Channels from 4 upward map to outputs 0 and up. Crossover, phase and routing move only when
    // both channels are outputs, for example copying channel 5 to 7 moves output 1's settings to
    // output 3.
    if (source >= 4 && target >= 4) {
        const int from = source - 4;
        const int to = target - 4;
        copyBytes(s, crossover(from), crossover(to), 6);
        copyBytes(s, phase + from, phase + to, 1);
        copyBytes(s, routes + from, routes + to, 1);
    }
}

SimReply SimProcessor::lockAnswer(bool accepted, quint8 command) const
{
    // The one-byte answer is 1 when accepted and 0 when refused.
    return {command, QByteArray(1, accepted ? '\x01' : '\x00')};
}

// Locking an unlocked processor sets the password; every other change needs that password.
SimReply SimProcessor::deviceLock(const QByteArray &payload)
{
    const int code = quint8(payload.at(0));
    const QByteArray password = payload.mid(1, RequestFormat::passwordSize);
    const bool accepted = m_lockState == 0 || password == m_devicePassword;
    if (accepted) {
        // Code 0 unlocks. Any other code stores code - 0x80 as the lock state with the given
        // password, for example 0x82 gives state 2.
        if (code == 0)
            m_lockState = 0;
        else
            setDeviceLock(code - 0x80, password);
    }
    return lockAnswer(accepted, CMD_DEVICE_LOCK);
}

SimReply SimProcessor::projectLock(const QByteArray &payload)
{
    // Only 1 locks; any other value unlocks. An unlock keeps the stored password but still takes
    // the restart count from the word that follows the password field.
    const bool lock = payload.at(0) == 1;
    const QByteArray password = payload.mid(1, RequestFormat::passwordSize);
    const int count = word(payload, 1 + RequestFormat::passwordSize);
    const bool accepted = !m_projectLocked || password == m_projectPassword;
    if (accepted)
        setProjectLock(lock, lock ? password : m_projectPassword, count);
    return lockAnswer(accepted, CMD_PROJECT_LOCK);
}
