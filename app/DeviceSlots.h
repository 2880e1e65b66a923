#pragma once

#include "Models.h"

#include <QString>
#include <QtGlobal>

struct DeviceRecord;

// A slot's label, e.g. "4IN8OUT:0a" for id 10 of model 0x48.
QString deviceLabel(quint8 modelCode, quint8 deviceId);
// Reads a label back; false when its model part is none of the three.
bool parseDeviceLabel(const QString &label, quint8 *modelCode, quint8 *deviceId);

// Moves an editor channel (1..12) off a channel the model lacks: IN-C and IN-D go to IN-B,
// outputs beyond the model to OUT1.
int fitEditChannel(int channel, quint8 modelCode);

// The thirteen device-list slots (kept in AppState) and the records behind them. The slots in use
// always form one run from slot 0, and each has a record of its label's model and id. No widgets:
// the main window redraws the list after each change.
class DeviceSlots
{
public:
    static constexpr int count = 13;

    // The placeholder becomes the current record whenever the current one is removed.
    explicit DeviceSlots(DeviceRecord *placeholder) : m_placeholder(placeholder) {}

    // Adds a device of the model by hand with the lowest id of that model not yet listed.
    // Returns the slot it took, or -1 when every slot is in use.
    int addByHand(quint8 modelCode);
    // Marks the slot of a device that answered, or adds it. Returns its slot, or -1 when the
    // model is unknown or no slot is free (no record is made then).
    int addFound(quint8 modelCode, quint8 deviceId);
    // Removes the slot and its record and closes the gap. Refused (false) for a found or
    // online slot.
    bool remove(int slot);
    // Removes every slot that is not online; the online ones move down to slot 0 on, in order.
    void clearOffline();

    // Devices added by hand since start or the last Delete or Clear ALL.
    int addedCount() const { return m_addedCount; }
    int firstFreeSlot() const;

private:
    quint8 &nextId(quint8 modelCode);
    void removeRecordOf(int slot);
    void moveSlot(int from, int to);
    void clearSlot(int slot);
    void resetCounters();

    DeviceRecord *m_placeholder;
    quint8 m_nextId48 = 1;
    quint8 m_nextId26 = 1;
    quint8 m_nextId24 = 1;
    int m_addedCount = 0;
};
