#pragma once
// One record of a stage-rank cache file: who holds a score on a stage of the world.

#include <cstdint>

struct StageRankEntry {
    // The holder's game user number; in the own list the player's, or -1 for a record the
    // battle result added.
    int32_t userId = 0;
    // 0-59 within the world.
    int32_t stage = 0;
    int32_t score = 0;
};
