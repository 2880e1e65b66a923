#pragma once

#include "DeviceRecord.h"

#include <QString>

// The first parameter field in which two records differ, named; empty when they hold the same.
QString firstDifference(const DeviceRecord &a, const DeviceRecord &b);
// The same against the values a live image unpacks to.
QString firstDifference(const DeviceRecord &record, const ProgramImage &image);

// A valid program image that differs from the default in every kind of field, so a load that
// misses or misplaces any part shows. Different seeds give different images.
ProgramImage distinctiveImage(int seed);
