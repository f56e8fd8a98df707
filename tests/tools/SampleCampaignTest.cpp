// The sample campaign as the game reads it from the sample files: every stage a world map
// offers has its record and its battle map, each normal world's stages grow harder, and the
// army units the defence and 1 vs 1 entries ask for are stage rewards before those open.

#include "tests/support/tables/SampleCampaign.h"

#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "tests/support/player/SampleCampaignPlayer.h"
#include "tests/support/tables/BufferFieldSource.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::BufferFieldSource;
using testsupport::MinimumGameData;
using testsupport::SampleCampaign;
using testsupport::SampleCampaignPlayer;
using testsupport::SampleDataFile;
using testsupport::SampleGameData;

using Key = std::pair<int, int>;

constexpr int kArmyReward = 100;
// The home screen's defence and 1 vs 1 entries show with these army units, and open after
// this many of the first world's stages.
constexpr int kDefenceUnit = 4;
constexpr int kDefenceStages = 4;
constexpr int kVsUnit = 5;
constexpr int kVsStages = 5;

class SampleCampaignFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (const SampleDataFile& file : SampleGameData::Files())
            m_files[file.relativePath] = file.bytes;
        BufferFieldSource stages(m_files.at("bin/maplist.bin"));
        for (int count = stages.ReadInt32(); count > 0; --count) {
            StageRecord record;
            record.Read(stages);
            m_stages[{record.world, record.stage}] = record;
        }
        BufferFieldSource waves(m_files.at("bin/mapenemy.bin"));
        for (int count = waves.ReadInt32(); count > 0; --count) {
            StageWaveRecord wave;
            wave.Read(waves);
            m_waves[{wave.world, wave.stage}].push_back(wave);
        }
    }

    // The enemy base's hit points, the enemies' count and their hit-point factor.
    std::vector<int> Strength(const Key& key) const
    {
        const StageRecord& record = m_stages.at(key);
        const std::vector<StageWaveRecord>& waves = m_waves.at(key);
        return {record.defenceBaseValue / 100, static_cast<int>(waves.size()),
                waves.front().strengthCode % 10000 / 100};
    }

    std::map<std::string, std::string> m_files;
    std::map<Key, StageRecord> m_stages;
    std::map<Key, std::vector<StageWaveRecord>> m_waves;
};

TEST_F(SampleCampaignFiles, EveryStageOfTheMapsHasItsRecordAndBattleMap)
{
    std::vector<Key> offered;
    for (int stage = 0; stage < 40; ++stage)
        offered.emplace_back(0, stage);
    for (int stage = 0; stage < 20; ++stage)
        offered.emplace_back(1, stage);
    offered.emplace_back(SampleCampaign::kInfiniteWorld, 0);
    offered.emplace_back(MinimumGameData::kDefenceWorld, MinimumGameData::kDefenceStage);
    for (const Key& key : offered) {
        const auto found = m_stages.find(key);
        ASSERT_NE(m_stages.end(), found) << key.first << ", " << key.second;
        EXPECT_GE(found->second.soulCost, 1) << key.first << ", " << key.second;
        EXPECT_GT(found->second.threeStarTime, 0) << key.first << ", " << key.second;
        EXPECT_EQ(1u, m_files.count("map/" + found->second.mapName)) << found->second.mapName;
    }
    EXPECT_EQ(offered.size(), m_stages.size());
}

// Along the stages each world makes (the first world from its third stage on, past the
// lesson and its waved second stage; the second world from its first), from the normal first
// world into its hard mode, and from the first world's last normal stage into the second
// world, no stage is easier than the one before.
TEST_F(SampleCampaignFiles, StagesGrowHarderAlongEachWorld)
{
    const struct {
        int world, first, last;
    } runs[] = {{0, 2, 39}, {1, 0, 19}};
    for (const auto& run : runs) {
        for (int stage = run.first + 1; stage <= run.last; ++stage) {
            const std::vector<int> before = Strength({run.world, stage - 1});
            const std::vector<int> now = Strength({run.world, stage});
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_GE(now[i], before[i]) << "world " << run.world << " stage " << stage << " measure " << i;
        }
        EXPECT_GT(Strength({run.world, run.last}), Strength({run.world, run.first})) << run.world;
    }
    const Key lastOfTheFirst{0, SampleCampaign::kStagesPerMode - 1};
    const std::vector<int> before = Strength(lastOfTheFirst);
    const std::vector<int> opening = Strength({1, 0});
    for (size_t i = 0; i < opening.size(); ++i)
        EXPECT_GE(opening[i], before[i]) << "the second world's first stage, measure " << i;
    EXPECT_GT(m_stages.at({1, 0}).blueMaximum, m_stages.at(lastOfTheFirst).blueMaximum);
    EXPECT_GT(m_stages.at({1, 19}).blueMaximum, m_stages.at({0, 19}).blueMaximum);
}

TEST_F(SampleCampaignFiles, TheDefenceAndVsUnitsAreRewardsOfTheStagesBeforeTheyOpen)
{
    const struct {
        int unit, stages;
    } gates[] = {{kDefenceUnit, kDefenceStages}, {kVsUnit, kVsStages}};
    for (const auto& gate : gates) {
        bool given = false;
        for (int stage = 0; stage < gate.stages; ++stage) {
            const StageRecord& record = m_stages.at({0, stage});
            given = given || (record.stageRewardKind == kArmyReward && record.stageRewardId == gate.unit);
        }
        EXPECT_TRUE(given) << "army unit " << gate.unit;
    }
    std::set<int> rewardKinds;
    bool captive = false;
    for (const auto& [key, record] : m_stages) {
        rewardKinds.insert(record.stageRewardKind);
        captive = captive || (record.rewardCode & 0xFFFFu) != 0;
    }
    EXPECT_EQ((std::set<int>{-1, 100, 101, 102}), rewardKinds);
    EXPECT_TRUE(captive);
}

// The player the battle simulator's new player plays as: the new account's units and skill,
// then the first-clear rewards and captives of the stages on the road before the stage only
// (the hard stages and the second world after the whole first world, the special worlds after
// its normal stages), a hero level up every three stages to the highest.
TEST(SampleCampaignPlayer, HasWhatTheStagesBeforeGaveAndNothingLater)
{
    const struct {
        int world, stage;
        std::vector<int> army, skills;
        int pet, heroLevel;
    } cases[] = {
        {0, 0, {0, 1}, {0}, 0, 1},
        {0, 7, {0, 1, 2, 4, 5}, {0, 1}, 0, 3},
        {0, 15, {0, 1, 2, 4, 5, 3, 6}, {0, 1, 2}, 1, 6},
        {0, 20, {0, 1, 2, 4, 5, 3, 6, 7}, {0, 1, 2}, 1, 7},
        {1, 0, {0, 1, 2, 4, 5, 3, 6, 7}, {0, 1, 2}, 1, 7},
        {SampleCampaign::kInfiniteWorld, 0, {0, 1, 2, 4, 5, 3, 6, 7}, {0, 1, 2}, 1, 7},
        {1, 10, {0, 1, 2, 4, 5, 3, 6, 7, 10}, {0, 1, 2, 4}, 1, MinimumGameData::kHeroMaximumLevel},
        {0, 39, {0, 1, 2, 4, 5, 3, 6, 7, 8}, {0, 1, 2, 3}, 1, MinimumGameData::kHeroMaximumLevel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + ", " + std::to_string(c.stage));
        const SampleCampaignPlayer player = SampleCampaignPlayer::Before(c.world, c.stage);
        EXPECT_EQ(c.army, player.Army());
        EXPECT_EQ(c.skills, player.Skills());
        EXPECT_EQ(c.pet, player.PetType());
        EXPECT_EQ(c.heroLevel, player.HeroLevel());
    }
}

} // namespace
