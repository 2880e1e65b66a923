/*
 * Counts nested Holds in one static instance and emits busyChanged only when the count leaves zero
 * or returns to it.
 */
#include "DeviceBusy.h"

DeviceBusy *DeviceBusy::instance()
{
    static DeviceBusy busy;
    return &busy;
}

bool DeviceBusy::isBusy()
{
    return instance()->m_depth > 0;
}

DeviceBusy::Hold::Hold()
{
    DeviceBusy *busy = instance();
    if (busy->m_depth++ == 0)
        emit busy->busyChanged(true);
}

DeviceBusy::Hold::~Hold()
{
    DeviceBusy *busy = instance();
    if (--busy->m_depth == 0)
        emit busy->busyChanged(false);
}
