#pragma once

// The monotonic clock in nanoseconds: async-signal-safe, for the signal
// handlers, the watchdog and the exit hooks that time the way out.

#include <time.h>

namespace Ostrel {

inline long long monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace Ostrel
