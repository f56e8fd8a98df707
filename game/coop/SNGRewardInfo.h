#pragma once
// What a collected co-op reward gave the player, as the reward reply reports it.

#include <cstdint>

struct SNGRewardInfo {
    static constexpr int32_t kNoItem = -1;

    int32_t gameIndex = 0;
    int32_t getBlue = 0;
    // kNoItem for none; a reply without it counts as none.
    int32_t itemDbSeq = kNoItem;
    int32_t itemType = 0;
    int32_t itemIndex = 0;
    int32_t itemGrade = 0;
    int32_t itemOpt1 = 0;
    int32_t itemOpt2 = 0;
    int32_t itemOptValue1 = 0;
    int32_t itemOptValue2 = 0;
    // The player's blue after the reward.
    int32_t myBlue = 0;
};
