// The battle's inputs and decisions frame by frame: one event and one interface command per
// frame, none during the intro, hero moves refused while the hero cannot act, the pause and
// the quit holding the battle, and the phases the infinity world and the time limit decide.

#include "game/battle/EventQueue.h"
#include "game/battle/hud/HudCommand.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"
#include "tests/game/battle/scene/BattleSceneTest.h"

#include <functional>
#include <ostream>

namespace {

using testsupport::BattleWorld;

constexpr int kEnemyLayer = 1;
constexpr int kManaOrbEvent = 5;
constexpr int kWalkRight = 2;
constexpr int kStrikePose = 4;
constexpr int kFirstEnemy = 12;
constexpr int kCharacterSprite = 121;
// Longer than the walkover stage takes to be won.
constexpr int kDecisionFrames = 900;

class BattleCommandsTest : public BattleSceneTest {
  protected:
    // The time-limit stage, played into the fight.
    SceneGame* Fight()
    {
        SceneGame* battle = PlayStage(1, 1);
        return battle && RunToFighting() ? battle : nullptr;
    }

    static void PostWalkRight(SceneGame* battle) { battle->GetHud()->PostCommand(HudCommand::kMove, kWalkRight, 0, 0); }

    static bool IsWalking(const SceneGame* battle)
    {
        return battle->GetHero()->GetFSM()->GetCurrentState() == StateMoveWalk::Instance();
    }

    static double HeroX(const SceneGame* battle) { return battle->GetHero()->GetPosition().x; }
};

TEST_F(BattleCommandsTest, OneEventAndOneCommandAreTakenPerFrame)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    EventQueue* events = EventQueue::GetInstance();
    for (int i = 0; i < 3; ++i)
        events->Push(kManaOrbEvent, 300, 300, 0);
    PostWalkRight(battle);
    battle->GetHud()->PostCommand(HudCommand::kMove, 0, 0, 0);
    m_world.Frame();
    EXPECT_TRUE(IsWalking(battle));
    m_world.Frame();
    EXPECT_FALSE(IsWalking(battle));
    // Two frames took two of the three events.
    BattleEvent event;
    EXPECT_TRUE(events->Pop(&event));
    EXPECT_FALSE(events->Pop(&event));
}

TEST_F(BattleCommandsTest, EventsAndCommandsOfTheIntroAreDropped)
{
    SceneGame* battle = PlayStage(1, 1);
    ASSERT_NE(nullptr, battle);
    ASSERT_EQ(SceneGame::kIntro, battle->GetBattlePhase());
    EventQueue::GetInstance()->Push(kManaOrbEvent, 300, 300, 0);
    PostWalkRight(battle);
    m_world.Frame();
    ASSERT_TRUE(RunToFighting());
    m_world.Frames(2);
    BattleEvent event;
    EXPECT_FALSE(EventQueue::GetInstance()->Pop(&event));
    EXPECT_EQ(nullptr, battle->GetHud()->TakeCommand());
    EXPECT_FALSE(IsWalking(battle));
}

struct RefusedMoveCase {
    const char* name;
    std::function<void(UnitCharacter*)> disable;
};

void PrintTo(const RefusedMoveCase& c, std::ostream* out) { *out << c.name; }

class BattleRefusedMoveTest : public BattleCommandsTest, public ::testing::WithParamInterface<RefusedMoveCase> {};

TEST_P(BattleRefusedMoveTest, MoveDoesNothingWhileTheHeroCannotAct)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    GetParam().disable(battle->GetHero());
    PostWalkRight(battle);
    m_world.Frame();
    ASSERT_NE(nullptr, battle->GetHero());
    EXPECT_FALSE(IsWalking(battle));
}

INSTANTIATE_TEST_SUITE_P(
    BattleCommands, BattleRefusedMoveTest,
    ::testing::Values(RefusedMoveCase{"no hit points", [](UnitCharacter* hero) { hero->SetHp(hero->GetMaxHp(), 0); }},
                      RefusedMoveCase{"strike pose", [](UnitCharacter* hero) { hero->SetAnimation(kStrikePose); }}));

TEST_F(BattleCommandsTest, PauseStopsPhysicsAndUnitsUntilResumed)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    PostWalkRight(battle);
    m_world.Frames(30);
    ASSERT_TRUE(IsWalking(battle));
    battle->GetHud()->Pause();
    m_world.Frame();
    const double x = HeroX(battle);
    const double playTime = StageMapData::GetInstance()->GetPlayTime();
    m_world.Frames(60);
    EXPECT_TRUE(battle->GetHud()->IsPaused());
    EXPECT_DOUBLE_EQ(x, HeroX(battle));
    EXPECT_DOUBLE_EQ(playTime, StageMapData::GetInstance()->GetPlayTime());
    battle->GetHud()->Resume();
    m_world.Frames(30);
    EXPECT_GT(HeroX(battle), x);
}

TEST_F(BattleCommandsTest, AfterAQuitNothingRunsButTheReplies)
{
    SceneGame* battle = Fight();
    ASSERT_NE(nullptr, battle);
    PostWalkRight(battle);
    m_world.Frames(30);
    battle->SetInPlay(false);
    m_world.Frame();
    const double x = HeroX(battle);
    const double playTime = StageMapData::GetInstance()->GetPlayTime();
    m_world.Frames(60);
    EXPECT_DOUBLE_EQ(x, HeroX(battle));
    EXPECT_DOUBLE_EQ(playTime, StageMapData::GetInstance()->GetPlayTime());
    EXPECT_EQ(SceneGame::kFighting, battle->GetBattlePhase());
}

TEST_F(BattleCommandsTest, InfinityWorldIsNeverWon)
{
    AddStage(SceneGame::kInfinityWorld, 0);
    SceneGame* battle = PlayStage(SceneGame::kInfinityWorld, 0);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(battle->IsInfinityMode());
    for (int frame = 0; frame < kDecisionFrames; ++frame) {
        m_world.Frame();
        ASSERT_NE(SceneGame::kWon, battle->GetBattlePhase()) << "frame " << frame;
    }
    EXPECT_EQ(BattleWorld::kBattleScene, BattleWorld::SceneIndex());
}

struct FallenBaseCase {
    const char* name;
    bool timeLimit;
    bool won;
};

void PrintTo(const FallenBaseCase& c, std::ostream* out) { *out << c.name; }

class BattleFallenBaseTest : public BattleCommandsTest, public ::testing::WithParamInterface<FallenBaseCase> {};

TEST_P(BattleFallenBaseTest, FallenEnemyBaseWinsWithEnemiesLeftOnlyUnderATimeLimit)
{
    // A fallen enemy base from the start: the walkover's, or the defended record at 0.
    StageRecord* stage = AddStage(1, 9);
    stage->flag19 = GetParam().timeLimit;
    stage->timeLimitSeconds = 60;
    UserDataManager::GetInstance()->SetAttackGame(0, BattleWorld::kDefenceBaseHp, 0);
    SceneGame* battle = PlayStage(1, 9);
    ASSERT_NE(nullptr, battle);
    ASSERT_TRUE(RunToFighting());
    // An enemy far behind the base, out of everyone's reach.
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kCharacterSprite);
    battle->AddObject(kEnemyLayer, new UnitCharacter(battle, sprite, kFirstEnemy, 1180.0f, 380.0f, 1, 1, 0));
    const bool won = m_world.RunUntil([battle] { return battle->GetBattlePhase() >= SceneGame::kWon; }, kDecisionFrames);
    EXPECT_EQ(GetParam().won, won);
    EXPECT_EQ(nullptr, battle->GetTerrain()->GetEnemyBaseUnit());
    EXPECT_GT(battle->GetObjectCount(kEnemyLayer), 0);
}

INSTANTIATE_TEST_SUITE_P(BattleCommands, BattleFallenBaseTest,
                         ::testing::Values(FallenBaseCase{"time limit", true, true},
                                           FallenBaseCase{"no time limit", false, false}));

} // namespace
