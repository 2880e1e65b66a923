#include "Models.h"

QString modelText(quint8 modelCode)
{
    switch (modelCode) {
    case 0x48: return QStringLiteral("4IN8OUT");
    case 0x26: return QStringLiteral("2IN6OUT");
    case 0x24: return QStringLiteral("2IN4OUT");
    default: return QString();
    }
}

int modelIndex(quint8 modelCode)
{
    switch (modelCode) {
    case 0x48: return 0;
    case 0x26: return 1;
    case 0x24: return 2;
    default: return -1;
    }
}

bool isKnownModel(quint8 modelCode)
{
    return modelIndex(modelCode) >= 0;
}
