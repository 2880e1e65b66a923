/*
 * Keeps one table that maps each fault kind to its text name, the key that sets its value, a
 * default and an upper bound. Parsing, printing and make() all use that table. parse() starts from
 * make(), so any key that is not given keeps its default, and then applies key=value pairs left to
 * right, with later pairs overriding earlier ones. concerns() matches a fault's command and block
 * filters against one request.
 */
#include "SimFault.h"

#include "Commands.h"
#include "RequestFormat.h"

#include <QStringList>
#include <iterator>
#include <limits>

namespace {

// maxValue defaults to the int maximum, so in the table below only straysync and panelmute have a
// tighter bound on their value key.
struct KindInfo
{
    SimFault::Kind kind;
    const char *name;
    const char *valueKey; // the key that sets `value`, empty when the kind has none
    int defaultValue;
    int maxValue = std::numeric_limits<int>::max();
};

// Garbage that starts like a reply sync, so a receiver must resynchronise on the real one.
const QByteArray defaultGarbage = QByteArrayLiteral("\x44\x55\x13\x00");

// One row per Kind. info() and parse() both find rows by a linear scan.
constexpr KindInfo kinds[] = {
    {SimFault::Drop, "drop", "", 0},
    {SimFault::Delay, "delay", "ms", 200},
    {SimFault::Split, "split", "ms", 20},
    {SimFault::Coalesce, "coalesce", "count", 2},
    {SimFault::Garbage, "garbage", "", 0},
    {SimFault::BadChecksum, "badchecksum", "", 0},
    {SimFault::ShortLen, "shortlen", "cut", 1},
    {SimFault::WrongAddress, "wrongaddress", "id", 0},
    {SimFault::RefuseLock, "refuselock", "", 0},
    {SimFault::RefuseConnect, "refuseconnect", "", 0},
    {SimFault::HangUp, "hangup", "", 0},
    {SimFault::StraySync, "straysync", "len", 255, 255},
    {SimFault::HangUpAfter, "hangupafter", "ms", 30},
    {SimFault::PanelMute, "panelmute", "ch", 0, RequestFormat::channelCount - 1},
};

// Returns the first row (drop) for a kind that is not in the table.
const KindInfo &info(SimFault::Kind kind)
{
    for (const KindInfo &k : kinds) {
        if (k.kind == kind)
            return k;
    }
    return kinds[0];
}

bool isBlockCommand(quint8 command)
{
    return command == CMD_READ_BLOCK || command == CMD_WRITE_BLOCK;
}

// error may be null. The function returns nullopt so callers can return it directly.
std::optional<SimFault> fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

// A filter of -1 matches anything. A block filter matches only block reads and writes, so
// "block=7" never concerns a connect request even if requestBlock happens to be 7.
bool SimFault::concerns(quint8 requestCommand, int requestBlock) const
{
    if (command >= 0 && command != requestCommand)
        return false;
    if (block >= 0 && (!isBlockCommand(requestCommand) || block != requestBlock))
        return false;
    return true;
}

// value comes from the kind's table default, for example 200 for delay; only garbage gets default
// bytes.
SimFault SimFault::make(Kind kind, int command)
{
    SimFault fault;
    fault.kind = kind;
    fault.command = command;
    fault.value = info(kind).defaultValue;
    if (kind == Garbage)
        fault.bytes = defaultGarbage;
    return fault;
}

// Empty fields are skipped, so "drop,,cmd=2" parses. The kind name and the key names are matched
// case-insensitively.
std::optional<SimFault> SimFault::parse(const QString &text, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return fail(error, QStringLiteral("empty fault"));

    const QString kindText = parts.first().trimmed().toLower();
    const KindInfo *kind = nullptr;
    for (const KindInfo &k : kinds) {
        if (kindText == QLatin1String(k.name))
            kind = &k;
    }
    if (!kind)
        return fail(error, QStringLiteral("unknown fault kind \"%1\"").arg(kindText));

    SimFault fault = make(kind->kind);
    for (auto it = std::next(parts.begin()); it != parts.end(); ++it) {
        const int eq = it->indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(error, QStringLiteral("\"%1\" is not key=value").arg(*it));
        const QString key = it->left(eq).trimmed().toLower();
        const QString valueText = it->mid(eq + 1).trimmed();

        if (key == QLatin1String("bytes") && fault.kind == Garbage) {
            fault.bytes = QByteArray::fromHex(valueText.toLatin1());
            // toHex yields only an even number of hex digits, so comparing it with the lowered
            // input rejects stray characters and an odd digit count.
            if (fault.bytes.isEmpty() || fault.bytes.toHex() != valueText.toLower().toLatin1())
                return fail(error, QStringLiteral("bytes must be pairs of hex digits"));
            continue;
        }

        bool ok = false;
        // Base 0 accepts "0x61". The value -1 is let through so cmd, block or times can be set
        // back to "every".
        const int number = valueText.toInt(&ok, 0);
        if (!ok || number < -1)
            return fail(error, QStringLiteral("\"%1\" is not a number").arg(valueText));

        // Keys are tried in order, each with its own range. A key whose range check fails falls on
        // to the value key and then to the error, so "cmd=0x100" reports that it does not fit.
        if (key == QLatin1String("cmd") && number <= 0xFF)
            fault.command = number;
        else if (key == QLatin1String("block") && number < RequestFormat::blockCount)
            fault.block = number;
        else if (key == QLatin1String("after") && number >= 0)
            fault.after = number;
        else if (key == QLatin1String("times"))
            fault.times = number;
        else if (key == QLatin1String("nth") && number >= 1) {
            // For example nth=3 becomes after=2 and times=1: two matching replies pass and only
            // the third is acted on.
            fault.after = number - 1;
            fault.times = 1;
        } else if (key == QLatin1String("at") && fault.kind == Split && number >= 0)
            fault.splitAt = number;
        else if (key == QLatin1String(kind->valueKey) && number >= 0 && number <= kind->maxValue)
            fault.value = number;
        else
            return fail(error, QStringLiteral("%1=%2 does not fit a %3 fault")
                                   .arg(key, valueText, kindText));
    }
    return fault;
}

// Writes cmd in two-digit hex and other filters only when set. The value key is always written for
// kinds that have one, and bytes always for garbage. For example make(Delay, 0x61) prints
// "delay,cmd=0x61,ms=200", which parse() reads back.
QString SimFault::toString() const
{
    const KindInfo &k = info(kind);
    QStringList parts{QLatin1String(k.name)};
    if (command >= 0)
        parts << QStringLiteral("cmd=0x%1").arg(command, 2, 16, QLatin1Char('0'));
    if (block >= 0)
        parts << QStringLiteral("block=%1").arg(block);
    if (after > 0)
        parts << QStringLiteral("after=%1").arg(after);
    if (times >= 0)
        parts << QStringLiteral("times=%1").arg(times);
    if (*k.valueKey)
        parts << QStringLiteral("%1=%2").arg(QLatin1String(k.valueKey)).arg(value);
    if (kind == Split && splitAt > 0)
        parts << QStringLiteral("at=%1").arg(splitAt);
    if (kind == Garbage)
        parts << QStringLiteral("bytes=%1").arg(QString::fromLatin1(bytes.toHex()));
    return parts.join(QLatin1Char(','));
}

// Lists the same kinds and keys as the table and parse(), so it needs updating together with them.
QString SimFault::syntaxHelp()
{
    return QStringLiteral(
        "KIND[,key=value...] with KIND one of drop, delay, split, coalesce, garbage, badchecksum, "
        "shortlen, wrongaddress, refuselock, refuseconnect, hangup, straysync, hangupafter, panelmute; keys "
        "cmd=0x61, block=7, after=N, times=N, nth=N, ms=N (delay, split, hangupafter), at=N (split), count=N "
        "(coalesce), cut=N (shortlen), id=N (wrongaddress), bytes=HEX (garbage), len=N (straysync, 0..255), "
        "ch=N (panelmute, 0..11).");
}
