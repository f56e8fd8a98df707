#pragma once
// One line of the achievements screen: an achievement's reward and marks, with its claim
// button (while not rewarded) and share button (once completed), both placed relative to
// the row's centre.

#include "game/foundation/ui/ButtonObject.h"

#include <cstdint>
#include <memory>

class AchievementDefinition;

struct AchievementRow {
    // 0 blue, 1 leaf, 2 none.
    enum RewardKind : uint8_t { kBlue = 0, kLeaf = 1, kNoReward = 2 };

    int32_t id = 0;
    uint8_t rewardKind = kNoReward;
    int32_t rewardAmount = 0;
    bool completed = false;
    bool rewarded = false;
    std::unique_ptr<ButtonObject> claim;
    std::unique_ptr<ButtonObject> share;
    // The texts stay in the definition.
    const AchievementDefinition* definition = nullptr;

    bool IsClaimable() const { return completed && !rewarded; }
};
