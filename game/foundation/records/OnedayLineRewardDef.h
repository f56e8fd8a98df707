#pragma once
// One line-reward definition of "/bin/odmr.bin".

#include <cstdint>

struct OnedayLineRewardDef {
    int16_t id = 0;
    // Only shown; unlocking follows the fixed line thresholds.
    uint8_t linesNeeded = 0;
    // 1-3 currencies, 4 a skill (sub-type = skill index), 5 its own icon.
    int32_t rewardType = 0;
    uint8_t rewardSubType = 0;
    int16_t stored = 0;
    int32_t rewardValue = 0;
};
