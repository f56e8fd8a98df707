#pragma once
// The player's result on one stage.

#include <cstdint>

struct StageProgress {
    uint8_t world = 0;
    uint8_t stage = 0;
    uint8_t stars = 0;
    uint8_t spare = 0;
    int32_t playTime = 0;
    int32_t clearCount = 0;
};
