// A new guest walks the whole sample campaign against the world with the scripts and values
// the game sends: each stage paid as the battle starts it and its result sent as the result
// screen sends it, in order through the first world, its hard mode and the second world (its
// co-op stage on the sample friend's attack), then the infinite mode's stage. Souls come back
// only with the world's clock, which the test moves to the world's next charge whenever a
// start is refused for want of souls. Every result is taken with its clear, and at each
// threshold the player data the game loads holds what the lobby's gates read: the clears,
// and the army units the defence and 1 vs 1 entries ask for.

#include "port/core/Clock.h"
#include "tests/support/tables/SampleCampaign.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/tools/local_world/LocalWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace {

using localworldtest::QueryInt;
using localworldtest::ScriptReply;
using localworldtest::SignedInWorld;
using testsupport::SampleCampaign;
using testsupport::StageFileRow;

// A clear well inside every stage's three-star time.
constexpr int kPlaySeconds = 30;
// Charges to wait for at most before one start.
constexpr int kMostCharges = 20;
// The lobby's gates: the stages of the first world cleared and the army unit owned.
constexpr int kLotteryStages = 3;
constexpr int kDefenceStages = 4;
constexpr int kDefenceUnit = 4;
constexpr int kVsStages = 5;
constexpr int kVsUnit = 5;

class SampleCampaignWalk : public SignedInWorld {
  protected:
    void SetUp() override
    {
        SignedInWorld::SetUp();
        // Half a second into a whole second, so no reading straddles one.
        m_now = std::floor(port::Clock::RealTime()) + 0.5;
        port::Clock::SetRealTimeSource([this] { return m_now.load(); });
    }
    void TearDown() override { port::Clock::SetRealTimeSource({}); }

    std::string Own() const { return Seq() + "&email=" + kEmail; }

    // The stage's paid start; while souls are short, the clock moves to the world's next charge.
    void Start(int world, int stage)
    {
        for (int charge = 0; charge <= kMostCharges; ++charge) {
            const ScriptReply paid = StartStage(Own(), world, stage);
            ASSERT_NE(nullptr, paid.Server()) << paid.status << " " << paid.body;
            if (paid.Int("ret") == 1)
                return;
            ASSERT_GT(paid.Int("soultime"), 0) << "short of souls with no charge to come";
            m_now = m_now.load() + paid.Int("soultime");
        }
        FAIL() << "no soul came back";
    }

    // The result screen's stage result of a clear in kPlaySeconds that claims nothing.
    void Clear(int world, int stage, const std::string& withFriends)
    {
        m_now = m_now.load() + kPlaySeconds;
        const ScriptReply result =
            Call("game_result_info.php",
                 Own() + "&byClear=1&byWorldIndex=" + std::to_string(world) + "&byStageIndex=" + std::to_string(stage) +
                     "&nGetExp=0&nGetBlue=0&nPlayTime=" + std::to_string(kPlaySeconds) +
                     "&byPetType=0&nPetGetExp=0&nInfinityScore=0" + withFriends +
                     "&nSupportSoul_1=0&nSupportSoul_2=0&nStageScore=300&nScoreAttack=100&nScoreSkill=100"
                     "&nScoreTime=100&nTutorialBit=0&nBossPetBit=0");
        ASSERT_EQ(1, result.Int("bySuccess")) << result.body;
        EXPECT_EQ(1, result.Int("byClear"));
        EXPECT_EQ(1, result.Int("nClearCount"));
    }

    void Play(int world, int stage)
    {
        SCOPED_TRACE("stage (" + std::to_string(world) + ", " + std::to_string(stage) + ")");
        Start(world, stage);
        Clear(world, stage, "&byWithFriendsStage=0&nWithFriendsGameIDX=0&nWithFriendsDamage=0");
    }

    // The co-op stage on the sample friend's attack: joined from the co-op list, then played.
    void PlayCoop(int world, int stage)
    {
        SCOPED_TRACE("co-op stage (" + std::to_string(world) + ", " + std::to_string(stage) + ")");
        const std::string where = "&world=" + std::to_string(world) + "&stage=" + std::to_string(stage);
        const int64_t attack =
            QueryInt(Database(), "SELECT game_index FROM coop_attacks WHERE world = " + std::to_string(world) +
                                     " AND stage = " + std::to_string(stage));
        ASSERT_GT(attack, 0);
        const ScriptReply joined = Call("coop_attack_join.php", Own() + "&gameidx=" + std::to_string(attack) + where);
        ASSERT_EQ(1, joined.Int("ret")) << joined.body;
        Start(world, stage);
        Clear(world, stage,
              "&byWithFriendsStage=1&nWithFriendsGameIDX=" + std::to_string(attack) + "&nWithFriendsDamage=1");
    }

    // The army units of the player data the game loads.
    std::set<int> Armies() const
    {
        std::set<int> armies;
        for (const auto& row : PlayerData(m_seq).Rows("ArmyData"))
            armies.insert(std::stoi(row.at("byArmyIndex")));
        return armies;
    }
    // The player data's cleared stages of a world, as the game's clear mask.
    uint64_t ClearMask(int world) const
    {
        uint64_t mask = 0;
        for (const auto& row : PlayerData(m_seq).Rows("stageinfo")) {
            if (std::stoi(row.at("worldindex")) == world && std::stoi(row.at("clearcount")) > 0)
                mask |= uint64_t{1} << std::stoi(row.at("stageindex"));
        }
        return mask;
    }

    std::atomic<double> m_now{0};
};

TEST_F(SampleCampaignWalk, ANewGuestClearsEveryStageInOrder)
{
    const struct {
        int stages;
        int unit;
    } gates[] = {{kLotteryStages, -1}, {kDefenceStages, kDefenceUnit}, {kVsStages, kVsUnit}};
    for (int stage = 0; stage < SampleCampaign::kStagesPerMode; ++stage) {
        Play(0, stage);
        for (const auto& gate : gates) {
            if (stage + 1 != gate.stages)
                continue;
            EXPECT_EQ((uint64_t{1} << gate.stages) - 1, ClearMask(0)) << gate.stages << " stages";
            if (gate.unit >= 0) {
                EXPECT_EQ(1u, Armies().count(gate.unit)) << "army unit " << gate.unit;
            }
        }
    }
    for (int stage = SampleCampaign::kStagesPerMode; stage < 2 * SampleCampaign::kStagesPerMode; ++stage)
        Play(0, stage);
    for (const StageFileRow& row : testsupport::SampleGameData::StageRows()) {
        if (row.world == 1 && row.flag19 != 0)
            PlayCoop(row.world, row.stage);
        else if (row.world == 1)
            Play(row.world, row.stage);
    }
    Play(SampleCampaign::kInfiniteWorld, 0);
    EXPECT_EQ((uint64_t{1} << 2 * SampleCampaign::kStagesPerMode) - 1, ClearMask(0));
    EXPECT_EQ((uint64_t{1} << SampleCampaign::kStagesPerMode) - 1, ClearMask(1));
    EXPECT_EQ(12u, Armies().size()) << "every army unit is a reward or owned from the start";
}

} // namespace
