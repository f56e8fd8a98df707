#pragma once
// Local achievement progress: counters of condition types 12-25, done and rewarded
// marks, skill purchase counters and the owner the block belongs to.

#include <cstdint>

struct AchievementData {
    static constexpr int kFirstCounterType = 12;
    static constexpr int kCounterCount = 14;
    static constexpr int kAchievementCount = 64;
    static constexpr int kSkillCount = 11;

    struct Marks {
        uint8_t done = 0;
        uint8_t rewarded = 0;
    };

    int32_t counters[kCounterCount] = {};
    uint8_t itemSold = 0;
    Marks marks[kAchievementCount];
    int32_t skillPurchases[kSkillCount] = {};
    int32_t ownerSeq = 0;
    int64_t ownerId = 0;
};
