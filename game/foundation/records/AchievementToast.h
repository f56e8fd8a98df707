#pragma once
// One completion banner waiting or showing: what the banner needs of the achievement,
// copied when it completed.

#include <cstdint>

struct AchievementToast {
    int32_t id = 0;
    // 0 and 1 show their icon with the amount; 2 shows no reward.
    uint8_t rewardType = 0;
    int32_t rewardAmount = 0;
    char title[64] = {};
    char description[128] = {};
};
