#pragma once

#include "DeviceRecord.h"

#include <QString>

// The first parameter field in which two records differ, named; empty when they hold the same.
QString firstDifference(const DeviceRecord &a, const DeviceRecord &b);

// A valid program image that differs from the default in every kind of field, so a load that
// misses or misplaces any part shows. Different seeds give different images.
ProgramImage distinctiveImage(int seed);
