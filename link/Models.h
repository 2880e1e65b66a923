#pragma once

#include <QString>
#include <QtGlobal>

// The three processor models by their one-byte code.
QString modelText(quint8 modelCode);  // "4IN8OUT", "2IN6OUT", "2IN4OUT"; empty for any other code
int modelIndex(quint8 modelCode);     // 0, 1, 2 as the views take it; -1 for any other code
bool isKnownModel(quint8 modelCode);
