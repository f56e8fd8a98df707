// The stage battle in the real host: the walkover stage won to the result scene, and the
// time-limit stage lost when its time runs out.

#include "game/battle/SceneGame.h"

#include "game/foundation/player/UserDataManager.h"
#include "tests/support/app/SceneIndex.h"
#include "tests/support/battle/BattleWorld.h"

#include <gtest/gtest.h>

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

    BattleWorld m_world;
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

} // namespace
