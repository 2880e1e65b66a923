#pragma once

#include <QString>
#include <QtGlobal>

// The processor's answer to a connect request, from the hex text the controller's connectok()
// carries (model code first). Command 0x02 accepts and carries the device state; 0x03 says the
// processor is not connected.
struct ConnectReply
{
    bool accepted = false;
    quint8 lockState = 0;     // 0 unlocked, 1..4 the lock type
    quint8 projectLocked = 0;
    int restartCount = 0;     // 15 bits
    quint8 currentProgram = 0;

    static ConnectReply parse(const QString &text);
};
