/*
 * Checks request frames against the processor's request format and renders them for logs.
 * problem() tests framing, checksum, address and the length each command fixes through
 * payloadLength(). Only then does it hand the payload to payloadProblem(), whose RangeCheck keeps
 * the first out-of-range value it meets. Because the length already matched, every byte index
 * payloadProblem() reads lies inside the payload. channelIndex() and outputIndex() map wire codes
 * to indices, and word() reads little-endian 16-bit values.
 */
#include "RequestFormat.h"

#include "Commands.h"
#include "Frame.h"

namespace RequestFormat {

namespace {

// At least two lowercase hex digits with a 0x prefix: 5 gives 0x05, 171 gives 0xab.
QString hex(int value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

// Collects the first value found out of its range.
class RangeCheck
{
public:
    // Holds a reference, so the payload must outlive the check.
    explicit RangeCheck(const QByteArray &payload) : m_payload(payload) {}

    int byte(int at) const { return quint8(m_payload.at(at)); }

    // Each test records only while no problem is set, so later tests still run but the first
    // failure stays; bounds are inclusive.
    void within(const char *what, int value, int low, int high)
    {
        if (m_problem.isEmpty() && (value < low || value > high))
            m_problem = QStringLiteral("%1 %2 is outside %3..%4").arg(QLatin1String(what)).arg(value).arg(low).arg(high);
    }
    void channelAt(int at)
    {
        if (m_problem.isEmpty() && channelIndex(byte(at)) < 0)
            m_problem = QStringLiteral("%1 is no channel code").arg(hex(byte(at)));
    }
    void outputAt(int at)
    {
        if (m_problem.isEmpty() && outputIndex(byte(at)) < 0)
            m_problem = QStringLiteral("%1 is no output code").arg(hex(byte(at)));
    }
    void require(bool condition, const QString &problem)
    {
        if (m_problem.isEmpty() && !condition)
            m_problem = problem;
    }
    QString result() const { return m_problem; }

private:
    const QByteArray &m_payload;
    QString m_problem;
};

// Reads fixed offsets without bounds checks of its own and relies on problem() having matched the
// payload length to the command first; commands without value rules pass.
QString payloadProblem(quint8 command, const QByteArray &p)
{
    RangeCheck check(p);
    switch (command) {
    case CMD_DEVICE_LOCK:
        check.require(check.byte(0) == 0 || (check.byte(0) >= 0x81 && check.byte(0) <= 0x84),
                      QStringLiteral("lock code %1 is none of 0, 0x81..0x84").arg(hex(check.byte(0))));
        break;
    case CMD_PROJECT_LOCK:
        check.within("project lock mode", check.byte(0), 0, 1);
        check.within("restart count", word(p, 9), 0, 0x7FFF);
        break;
    case CMD_LOGO_LINE:
        check.within("logo line", check.byte(0), 0, logoLineCount - 1);
        break;
    case CMD_PEQ_BAND: {
        check.channelAt(0);
        check.within("PEQ band", check.byte(1), 0, 8);
        const int type = check.byte(2);
        // Bit 7 of the type byte is left free, bits 4..6 must be clear and the low nibble selects
        // the filter type, so 0x85 passes as type 5.
        check.require((type & 0x70) == 0, QStringLiteral("PEQ type byte %1 has bits 4..6 set").arg(hex(type)));
        check.within("PEQ type", type & 0x0F, 0, 5);
        check.within("PEQ frequency index", word(p, 3), 0, 398);
        // Type 5 stores a phase-shifter value in the gain word, with its own range.
        if ((type & 0x0F) == 5)
            check.within("phase-shifter value", word(p, 5), 0, 178);
        else
            check.within("PEQ gain step", word(p, 5), 0, 450);
        check.within("PEQ inverted width", check.byte(7), 0, 40);
        break;
    }
    case CMD_GEQ_BAND:
        check.channelAt(0);
        check.within("GEQ band", check.byte(1), 0, 30);
        // The top bit of the gain word is masked off before the range test.
        check.within("GEQ gain step", word(p, 2) & 0x7FFF, 0, 450);
        break;
    case CMD_BYPASS:
        check.channelAt(0);
        break;
    case CMD_CROSSOVER:
        check.outputAt(0);
        check.within("crossover side", check.byte(1), 0, 1);
        check.within("crossover type", check.byte(2), 0, 12);
        check.within("crossover frequency index", word(p, 3), 0, 398);
        break;
    case CMD_LIMITER:
        check.channelAt(0);
        check.within("knee", check.byte(1), 0, 6);
        check.within("threshold", check.byte(2), 0, 80);
        check.within("ratio", check.byte(3), 0, 9);
        check.within("attack", check.byte(4), 1, 100);
        check.within("release", check.byte(5), 1, 20);
        break;
    case CMD_GAIN:
        check.channelAt(0);
        check.within("mute", check.byte(1), 0, 1);
        check.within("gain step", word(p, 2), 0, 520);
        break;
    case CMD_DELAY:
        check.channelAt(0);
        // A 23-bit position: bytes 1 and 2 low first, then the low seven bits of byte 3 as bits
        // 16..22; 0x07 0x74 0x01 gives 0x17407 = 95239, the largest allowed.
        check.within("delay position", word(p, 1) | (check.byte(3) & 0x7F) << 16, 0, 95239);
        break;
    case CMD_PHASE:
        check.outputAt(0);
        check.within("phase", check.byte(1), 0, 1);
        break;
    case CMD_ROUTING:
        check.outputAt(0);
        check.within("route mask", check.byte(1), 0, 15);
        break;
    case CMD_LINK:
        // One mask byte per channel: inputs 0..3 must stay within 0..15 (outputs test a constant
        // 0, which always passes), and every mask must contain the channel's own bit, bit c for
        // inputs and bit c-4 for outputs, so channel 6 needs bit 2.
        for (int c = 0; c < channelCount; ++c) {
            const int ownBit = c < 4 ? 1 << c : 1 << (c - 4);
            check.within("input link mask", c < 4 ? check.byte(c) : 0, 0, 15);
            check.require(check.byte(c) & ownBit,
                          QStringLiteral("link mask %1 of channel %2 lacks its own bit").arg(hex(check.byte(c))).arg(c));
        }
        break;
    case CMD_COPY_CHANNEL: {
        check.channelAt(0);
        check.channelAt(1);
        const int source = channelIndex(check.byte(0));
        const int target = channelIndex(check.byte(1));
        // An index below 4 means an input. An unknown code gives -1 here, but channelAt already
        // stored its problem, so these tests no longer overwrite it.
        check.require((source < 4) == (target < 4), QStringLiteral("copy between an input and an output"));
        check.require(source != target, QStringLiteral("copy of a channel onto itself"));
        break;
    }
    // Blocks are written only into programs 1..userProgramCount, while reads accept
    // 0..programCount.
    case CMD_WRITE_BLOCK:
        check.within("program", check.byte(0), 1, userProgramCount);
        check.within("block", check.byte(1), 0, blockCount - 1);
        break;
    case CMD_READ_BLOCK:
        check.within("program", check.byte(0), 0, programCount);
        check.within("block", check.byte(1), 0, blockCount - 1);
        break;
    case CMD_RECALL_PROGRAM:
    case CMD_READ_PROGRAM_NAME:
        check.within("program", check.byte(0), 1, programCount);
        break;
    case CMD_SAVE_PROGRAM:
    case CMD_DELETE_PROGRAM:
        check.within("program", check.byte(0), 1, userProgramCount);
        break;
    default:
        break;
    }
    return check.result();
}

} // namespace

bool isModelCode(int code)
{
    // Exactly these three codes are accepted; problem() rejects any other model.
    return code == 0x48 || code == 0x26 || code == 0x24;
}

int word(const QByteArray &payload, int at)
{
    // Low byte first: 0x34 0x12 gives 0x1234.
    return quint8(payload.at(at)) | quint8(payload.at(at + 1)) << 8;
}

int payloadLength(quint8 command)
{
    // The length is fixed per command, so problem() can compare it with LEN exactly; lock, name,
    // logo, link and block commands derive it from the header's sizes.
    switch (command) {
    case CMD_FIND:
    case CMD_CONNECT:
    case CMD_DISCONNECT:
    case CMD_READ_LEVELS:
    case CMD_RESET_PROGRAMS: return 0;
    case CMD_RECALL_PROGRAM:
    case CMD_READ_PROGRAM_NAME:
    case CMD_DELETE_PROGRAM: return 1;
    case CMD_BYPASS:
    case CMD_PHASE:
    case CMD_ROUTING:
    case CMD_COPY_CHANNEL:
    case CMD_READ_BLOCK: return 2;
    case CMD_GAIN:
    case CMD_DELAY:
    case CMD_GEQ_BAND: return 4;
    case CMD_CROSSOVER: return 5;
    case CMD_LIMITER: return 6;
    case CMD_PEQ_BAND: return 8;
    case CMD_DEVICE_LOCK: return 1 + passwordSize;
    case CMD_PROJECT_LOCK: return 1 + passwordSize + 2;
    case CMD_LINK: return channelCount;
    case CMD_SAVE_PROGRAM: return 1 + programNameSize;
    case CMD_LOGO_LINE: return 1 + logoLineSize;
    case CMD_WRITE_BLOCK: return 2 + blockSize;
    default: return -1;
    }
}

int channelIndex(quint8 code)
{
    // Inputs keep their code as index and outputs 0x10..0x17 follow as 4..11, so 0x12 gives 6; any
    // other code, such as 0x04, gives -1.
    if (code <= 0x03)
        return code;
    if (code >= 0x10 && code <= 0x17)
        return 4 + code - 0x10;
    return -1;
}

int outputIndex(quint8 code)
{
    // The same output codes as channelIndex, but counted from 0: 0x12 gives 2.
    return code >= 0x10 && code <= 0x17 ? code - 0x10 : -1;
}

QString problem(const QByteArray &frame)
{
    // Checked first so that the header reads below stay inside the frame.
    if (frame.size() < Frame::overhead)
        return QStringLiteral("%1 bytes are too short for a frame").arg(frame.size());
    if (!frame.startsWith(Frame::requestSync))
        return QStringLiteral("no request sync");
    const int length = Frame::payloadLength(frame);
    // Matching the size to LEN before the trailer test means the trailer is looked for where LEN
    // puts it.
    if (frame.size() != Frame::overhead + length)
        return QStringLiteral("LEN %1 does not match a frame of %2 bytes").arg(length).arg(frame.size());
    if (!frame.endsWith(Frame::requestTrailer))
        return QStringLiteral("no request trailer");
    if (!Frame::checksumMatches(frame)) {
        // The expected value is recomputed from id, command, the LEN byte and the payload, only to
        // show it in the message.
        const quint8 expected = Frame::checksum(Frame::id(frame), Frame::command(frame),
                                                frame.mid(Frame::LenOffset, 1 + length));
        return QStringLiteral("checksum %1, expected %2").arg(hex(Frame::carriedChecksum(frame)), hex(expected));
    }
    const quint8 model = Frame::model(frame);
    if (!isModelCode(model))
        return QStringLiteral("model code %1 is unknown").arg(hex(model));
    // Only addresses 1..32 are accepted.
    if (Frame::id(frame) < 1 || Frame::id(frame) > 32)
        return QStringLiteral("device id %1 is outside 1..32").arg(Frame::id(frame));
    const quint8 command = Frame::command(frame);
    const int needed = payloadLength(command);
    if (needed < 0)
        return QStringLiteral("command %1 is unknown").arg(hex(command));
    // A known command whose LEN differs from its fixed length is rejected before any value is
    // read.
    if (length != needed)
        return QStringLiteral("LEN %1 does not fit command %2, which carries %3").arg(length).arg(hex(command)).arg(needed);
    return payloadProblem(command, Frame::payload(frame));
}

QString loggableText(const QByteArray &frame)
{
    // toHex with a separator puts byte n at characters 3n and 3n+1, which the masking below relies
    // on.
    QString text = QString::fromLatin1(frame.toHex(' '));
    // The size and sync test makes the command byte safe to read; other byte strings are shown in
    // full.
    if (frame.size() >= Frame::overhead && frame.startsWith(Frame::requestSync)) {
        const quint8 command = Frame::command(frame);
        if (command == CMD_DEVICE_LOCK || command == CMD_PROJECT_LOCK) {
            // Payload and checksum (which would give the password away) are shown as stars.
            for (int byte = Frame::PayloadOffset; byte < frame.size() - 3; ++byte) {
                text[3 * byte] = QLatin1Char('*');
                text[3 * byte + 1] = QLatin1Char('*');
            }
        }
    }
    return text;
}

} // namespace RequestFormat
