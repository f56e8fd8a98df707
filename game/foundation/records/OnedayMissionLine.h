#pragma once
// One line reward of the daily-mission board (index 0-3), unlocked by completed bingo lines.

#include <cstdint>

struct OnedayLineRewardDef;

struct OnedayMissionLine {
    static constexpr int32_t kLocked = 0;
    static constexpr int32_t kClaimable = 1;
    static constexpr int32_t kReceived = 2;

    int32_t state = kLocked;
    int32_t rewardId = -1;
    // Not owned; null when none.
    const OnedayLineRewardDef* definition = nullptr;
};
