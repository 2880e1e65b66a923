#pragma once

#include <QString>
#include <QtGlobal>

// The three processor models by their one-byte code, in the order the views number them (which is
// also the order a search asks for them).
inline constexpr quint8 modelCodes[3] = {0x48, 0x26, 0x24};

QString modelText(quint8 modelCode);  // "4IN8OUT", "2IN6OUT", "2IN4OUT"; empty for any other code
int modelIndex(quint8 modelCode);     // 0, 1, 2 as the views take it; -1 for any other code
bool isKnownModel(quint8 modelCode);
