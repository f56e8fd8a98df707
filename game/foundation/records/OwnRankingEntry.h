#pragma once
// The player's own line of the defence ranking: stages cleared, the last result's stars
// and score.

#include <cstdint>

struct OwnRankingEntry {
    int32_t clearCount = 0;
    int32_t stars = 0;
    int32_t score = 0;
};
