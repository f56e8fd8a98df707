#pragma once
// The sample campaign: the first world's 20 normal and 20 hard stages (numbers 20-39), the
// second world's 20 normal stages, the infinite mode's stage (100, 0) and the defence mode's
// (101, 3), each with a battle map. The minimum tables' stages of the first world and the
// special worlds keep their records, waves and the plain battle map (the lesson, the defence
// stage), the first world's second stage with an enemy base made from its level; every other stage is made from its
// level, which rises by one a stage and starts at 1 in the first world and at 21 in its hard mode and in the second
// world: more and sturdier enemies, a stronger enemy base, a longer field, more blue; the second world's enemies come
// at level 1, the first of each stage dropping twice the blue. So the second world opens past
// the first world's last stage; its co-op stage (1, 1) keeps the minimum tables' soul price
// and allows 3 minutes.
// Rewards on first clear: army units 2, 4 and 5 for the first world's stages 2, 3 and 4 (so
// units 4 and 5 are owned when the defence and 1 vs 1 open, after four and five stages),
// more army units, skills, the sample pet and captive units further on.

#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/StageFileRow.h"
#include "tests/support/tables/WaveFileRow.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class SampleCampaign {
  public:
    // Worlds from here on are special modes.
    static constexpr int kFirstSpecialWorld = 100;
    static constexpr int kInfiniteWorld = kFirstSpecialWorld;
    // The normal worlds' stage records.
    static std::vector<StageFileRow> CampaignStageRows();
    static constexpr int kStagesPerMode = 20;
    static constexpr int kHardStages = 20;
    // The stage reward kinds of army units, skills and pets.
    static constexpr int kArmyReward = 100;
    static constexpr int kSkillReward = 101;
    static constexpr int kPetReward = 102;

    // Every stage record, in (world, stage) order.
    static std::vector<StageFileRow> StageRows();
    // The enemy waves of every stage, the minimum tables' first.
    static std::vector<WaveFileRow> WaveRows();
    // (map name, map) of every stage record.
    static std::vector<std::pair<std::string, MapFileWriter>> Maps();
    // The level a stage of the campaign is made from (see above).
    static int Level(int world, int stage);

  private:
    static std::vector<std::pair<int, int>> Keys();
    static bool KeptFromMinimumTables(int world, int stage);
    static std::optional<StageFileRow> MinimumStage(int world, int stage);
    static StageFileRow KeptStage(int world, int stage);
    static StageFileRow MadeStage(int world, int stage);
    static std::vector<WaveFileRow> MadeWaves(int world, int stage);
    static void AddReward(StageFileRow* row);
    static int32_t EnemyBaseValue(int level);
    static int FieldWidth(int level);
};

} // namespace testsupport
