/*
 * Keeps the global list of processor records, each owned through a unique_ptr and found by linear
 * search on model code and id. The free functions forward to that global list.
 */
#include "DeviceList.h"

#include "DeviceRecord.h"

#include <algorithm>

DeviceList deviceList;

DeviceList::~DeviceList() = default;

DeviceRecord *DeviceList::find(quint8 modelCode, quint8 deviceId) const
{
    for (const auto &record : m_records)
        if (record->modelCode == modelCode && record->deviceId == deviceId)
            return record.get();
    return nullptr;
}

DeviceRecord *DeviceList::add(quint8 modelCode, quint8 deviceId)
{
    // Adding a known address returns its existing record, so the list never holds two records for
    // one address.
    if (DeviceRecord *existing = find(modelCode, deviceId))
        return existing;
    // The record lives on the heap, so its address stays the same when the vector grows.
    auto record = std::make_unique<DeviceRecord>();
    record->modelCode = modelCode;
    record->deviceId = deviceId;
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

void DeviceList::remove(quint8 modelCode, quint8 deviceId)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const auto &record) {
        return record->modelCode == modelCode && record->deviceId == deviceId;
    });
    // Erasing destroys the record; an unknown address is ignored.
    if (it != m_records.end())
        m_records.erase(it);
}

void DeviceList::clear()
{
    m_records.clear();
}

DeviceRecord *findDeviceRecord(quint8 modelCode, quint8 deviceId) { return deviceList.find(modelCode, deviceId); }
DeviceRecord *addDeviceRecord(quint8 modelCode, quint8 deviceId) { return deviceList.add(modelCode, deviceId); }
void removeDeviceRecord(quint8 modelCode, quint8 deviceId) { deviceList.remove(modelCode, deviceId); }
bool hasDeviceRecord(quint8 modelCode, quint8 deviceId) { return deviceList.contains(modelCode, deviceId); }
