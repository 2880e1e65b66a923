#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

struct DeviceRecord;

// The records of the known processors, in the order they were added, found by (model code, id).
// The list owns its records.
class DeviceList
{
public:
    DeviceList() = default;
    DeviceList(const DeviceList &) = delete;
    DeviceList &operator=(const DeviceList &) = delete;
    ~DeviceList();

    DeviceRecord *find(quint8 modelCode, quint8 deviceId) const;
    DeviceRecord *add(quint8 modelCode, quint8 deviceId);
    void remove(quint8 modelCode, quint8 deviceId);
    bool contains(quint8 modelCode, quint8 deviceId) const { return find(modelCode, deviceId); }

    int size() const { return int(m_records.size()); }
    DeviceRecord *at(int i) const { return m_records.at(size_t(i)).get(); }
    void clear();

private:
    std::vector<std::unique_ptr<DeviceRecord>> m_records;
};

extern DeviceList deviceList;

DeviceRecord *findDeviceRecord(quint8 modelCode, quint8 deviceId);
DeviceRecord *addDeviceRecord(quint8 modelCode, quint8 deviceId);
void removeDeviceRecord(quint8 modelCode, quint8 deviceId);
bool hasDeviceRecord(quint8 modelCode, quint8 deviceId);
