/*
 * Adds with the compiler's overflow check and replaces a sum that does not fit by the nearest
 * limit, after logging its name. Int32 checks twice, for 64-bit overflow and then against the
 * 32-bit range: 2147483647 + 1 gives 2147483647.
 */
#include "port/core/CheckedSum.h"

#include "port/core/PlatformLog.h"

#include <limits>
#include <string>

namespace port {
namespace {

void LogClamped(const char* name)
{
    PlatformLog::Write((std::string("CheckedSum : [") + (name ? name : "?") + "] out of range, clamped").c_str());
}

} // namespace

int32_t CheckedSum::Int32(int64_t first, int64_t second, const char* name)
{
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    int64_t sum = 0;
    const bool overflowed = __builtin_add_overflow(first, second, &sum);
    if (!overflowed && sum >= kLowest && sum <= kHighest)
        return static_cast<int32_t>(sum);
    LogClamped(name);
    // After an overflow the sum has wrapped and its sign misleads. Both operands then share one
    // sign, so the second alone tells the direction.
    const bool low = overflowed ? second < 0 : sum < kLowest;
    return static_cast<int32_t>(low ? kLowest : kHighest);
}

int64_t CheckedSum::Int64(int64_t first, int64_t second, const char* name)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(first, second, &sum))
        return sum;
    LogClamped(name);
    return second < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

} // namespace port
