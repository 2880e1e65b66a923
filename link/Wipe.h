#pragma once

#include <QByteArray>
#include <QString>

// Overwrites text that held a secret (a lock password) before it is released, so it does not
// linger in freed memory.
inline void wipe(QString &text)
{
    text.fill(QLatin1Char('0'));
    text.clear();
}

inline void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}
