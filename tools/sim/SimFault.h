#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One fault switch of the simulated link. A fault looks at each reply the bus is about to send
// (the two refusals look at the request instead). `command` and `block` narrow which replies it
// concerns; of those, it lets `after` pass untouched and then acts on `times` of them
// (-1: on every one that follows).
struct SimFault
{
    enum Kind {
        Drop,          // the reply is never written
        Delay,         // the reply is written `value` ms late (later replies queue behind it)
        Split,         // the reply goes out in two writes `value` ms apart, cut at byte `splitAt` (0: middle)
        Coalesce,      // replies are held until `value` of them go out together in one write
        Garbage,       // `bytes` are written just before the reply
        BadChecksum,   // the reply carries a checksum that does not match its bytes
        ShortLen,      // the payload loses its last `value` bytes; LEN and checksum agree with the rest
        WrongAddress,  // the reply carries id `value` (0: the id after the processor's own)
        RefuseLock,    // a device or project lock request is answered 0x00 and changes nothing
        RefuseConnect, // a connect request is answered with 0x03, "not connected"
        HangUp,        // instead of the reply, the link goes down: the TCP connection is reset, the
                       // pseudo-terminal closed (as a processor switched off, a cable pulled)
        StraySync,     // in place of the reply, a frame start that never ends: its sync, address,
                       // command and LEN `value`, and nothing more
        HangUpAfter,   // the reply goes out, then the link goes down `value` ms later, as a
                       // processor switched off while the receiver still works on its answer
        PanelMute,     // the reply goes out, then the mute of channel `value` (0 IN-A .. 11 OUT8)
                       // turns over, as a mute key on the unit pressed, and the processor reports
                       // its mutes to every client
    };

    Kind kind = Drop;
    int command = -1;  // -1: every command
    int block = -1;    // -1: every block; otherwise only block reads and writes of that block
    int after = 0;
    int times = -1;
    int value = 0;
    int splitAt = 0;
    QByteArray bytes;

    // Does a reply to `requestCommand` (for block commands: about `requestBlock`) concern it?
    bool concerns(quint8 requestCommand, int requestBlock) const;

    // A fault with the usual parameter of its kind: 200 ms delay, 20 ms split gap, 2 replies
    // per coalesced write, one payload byte cut, a few bytes of garbage that begin like a sync, a
    // stray frame start claiming 255 payload bytes.
    static SimFault make(Kind kind, int command = -1);

    // Text form, also the command-line form: a kind name, then comma-separated key=value pairs,
    // e.g. "drop,cmd=0x61,block=7", "delay,ms=300", "drop,cmd=0x02,nth=3", "garbage,bytes=4455aa".
    // Keys: cmd, block, after, times, nth (= after n-1, times 1), ms (delay, split),
    // at (split), count (coalesce), cut (shortlen), id (wrongaddress), bytes (garbage, hex),
    // len (straysync, 0..255), ch (panelmute, 0..11).
    static std::optional<SimFault> parse(const QString &text, QString *error = nullptr);
    QString toString() const;
    static QString syntaxHelp();
};
