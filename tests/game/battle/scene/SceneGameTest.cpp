// The stage battle in the real host: loading, the walkover stage to the result scene, the
// phases a time limit and the infinity world decide.

#include "game/battle/SceneGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "tests/support/battle/BattleWorld.h"

#include <gtest/gtest.h>

namespace {

using testsupport::BattleWorld;

constexpr int kResultScene = 6;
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

TEST_F(SceneGameTest, LoadingRunsInitInTheThirteenthFrameAndCompletesInTheNineteenth)
{
    SceneGame* battle = StartStage(1, 0);
    ASSERT_NE(nullptr, battle);
    m_world.Frames(12);
    EXPECT_EQ(nullptr, battle->GetHud());
    m_world.Frame();
    EXPECT_NE(nullptr, battle->GetHud());
    EXPECT_NE(nullptr, battle->GetHero());
    m_world.Frames(5);
    EXPECT_EQ(18, battle->GetLoadingStep());
    EXPECT_EQ(SceneGame::kLoading, battle->GetState());
    m_world.Frame();
    EXPECT_EQ(19, battle->GetLoadingStep());
}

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
