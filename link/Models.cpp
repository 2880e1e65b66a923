/*
 * Finds a model code's index in modelCodes by linear search and takes its name from a table kept
 * in the same order.
 */
#include "Models.h"

#include <iterator>

QString modelText(quint8 modelCode)
{
    static const char *const names[std::size(modelCodes)] = {"4IN8OUT", "2IN6OUT", "2IN4OUT"};
    const int index = modelIndex(modelCode);
    // For example, 0x26 is at index 1 and gives "2IN6OUT". An unknown code gives -1 and so an
    // empty string.
    return index < 0 ? QString() : QString::fromLatin1(names[index]);
}

int modelIndex(quint8 modelCode)
{
    for (int i = 0; i < int(std::size(modelCodes)); ++i)
        if (modelCodes[i] == modelCode)
            return i;
    return -1;
}

bool isKnownModel(quint8 modelCode)
{
    return modelIndex(modelCode) >= 0;
}
