#pragma once
// The weekly rankings' week, counted in whole weeks from the epoch on the wall clock: the
// log-in, the rankings and the VS list name the same week.

#include <cstdint>
#include <ctime>

namespace localworld {

class RankingWeek {
  public:
    static constexpr std::time_t kSeconds = 7 * 24 * 3600;

    static int64_t Current();
    static int64_t SecondsLeft();
};

} // namespace localworld
