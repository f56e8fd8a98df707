#include "tests/support/tables/SampleCampaign.h"

#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>

#include <iterator>
#include <optional>

namespace testsupport {

namespace {

constexpr int kLastNormalWorld = 1;
// Its stages are all made from their level, those of the minimum tables too; its enemies
// come at level 1, and the first of each stage drops twice the blue in ten pieces.
constexpr int kSecondWorld = 1;
constexpr int kSecondWorldEnemyLevel = 1;
constexpr int32_t kLeaderDropBonus = 20000;
constexpr int kFirstEnemyId = 12;
constexpr int kEnemyKinds = 13;
// Levels by mode and by world on top of the stage's slot.
constexpr int kLevelsPerMode = 20;
constexpr int kLevelsPerWorld = 20;
// Enemy strength codes: size, hit points and attack in tenths, two digits each.
constexpr int32_t kFullSize = 100000;
constexpr int32_t kHitPointsUnit = 100;
constexpr int32_t kFirstEnemyMilliseconds = 3000;
constexpr int32_t kEnemyGapMilliseconds = 4000;
// The first world's second stage: enemies 12, 13 and 12 come once each, 3, 8 and 13 seconds in.
constexpr int kWavedStageEnemies[] = {12, 13, 12};
constexpr int kWavedStage = 1;
constexpr int32_t kWavedStageGap = 5000;
constexpr int32_t kFullStrength = 101010;
// The battle field: the sample map's width, growing with the level, and its enemy base far
// enough from the right end that the fight at it, with the camera stopped at that end, stays
// left of the friend-support boxes in the screen's bottom right corner (164 points wide).
constexpr int kFieldWidth = 1200;
constexpr int kFieldGrowth = 40;
constexpr int kEnemyBaseInset = 300;
// The enemy base's hit points: a player's hero and the one or two units that reach the base at
// a time wear it down in about the stage's three-star time.
constexpr int32_t kBaseHitPoints = 600;
constexpr int32_t kBaseHitPointsPerLevel = 100;
constexpr int32_t kCoopTimeLimitSeconds = 180;
// The three-star time: a plain new player's battle ends within 1.2 times it, before the clock
// stops at 0 and the live score stops growing.
constexpr int kTargetSeconds = 60;
constexpr int kTargetSecondsPerLevel = 4;
// Enemies a stage: 3, and one more every this many levels.
constexpr int kLevelsPerEnemy = 8;

struct Reward {
    int world;
    int stage;
    int kind;
    int id;
    // Bits 0-15: the captive army units.
    uint32_t captives;
};

constexpr int kNone = -1;
// Army units 2, 4 and 5 by the first world's fifth stage; the pet is the sample pet (type 1). The first stage
// after the lesson holds army unit 1 captive (one a new player owns), so the first stage a new player looks at
// lists a reward.
constexpr Reward kRewards[] = {
    {0, 1, kNone, 0, 1u << 1},
    {0, 2, SampleCampaign::kArmyReward, 2, 0},
    {0, 3, SampleCampaign::kArmyReward, 4, 0},
    {0, 4, SampleCampaign::kArmyReward, 5, 0},
    {0, 5, SampleCampaign::kSkillReward, 1, 0},
    {0, 7, SampleCampaign::kArmyReward, 3, 0},
    {0, 9, SampleCampaign::kSkillReward, 2, 0},
    {0, 11, kNone, 0, 1u << 6},
    {0, 14, SampleCampaign::kPetReward, 1, 0},
    {0, 19, SampleCampaign::kArmyReward, 7, 0},
    {0, 24, SampleCampaign::kSkillReward, 3, 0},
    {0, 29, SampleCampaign::kArmyReward, 8, 0},
    {0, 39, kNone, 0, 1u << 9},
    {1, 5, SampleCampaign::kSkillReward, 4, 0},
    {1, 9, SampleCampaign::kArmyReward, 10, 0},
    {1, 14, SampleCampaign::kSkillReward, 5, 0},
    {1, 19, SampleCampaign::kArmyReward, 11, 0},
};

std::string StageMapName(int world, int stage)
{
    return "stage_" + std::to_string(world) + "_" + std::to_string(stage);
}

// The waves of the first world's second stage, which has none in the minimum tables.
std::vector<WaveFileRow> WavedStageWaves()
{
    std::vector<WaveFileRow> waves;
    for (size_t i = 0; i < std::size(kWavedStageEnemies); ++i) {
        WaveFileRow wave;
        wave.stage = kWavedStage;
        wave.enemyCharacter = kWavedStageEnemies[i];
        wave.strengthCode = kFullStrength;
        wave.repeatLimit = 1;
        wave.startTime = kFirstEnemyMilliseconds + kWavedStageGap * static_cast<int32_t>(i);
        wave.interval = kWavedStageGap;
        waves.push_back(wave);
    }
    return waves;
}

} // namespace

int SampleCampaign::Level(int world, int stage)
{
    if (world > kLastNormalWorld)
        return 1;
    return 1 + stage % kStagesPerMode + kLevelsPerMode * (stage / kStagesPerMode) + kLevelsPerWorld * world;
}

std::vector<std::pair<int, int>> SampleCampaign::Keys()
{
    std::vector<std::pair<int, int>> keys;
    for (int stage = 0; stage < kStagesPerMode + kHardStages; ++stage)
        keys.emplace_back(0, stage);
    for (int stage = 0; stage < kStagesPerMode; ++stage)
        keys.emplace_back(1, stage);
    keys.emplace_back(kInfiniteWorld, 0);
    keys.emplace_back(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage);
    return keys;
}

bool SampleCampaign::KeptFromMinimumTables(int world, int stage)
{
    return world != kSecondWorld && MinimumStage(world, stage).has_value();
}

std::optional<StageFileRow> SampleCampaign::MinimumStage(int world, int stage)
{
    for (const StageFileRow& row : MinimumGameData::StageRows())
        if (row.world == world && row.stage == stage)
            return row;
    return std::nullopt;
}

std::vector<StageFileRow> SampleCampaign::StageRows()
{
    std::vector<StageFileRow> rows;
    for (const auto& [world, stage] : Keys()) {
        rows.push_back(KeptFromMinimumTables(world, stage) ? KeptStage(world, stage) : MadeStage(world, stage));
        AddReward(&rows.back());
    }
    return rows;
}

std::vector<StageFileRow> SampleCampaign::CampaignStageRows()
{
    std::vector<StageFileRow> rows = StageRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const StageFileRow& row) { return row.world >= kFirstSpecialWorld; }),
               rows.end());
    return rows;
}

std::vector<WaveFileRow> SampleCampaign::WaveRows()
{
    std::vector<WaveFileRow> rows;
    for (const WaveFileRow& wave : MinimumGameData::WaveRows())
        if (KeptFromMinimumTables(wave.world, wave.stage))
            rows.push_back(wave);
    for (const WaveFileRow& wave : WavedStageWaves())
        rows.push_back(wave);
    for (const auto& [world, stage] : Keys()) {
        if (world > kLastNormalWorld || KeptFromMinimumTables(world, stage))
            continue;
        for (const WaveFileRow& wave : MadeWaves(world, stage))
            rows.push_back(wave);
    }
    return rows;
}

std::vector<std::pair<std::string, MapFileWriter>> SampleCampaign::Maps()
{
    std::vector<std::pair<std::string, MapFileWriter>> maps;
    for (const StageFileRow& row : StageRows()) {
        const bool kept = KeptFromMinimumTables(row.world, row.stage);
        maps.emplace_back(row.mapName,
                          kept ? MapFileWriter::BattleMap()
                               : MapFileWriter::BattleMap(FieldWidth(Level(row.world, row.stage)), kEnemyBaseInset));
    }
    return maps;
}

// The minimum tables' enemy base outlasts the tests' battles; a campaign stage's is made from its level.
StageFileRow SampleCampaign::KeptStage(int world, int stage)
{
    StageFileRow row = *MinimumStage(world, stage);
    if (world <= kLastNormalWorld && row.defenceBaseValue == MinimumGameData::kEnemyBaseValue)
        row.defenceBaseValue = EnemyBaseValue(Level(world, stage));
    return row;
}

StageFileRow SampleCampaign::MadeStage(int world, int stage)
{
    const int level = Level(world, stage);
    StageFileRow row;
    row.world = world;
    row.stage = stage;
    row.blueMinimum = 1 + level;
    row.blueMaximum = 5 + 2 * level;
    row.dropWeight1 = 1;
    row.dropWeight2 = 1;
    row.dropWeight3 = 1;
    row.dropLevelMinimum = 1;
    row.dropLevelMaximum = 5;
    row.stageRewardKind = kNone;
    row.grade2Chance = 50;
    row.grade3Factor = 3;
    row.soulCost = static_cast<uint16_t>(world == 0 && stage < kStagesPerMode ? 1 : 2);
    row.defenceBaseValue = world > kLastNormalWorld ? MinimumGameData::kEnemyBaseValue : EnemyBaseValue(level);
    row.mapName = StageMapName(world, stage);
    row.threeStarTime = static_cast<uint16_t>(kTargetSeconds + kTargetSecondsPerLevel * level);
    // A co-op stage of the minimum tables stays one: its flag and soul price, with time for a
    // new player's army to reach the boss.
    const std::optional<StageFileRow> minimum = MinimumStage(world, stage);
    if (minimum && minimum->flag19 != 0) {
        row.flag19 = minimum->flag19;
        row.timeLimitSeconds = kCoopTimeLimitSeconds;
        row.soulCost = minimum->soulCost;
    }
    return row;
}

std::vector<WaveFileRow> SampleCampaign::MadeWaves(int world, int stage)
{
    const int level = Level(world, stage);
    const int32_t strength = kFullSize + (10 + level / 2) * kHitPointsUnit + 10 + level / 4;
    std::vector<WaveFileRow> waves;
    for (int i = 0; i < 3 + level / kLevelsPerEnemy; ++i) {
        WaveFileRow wave;
        wave.world = world;
        wave.stage = stage;
        wave.enemyCharacter = kFirstEnemyId + (level + i) % kEnemyKinds;
        wave.strengthCode = strength;
        wave.repeatLimit = 1;
        wave.startTime = kFirstEnemyMilliseconds + kEnemyGapMilliseconds * i;
        wave.interval = kEnemyGapMilliseconds;
        if (world == kSecondWorld) {
            wave.costume = kSecondWorldEnemyLevel;
            wave.dropBonusCode = i == 0 ? kLeaderDropBonus : 0;
        }
        waves.push_back(wave);
    }
    return waves;
}

void SampleCampaign::AddReward(StageFileRow* row)
{
    for (const Reward& reward : kRewards) {
        if (reward.world != row->world || reward.stage != row->stage)
            continue;
        row->stageRewardKind = reward.kind;
        row->stageRewardId = reward.id;
        row->rewardCode = reward.captives;
    }
}

// Hit points x 100 + level.
int32_t SampleCampaign::EnemyBaseValue(int level)
{
    return (kBaseHitPoints + kBaseHitPointsPerLevel * level) * 100 + 2 + level / 10;
}

int SampleCampaign::FieldWidth(int level)
{
    return kFieldWidth + kFieldGrowth * level;
}

} // namespace testsupport
