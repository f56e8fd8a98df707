#pragma once
// One achievement: its condition, reward and texts, with the player's completed and
// rewarded marks.

#include <cstdint>

class TableFieldSource;

class AchievementDefinition {
  public:
    // Takes the 242-byte file record; both texts always end in a zero.
    void Read(TableFieldSource& source);

    int32_t id = 0;
    // 1-16.
    int32_t conditionKind = 0;
    int32_t conditionMode = 0;
    int32_t target = 0;
    // 0 = blue, 1 = leaf.
    uint8_t rewardKind = 0;
    int32_t rewardAmount = 0;
    char name[64] = {};
    char description[128] = {};
    uint8_t completed = 0;
    uint8_t rewarded = 0;
};
