#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The channel arithmetic behind the link and copy dialogs, free of widgets. A side is the inputs
// or the outputs; channel c of a side is bit c of that side's link masks.

struct ModelChannels
{
    int inputs;
    int outputs;
};

// The channels a model shows: 4 and 8 on 0x48 (and any unknown code), 2 and 6 on 0x26, 2 and 4 on 0x24.
ModelChannels modelChannels(quint8 modelCode);

// The row each channel of a side is shown in, from the processor's masks: the row of the
// lowest-numbered channel whose mask names it; a channel no mask names stays in its own row.
QVector<int> linkRowsFromMasks(const quint8 *masks, int count);

// The masks of a side from the row each channel is checked in (-1: none, counted as row 0):
// every channel holds its own bit and the bits of the channels checked in the same row.
QVector<quint8> linkMasksFromRows(const QVector<int> &rows);

// The twelve masks, inputs first, as 24 lower-case hex digits.
QString linkMasksHex(const QVector<quint8> &inputMasks, const QVector<quint8> &outputMasks);

// The destination offered for source n (1-based): the next channel, wrapping within the `visible` ones.
int nextCopyDestination(int source, int visible);
