/*
 * Answers each time query from a replaceable function, or from the system clock when its slot is
 * empty. Both slots share one mutex, which guards only their reading and replacing.
 */
#include "port/core/Clock.h"

#include <chrono>
#include <mutex>

namespace port {
namespace {

struct ClockSources {
    std::mutex mutex;
    Clock::Source monotonic;
    Clock::Source realTime;
};

ClockSources& Sources()
{
    static ClockSources sources;
    return sources;
}

double Call(Clock::Source ClockSources::*member, double (*fallback)())
{
    Clock::Source source;
    {
        // The source is copied under the lock and run after it: one that itself calls Clock would
        // otherwise lock the same mutex twice. A reader that has already copied finishes with the
        // old source.
        std::lock_guard<std::mutex> lock(Sources().mutex);
        source = Sources().*member;
    }
    return source ? source() : fallback();
}

double SystemMonotonic()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemRealTime()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

double Clock::Monotonic()
{
    return Call(&ClockSources::monotonic, SystemMonotonic);
}
double Clock::RealTime()
{
    return Call(&ClockSources::realTime, SystemRealTime);
}

void Clock::SetMonotonicSource(Source source)
{
    std::lock_guard<std::mutex> lock(Sources().mutex);
    Sources().monotonic = std::move(source);
}

void Clock::SetRealTimeSource(Source source)
{
    std::lock_guard<std::mutex> lock(Sources().mutex);
    Sources().realTime = std::move(source);
}

} // namespace port
