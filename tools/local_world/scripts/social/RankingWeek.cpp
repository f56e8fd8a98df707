/*
 * Derives the week number and the time to the next week from the system clock.
 */
#include "tools/local_world/scripts/social/RankingWeek.h"

namespace localworld {

int64_t RankingWeek::Current()
{
    return std::time(nullptr) / kSeconds;
}

int64_t RankingWeek::SecondsLeft()
{
    // Ranges from 1 to 604800 and is never 0: exactly on a boundary a full week is left.
    return kSeconds - std::time(nullptr) % kSeconds;
}

} // namespace localworld
