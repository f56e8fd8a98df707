#pragma once
// One stage (key: world, stage) as held by StageTable: its map file, drops, rewards and the
// values the battle and the stage screens read.

#include <cstdint>
#include <string>

class TableFieldSource;

class StageRecord {
  public:
    // Takes the 178-byte file record; the run-time flag becomes 0 and the factor 1.0.
    void Read(TableFieldSource& source);

    uint8_t world = 0;
    uint8_t stage = 0;
    // 2 = a defence stage.
    int32_t stageType = 0;
    int32_t blueMinimum = 0;
    int32_t blueMaximum = 0;
    int16_t dropWeight1 = 0;
    int16_t dropWeight2 = 0;
    int16_t dropWeight3 = 0;
    int16_t dropLevelMinimum = 0;
    int16_t dropLevelMaximum = 0;
    // -1 none; 0-6 an item kind; 100-102 other rewards.
    int8_t stageRewardKind = 0;
    int16_t stageRewardId = 0;
    // Per mille.
    int16_t grade2Chance = 0;
    int16_t grade3Factor = 0;
    int16_t value15 = 0;
    // The enemy base: hit points x 100 + level.
    int32_t defenceBaseValue = 0;
    // Seconds a stage with the time-limit flag allows.
    int32_t timeLimitSeconds = 0;
    // The mana a mana orb of this stage gives.
    uint8_t manaPerOrb = 0;
    // The time limit (the music is sound 105 then); stages played with friends.
    bool flag19 = false;
    uint8_t soulCost = 0;
    uint8_t music = 0;
    uint8_t petRevivalPrice = 0;
    std::string mapName;
    std::string secondName;
    int16_t value25 = 0;
    // Bits 0-15: the army indexes the stage can reward; bits 16-31: the rewarded pet type (0 none).
    uint32_t rewardCode = 0;
    // The target clear time in seconds: a clear in less earns three stars.
    uint16_t threeStarTime = 0;

    // Set by the game at run time.
    uint8_t runtimeFlag = 0;
    // Multiplies the damage taken by objects that spill items.
    float objectDamageFactor = 1.0f;
};
