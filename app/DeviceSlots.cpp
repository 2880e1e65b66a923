/*
 * Keeps AppState's slot arrays and the device records in step. Adding takes the first free slot,
 * makes a record and resets the PEQ and GEQ edit channels to 1. Removing drops the record, shifts
 * later slots down and restarts the id counters. Labels join the model text and a two-digit hex
 * id, and parseDeviceLabel reads them back so a slot can find its record. The placeholder takes
 * over whenever the current record is removed.
 */
#include "DeviceSlots.h"

#include "AppState.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "HexText.h"

#include <QDebug>

QString deviceLabel(quint8 modelCode, quint8 deviceId)
{
    // Width 2, base 16, zero padded: id 10 gives "0a", id 255 gives "ff".
    return modelText(modelCode) + QLatin1Char(':') + QStringLiteral("%1").arg(deviceId, 2, 16, QLatin1Char('0'));
}

bool parseDeviceLabel(const QString &label, quint8 *modelCode, quint8 *deviceId)
{
    // Compares the first seven characters with each model's text, and reads the last two as hex
    // only once a model matches.
    const QString model = label.left(7);
    for (quint8 code : modelCodes) {
        if (model == modelText(code)) {
            const QByteArray id = hexStringToBytes(label.right(2));
            // An id part that yields no bytes fails the parse and leaves both outputs untouched.
            if (id.isEmpty())
                return false;
            *modelCode = code;
            *deviceId = quint8(id.at(0));
            return true;
        }
    }
    return false;
}

int fitEditChannel(int channel, quint8 modelCode)
{
    // Only models 0x26 and 0x24 are fitted, with last channels 10 and 8, and any other model keeps
    // its channel. For example, on 0x24 channel 4 gives 2, channel 11 gives 5 and channel 7 stays
    // 7.
    int lastChannel = 12;
    if (modelCode == 0x26)
        lastChannel = 10;
    else if (modelCode == 0x24)
        lastChannel = 8;
    else
        return channel;
    if (channel == 3 || channel == 4)
        return 2;
    if (channel > lastChannel)
        return 5;
    return channel;
}

int DeviceSlots::firstFreeSlot() const
{
    // Used slots form one run from 0, so this is the slot just past the run, or -1 when all 13 are
    // used.
    for (int i = 0; i < count; ++i)
        if (!appState->slotUsed[i])
            return i;
    return -1;
}

quint8 &DeviceSlots::nextId(quint8 modelCode)
{
    // A reference, so addByHand advances that model's own counter; any model other than 0x26 and
    // 0x24 uses the 0x48 counter.
    if (modelCode == 0x26)
        return m_nextId26;
    if (modelCode == 0x24)
        return m_nextId24;
    return m_nextId48;
}

int DeviceSlots::addByHand(quint8 modelCode)
{
    const int slot = firstFreeSlot();
    if (slot < 0)
        return -1;
    quint8 &id = nextId(modelCode);
    // Skips ids already recorded; the counter keeps the id taken, so the next add of this model
    // starts from it.
    while (hasDeviceRecord(modelCode, id))
        ++id;
    appState->slotUsed[slot] = 1;
    addDeviceRecord(modelCode, id);
    appState->peqEditChannel = 1;
    appState->geqEditChannel = 1;
    appState->slotLabel[slot] = deviceLabel(modelCode, id);
    ++m_addedCount;
    return slot;
}

int DeviceSlots::addFound(quint8 modelCode, quint8 deviceId)
{
    if (!isKnownModel(modelCode))
        return -1;
    const QString label = deviceLabel(modelCode, deviceId);
    // A device already recorded is only marked found in the used slot with its label; if no used
    // slot carries that label, -1 is returned and nothing is added.
    if (hasDeviceRecord(modelCode, deviceId)) {
        for (int i = 0; i < count; ++i) {
            if (appState->slotUsed[i] && appState->slotLabel[i] == label) {
                appState->peqEditChannel = 1;
                appState->geqEditChannel = 1;
                appState->slotFound[i] = 1;
                return i;
            }
        }
        return -1;
    }
    const int slot = firstFreeSlot();
    if (slot < 0)
        return -1;
    addDeviceRecord(modelCode, deviceId);
    appState->peqEditChannel = 1;
    appState->geqEditChannel = 1;
    appState->slotUsed[slot] = 1;
    appState->slotLabel[slot] = label;
    appState->slotFound[slot] = 1;
    return slot;
}

void DeviceSlots::removeRecordOf(int slot)
{
    qDebug().noquote() << "device :" << appState->slotLabel[slot];
    quint8 modelCode = 0;
    quint8 deviceId = 0;
    // A label that does not parse leaves every record and the current device as they are.
    if (!parseDeviceLabel(appState->slotLabel[slot], &modelCode, &deviceId))
        return;
    const DeviceRecord *record = findDeviceRecord(modelCode, deviceId);
    // No pointer to a removed record may survive: the current one falls back to the placeholder.
    if (record && record == appState->curDevice) {
        appState->curDevice = m_placeholder;
        appState->deviceId = 0;
    }
    removeDeviceRecord(modelCode, deviceId);
}

void DeviceSlots::moveSlot(int from, int to)
{
    // Copies all four arrays, then clears the source so no device is left in two slots.
    appState->slotUsed[to] = appState->slotUsed[from];
    appState->slotLabel[to] = appState->slotLabel[from];
    appState->slotFound[to] = appState->slotFound[from];
    appState->slotOnline[to] = appState->slotOnline[from];
    clearSlot(from);
}

void DeviceSlots::clearSlot(int slot)
{
    appState->slotUsed[slot] = 0;
    appState->slotLabel[slot].clear();
    appState->slotFound[slot] = 0;
    appState->slotOnline[slot] = 0;
}

void DeviceSlots::resetCounters()
{
    m_nextId48 = m_nextId26 = m_nextId24 = 1;
    m_addedCount = 0;
}

bool DeviceSlots::remove(int slot)
{
    // Out-of-range, found and online slots are refused before anything changes.
    if (slot < 0 || slot >= count || appState->slotFound[slot] || appState->slotOnline[slot])
        return false;
    if (appState->slotUsed[slot]) {
        removeRecordOf(slot);
        appState->slotUsed[slot] = 0;
        appState->slotLabel[slot].clear();
    }
    // Closes the gap by shifting each later used slot down one. For example, removing slot 2 of
    // used slots 0 to 4 moves 3 to 2 and 4 to 3, and moveSlot's clearing leaves slot 4 empty.
    for (int i = slot; i < count - 1; ++i)
        if (appState->slotUsed[i + 1])
            moveSlot(i + 1, i);
    // Counters restart at 1; addByHand then skips any id still recorded.
    resetCounters();
    return true;
}

void DeviceSlots::clearOffline()
{
    // kept is the next target. Online slots are packed from slot 0 in their order, and any other
    // slot loses its record and is cleared. kept never passes i, so each target slot has already
    // been handled and each moved source is cleared.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (appState->slotUsed[i] && appState->slotOnline[i]) {
            if (i != kept)
                moveSlot(i, kept);
            ++kept;
            continue;
        }
        if (appState->slotUsed[i])
            removeRecordOf(i);
        clearSlot(i);
    }
    resetCounters();
}
