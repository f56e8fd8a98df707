#pragma once
// Time sources: a monotonic clock for frame deltas and the real clock (seconds since
// 1970, with fractions) for dates. Both can be replaced by tests; thread-safe reads.

#include <functional>

namespace port {

class Clock {
  public:
    using Source = std::function<double()>;

    // Seconds from an arbitrary fixed start; never goes backwards.
    static double Monotonic();
    // Seconds since 1970-01-01 UTC.
    static double RealTime();

    // Replace a source; an empty function restores the system clock.
    static void SetMonotonicSource(Source source);
    static void SetRealTimeSource(Source source);
};

} // namespace port
