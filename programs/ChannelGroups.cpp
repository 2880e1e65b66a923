/*
 * Helpers free of widgets that map between the processor's per-channel link masks and the dialogs'
 * grid rows, plus the channel counts per model and the wrap of copy destinations.
 */
#include "ChannelGroups.h"

#include "HexText.h"

ModelChannels modelChannels(quint8 modelCode)
{
    switch (modelCode) {
    case 0x26: return {2, 6};
    case 0x24: return {2, 4};
    default: return {4, 8};
    }
}

QVector<int> linkRowsFromMasks(const quint8 *masks, int count)
{
    QVector<int> rows(count);
    for (int k = 0; k < count; ++k)
        rows[k] = k;
    // The lowest-numbered channel is applied last, so its row wins.
    for (int n = count - 1; n >= 0; --n) {
        for (int k = 0; k < count; ++k) {
            if (masks[n] & (1u << k))
                rows[k] = n;
        }
    }
    return rows;
}

QVector<quint8> linkMasksFromRows(const QVector<int> &rows)
{
    const int count = int(rows.size());
    QVector<quint8> masks(count);
    for (int c = 0; c < count; ++c) {
        // E.g. rows 0, 0, 2, 3 give masks 03, 03, 04, 08.
        const int row = qMax(rows[c], 0);
        masks[c] = quint8(1u << c);
        for (int k = 0; k < count; ++k) {
            if (rows[k] == row)
                masks[c] |= quint8(1u << k);
        }
    }
    return masks;
}

QString linkMasksHex(const QVector<quint8> &inputMasks, const QVector<quint8> &outputMasks)
{
    QByteArray bytes;
    for (quint8 mask : inputMasks + outputMasks)
        bytes.append(char(mask));
    return bytesToHexString(bytes);
}

int nextCopyDestination(int source, int visible)
{
    // E.g. source 4 with 4 visible gives 1; source 2 gives 3.
    return visible > 0 ? source % visible + 1 : 1;
}
