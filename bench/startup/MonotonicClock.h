#pragma once

#include <ctime>

// CLOCK_MONOTONIC in nanoseconds: the bench reads it when it starts a window, the window when it
// first paints, and subtracts the two.
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
