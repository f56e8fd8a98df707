// The battle's inputs and decisions frame by frame: one event and one interface command per
// frame, none during the intro, hero moves refused while the hero cannot act, the pause and
// the quit holding the battle, the phases the infinity world and the time limit decide, and
// a terrain object opening before the walking hero and releasing mana orbs.

#include "game/battle/hud/HudCommand.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/events/EventQueue.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitTerrainNormalObject.h"
#include "game/units/states/StateMoveWalk.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/sprites/BattleSprites.h"

#include <algorithm>

#include <functional>
#include <ostream>

namespace {

using testsupport::BattleSprites;
using testsupport::BattleWorld;
using testsupport::MapFileWriter;

constexpr int kStrikePose = 4;
// Longer than the walkover stage takes to be won.
constexpr int kDecisionFrames = 900;
constexpr int kTerrainObject = 2;
constexpr int kObjectX = 600;
// The hero opens a terrain object from this many pixels before its segment's end.
constexpr double kReach = 128.0;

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

    // The time-limit stage with one terrain object of the sheet showing the animation, at
    // kObjectX on the ground, played into the fight.
    SceneGame* FightBesideTerrainObject(int sheet, int animation)
    {
        MapFileWriter map = MapFileWriter::BattleMap();
        map.Add(MapFileWriter::GameObject(kTerrainObject, sheet, kObjectX, 380, {animation}));
        WriteMap(map, StageTable::GetInstance()->FindStage(1, 1)->mapName);
        return Fight();
    }

    static UnitTerrainNormalObject* TerrainObject(const SceneGame* battle)
    {
        UnitTerrainNormalObject* object = nullptr;
        for (const auto& unit : battle->GetTerrain()->GetObjectUnits()) {
            if (auto* found = dynamic_cast<UnitTerrainNormalObject*>(unit.get()))
                object = found;
        }
        return object;
    }

    // The end of the ground segment the terrain object stands on; 0 without one.
    static double TerrainObjectGroundEnd()
    {
        const std::vector<GroundPoint>& ground = StageMapData::GetInstance()->GetGroundPoints();
        const auto end =
            std::find_if(ground.begin(), ground.end(), [](const GroundPoint& p) { return p.x > kObjectX; });
        return end == ground.end() ? 0.0 : end->x;
    }

    // Walks the hero that way while `going` holds (at most 10 s), then `moreFrames` frames
    // more; `frame` runs each frame.
    static void WalkWhile(SceneGame* battle, int direction, const std::function<bool()>& going, int moreFrames,
                          const std::function<void()>& frame)
    {
        battle->GetHud()->PostCommand(HudCommand::kMove, direction, 0, 0);
        for (int i = 0; going() && i < 10 * 60; ++i)
            frame();
        for (int i = 0; i < moreFrames; ++i)
            frame();
    }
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

void PrintTo(const RefusedMoveCase& c, std::ostream* out)
{
    *out << c.name;
}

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

void PrintTo(const FallenBaseCase& c, std::ostream* out)
{
    *out << c.name;
}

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
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetArmy);
    battle->AddObject(kEnemyLayer, new UnitCharacter(battle, sprite, kFirstEnemy, 1180.0f, 380.0f, 1, 1, 0));
    const bool won =
        m_world.RunUntil([battle] { return battle->GetBattlePhase() >= SceneGame::kWon; }, kDecisionFrames);
    EXPECT_EQ(GetParam().won, won);
    EXPECT_EQ(nullptr, battle->GetTerrain()->GetEnemyBaseUnit());
    EXPECT_GT(battle->GetObjectCount(kEnemyLayer), 0);
}

INSTANTIATE_TEST_SUITE_P(BattleCommands, BattleFallenBaseTest,
                         ::testing::Values(FallenBaseCase{"time limit", true, true},
                                           FallenBaseCase{"no time limit", false, false}));

// An object of the character set: animation 9 unfolds it, 13 loops, both five steps of 100 ms.
TEST_F(BattleCommandsTest, TerrainObjectOpensWithinReachOfTheHeroAndReleasesAManaOrbPerLoop)
{
    constexpr int kUnfold = 9;
    constexpr int kLoop = 13;
    SceneGame* battle = FightBesideTerrainObject(BattleSprites::kCharacterSet, kUnfold);
    ASSERT_NE(nullptr, battle);
    UnitTerrainNormalObject* object = TerrainObject(battle);
    ASSERT_NE(nullptr, object);
    const double groundEndX = TerrainObjectGroundEnd();
    ASSERT_LT(HeroX(battle) + kReach, groundEndX);

    // The hero walks past the object and back. At every frame the object is open exactly
    // while the hero is within reach (on the frame the hero crosses, either way); each time
    // animation 13 comes round to its first step, one orb leaves from the object's top.
    EventQueue* events = EventQueue::GetInstance();
    std::vector<int> orbFrames;
    int loops = 0;
    int openFrames = 0;
    auto step = [&] {
        const double before = HeroX(battle);
        const bool wasLooping = object->GetDrawIndex() == kLoop && object->GetStepIndex() == 4;
        m_world.Frame();
        const bool reachBefore = before + kReach >= groundEndX;
        const bool reachAfter = HeroX(battle) + kReach >= groundEndX;
        if (reachBefore == reachAfter) {
            EXPECT_EQ(!reachAfter, object->IsClosed()) << "frame " << m_world.Host().FrameCount();
        }
        openFrames += !object->IsClosed();
        loops += wasLooping && object->GetDrawIndex() == kLoop && object->GetStepIndex() == 0;
        BattleEvent event;
        while (events->Pop(&event)) {
            EXPECT_EQ(kManaOrbEvent, event.type);
            EXPECT_EQ(static_cast<int>(object->GetPosition().x), event.p1);
            EXPECT_LT(event.p2, object->GetPosition().y);
            orbFrames.push_back(m_world.Host().FrameCount());
        }
    };
    auto walkWhile = [&](int direction, const std::function<bool()>& going, int moreFrames) {
        WalkWhile(battle, direction, going, moreFrames, step);
    };
    walkWhile(
        kWalkRight, [&] { return HeroX(battle) + kReach < groundEndX; }, 90);
    ASSERT_FALSE(object->IsClosed());
    walkWhile(
        kWalkLeft, [&] { return HeroX(battle) + kReach >= groundEndX; }, 30);
    ASSERT_LT(HeroX(battle) + kReach, groundEndX);
    EXPECT_TRUE(object->IsClosed());
    const size_t orbsWhenClosed = orbFrames.size();
    for (int frame = 0; frame < 60; ++frame)
        step();
    EXPECT_EQ(orbsWhenClosed, orbFrames.size());

    EXPECT_EQ(loops, static_cast<int>(orbFrames.size()));
    // Five steps unfolding, then an orb every five steps (30 to 36 frames) while open.
    const int orbs = static_cast<int>(orbFrames.size());
    EXPECT_GE(orbs, 3);
    EXPECT_GE(orbs, (openFrames - 36) / 36 - 1);
    EXPECT_LE(orbs, (openFrames - 30) / 30 + 1);
    for (size_t i = 1; i < orbFrames.size(); ++i) {
        EXPECT_GE(orbFrames[i] - orbFrames[i - 1], 30) << i;
        EXPECT_LE(orbFrames[i] - orbFrames[i - 1], 36) << i;
    }
}

// A one-step object (the prop set's) tilts up within reach of the hero and back down out of
// it, and never releases a mana orb.
TEST_F(BattleCommandsTest, AOneStepTerrainObjectTiltsWithTheHerosReachAndReleasesNoMana)
{
    constexpr int kOneStepLoop = 13;
    constexpr float kTiltedBack = 80.0f;
    SceneGame* battle = FightBesideTerrainObject(BattleSprites::kPropSet, kOneStepLoop);
    ASSERT_NE(nullptr, battle);
    UnitTerrainNormalObject* object = TerrainObject(battle);
    ASSERT_NE(nullptr, object);
    const double groundEndX = TerrainObjectGroundEnd();
    ASSERT_LT(HeroX(battle) + kReach, groundEndX);
    EXPECT_EQ(kTiltedBack, object->GetTiltTween().GetX());

    EventQueue* events = EventQueue::GetInstance();
    int orbs = 0;
    auto step = [&] {
        m_world.Frame();
        BattleEvent event;
        while (events->Pop(&event))
            orbs += event.type == kManaOrbEvent;
    };
    const auto outOfReach = [&] { return HeroX(battle) + kReach < groundEndX; };
    const auto withinReach = [&] { return !outOfReach(); };
    WalkWhile(battle, kWalkRight, outOfReach, 90, step);
    EXPECT_FALSE(object->IsClosed());
    EXPECT_EQ(0.0f, object->GetTiltTween().GetX()) << "risen";
    EXPECT_EQ(0, object->GetStepIndex());
    WalkWhile(battle, kWalkLeft, withinReach, 90, step);
    EXPECT_TRUE(object->IsClosed());
    EXPECT_EQ(kTiltedBack, object->GetTiltTween().GetX()) << "tilted back";
    EXPECT_EQ(0, orbs);
}

} // namespace
