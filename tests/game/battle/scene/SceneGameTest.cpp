// The stage battle in the real host: the walkover stage won to the result scene, the
// time-limit stage lost when its time runs out, and the damage a co-op battle deals its boss.

#include "game/battle/SceneGame.h"

#include "game/battle/terrain/Terrain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/units/UnitBox2dObject.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/battle/BattleWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using testsupport::BattleWorld;

const char* const kNoServer = "http://127.0.0.1:9/gs/";

class SceneGameTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_world.Prepare(&error)) << error;
        BattleWorld::UseServer(kNoServer);
    }

    // Starts the battle of a stage; the scene has not updated yet.
    SceneGame* StartStage(int world, int stage)
    {
        EXPECT_TRUE(BattleWorld::LoadMap(world, stage));
        m_world.Start();
        return BattleWorld::Battle();
    }

    BattleWorld m_world{BattleWorld::Pixels::Unread};
};

TEST_F(SceneGameTest, WalkoverStagePaysOfflineAndReachesTheResultScene)
{
    ASSERT_NE(nullptr, StartStage(1, 0));
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kResultScene; }, 3000));
    UserDataManager* user = UserDataManager::GetInstance();
    EXPECT_EQ(BattleWorld::kSoul - 1, user->GetPlayerValues()->soul);
    EXPECT_EQ(1, user->GetBattle()->resultCode);
}

TEST_F(SceneGameTest, TimeLimitStageIsLostWhenTheTimeRunsOut)
{
    ASSERT_NE(nullptr, StartStage(1, 1));
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kResultScene; }, 3000));
    const BattleRecord* record = UserDataManager::GetInstance()->GetBattle();
    EXPECT_EQ(0, record->resultCode);
    EXPECT_GT(record->endTime, 20.0);
}

struct CoopBlow {
    const char* name;
    int32_t damage;
    int resultCode;
};

void PrintTo(const CoopBlow& blow, std::ostream* out)
{
    *out << blow.name;
}

class SceneGameCoopTest : public SceneGameTest, public ::testing::WithParamInterface<CoopBlow> {};

// The time-limit stage is a co-op stage: its enemy base is the attack's boss, with the hit
// points the attack has left; the attack record keeps what this battle took off them.
TEST_P(SceneGameCoopTest, TheAttackRecordKeepsTheDamageDealtToTheBossWhetherWonOrLost)
{
    constexpr int32_t kHpLeft = 600;
    UserDataManager* user = UserDataManager::GetInstance();
    user->AddBattleTime(777); // an earlier attack's damage, which a new attack starts without
    user->SetAttackGame(3, BattleWorld::kDefenceBaseHp, kHpLeft);
    SceneGame* battle = StartStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetBattlePhase() == SceneGame::kFighting; }, 600));
    UnitBox2dObject* boss = battle->GetTerrain()->GetEnemyBaseUnit();
    ASSERT_NE(nullptr, boss);
    ASSERT_EQ(kHpLeft, boss->GetHp());
    const int32_t hpAfterBlow = std::max(0, boss->TakeDamage(GetParam().damage, false, nullptr, true));
    ASSERT_TRUE(m_world.RunUntil([] { return BattleWorld::SceneIndex() == kResultScene; }, 3000));
    EXPECT_EQ(GetParam().resultCode, user->GetBattle()->resultCode);
    EXPECT_GT(user->GetAttackGame().damageDealt, 0);
    EXPECT_EQ(kHpLeft - hpAfterBlow, user->GetAttackGame().damageDealt);
}

INSTANTIATE_TEST_SUITE_P(SceneGame, SceneGameCoopTest,
                         ::testing::Values(CoopBlow{"time runs out", 250, 0}, CoopBlow{"boss falls", 5000, 1}));

} // namespace
