/*
 * Follows units into, out of and back to the battle: the entrance, standing ready, freezing,
 * recall, the victory hop, rescue from below the map and scattering. A unit added to the bed
 * starts in StateCreate; the tests step frames until the wanted state comes or force it through
 * the state machine, then compare singleton state pointers and body positions. Where a table of
 * rows is used, a row ends by marking its unit dead and running a frame of zero length, so that
 * the next row starts without it.
 */
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCreate.h"
#include "game/units/states/StateGlobal.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/StateRecall.h"
#include "game/units/states/StateStageClear.h"
#include "game/units/states/StateWait.h"
#include "game/units/states/reactions/StateFreeze.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::MinimumGameData;

b2Vec2 Place(const UnitCharacter* unit)
{
    return unit->GetPhysicsBody()->GetPosition();
}

class StatesSpawnTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 2000, kGroundY); }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(StatesSpawnTest, TheEntranceSlidesFlyersAndBossesAndHoldsWalkersForTheSlideTime)
{
    struct Row {
        int id;
        bool enemy;
        double seconds;
        float slide;
        int animation;
        State<UnitCharacter>* next;
    };
    // Slides go the way the unit faces: flyers cover 1.5 m and the boss 3.5 m, allies to +x and
    // enemies to -x. Sliding units play animation 1, held walkers animation 0.
    const Row rows[] = {
        {5, false, 1.0, 0.0f, 0, StateMoveWalk::Instance()}, {9, false, 1.0, 1.5f, 1, StateMoveFly::Instance()},
        {21, true, 1.0, -1.5f, 1, StateMoveFly::Instance()}, {1000, true, 2.5, -3.5f, 1, StateMoveWalk::Instance()},
        {12, true, 1.0, 0.0f, 0, StateMoveWalk::Instance()},
    };
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 1000, kGroundY, row.enemy);
        const b2Vec2 start = Place(unit);
        const std::string name = "id " + std::to_string(row.id);
        // The division is exact, as 0.125 is a power of two: 1.0 s gives 8 frames and 2.5 s gives
        // 20. The unit has to be in StateCreate through the last of them and leaves it on the
        // frame after.
        const int frames = static_cast<int>(row.seconds / 0.125);
        for (int frame = 1; frame <= frames; ++frame) {
            m_bed.Frame(0.125);
            ASSERT_EQ(StateCreate::Instance(), unit->GetFSM()->GetCurrentState()) << name << " at frame " << frame;
            EXPECT_EQ(row.animation, unit->GetAnimation()) << name;
        }
        EXPECT_NEAR(start.x + row.slide, Place(unit).x, 0.01) << name;
        m_bed.Frame(0.125);
        EXPECT_EQ(row.next, unit->GetFSM()->GetCurrentState()) << name;
        unit->SetAlive(false);
        m_bed.Frame(0.0);
    }
}

TEST_F(StatesSpawnTest, WaitMadeCurrentWithoutEnteringHandsTheHeroToReadyWhereItIs)
{
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, kGroundY, false);
    m_bed.Frames(80);
    ASSERT_EQ(StateMoveWalk::Instance(), hero->GetFSM()->GetCurrentState());
    State<UnitCharacter>* previous = hero->GetFSM()->GetPreviousState();
    // SetCurrentState swaps the state without running StateWait::Enter, which is why neither the
    // extra second nor the search for a base comes into play here.
    hero->GetFSM()->SetCurrentState(StateWait::Instance());
    const b2Vec2 before = Place(hero);
    EXPECT_EQ(previous, hero->GetFSM()->GetPreviousState()) << "previous is not touched";
    // StateWait::Enter would have put off standing by a second.
    m_bed.Frame();
    EXPECT_EQ(StateReady::Instance(), hero->GetFSM()->GetCurrentState());
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_NEAR(before.x, Place(hero).x, 0.1);

    // Entered the usual way, StateWait looks for the player's base on the terrain: without one
    // the unit leaves the battle.
    hero->GetFSM()->ChangeState(StateWait::Instance());
    EXPECT_FALSE(hero->IsAlive());
}

TEST_F(StatesSpawnTest, AFrozenUnitHoldsStillAndComesBackThroughItsEntrance)
{
    struct Row {
        int id;
        bool enemy;
        // The entrance replayed with a slide time of 0: flyers jump to its end, bosses slide again.
        float jump;
        State<UnitCharacter>* after;
    };
    const Row rows[] = {{3, false, 0.0f, StateMoveWalk::Instance()},
                        {9, false, 1.5f, StateMoveFly::Instance()},
                        {1000, true, 0.0f, StateCreate::Instance()}};
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 1000, kGroundY, row.enemy);
        // Four seconds outlast even the boss's 2.5 s entrance, so the unit is walking or flying
        // when the freeze comes.
        m_bed.Frames(4, 1.0);
        unit->SetInWater(1);
        // A slow on a unit in water freezes it at the next frame; water alone only changes a
        // walker's speed, as StatesMoveTest shows.
        unit->ApplySlow(0.5f, 3.0);
        m_bed.Frame(0.1);
        ASSERT_EQ(StateFreeze::Instance(), unit->GetFSM()->GetCurrentState()) << row.id;
        // The body falls asleep at the freeze's first update, after one more physics step.
        m_bed.Frame(0.1);
        const b2Vec2 frozen = Place(unit);
        // The slow lasts 3 s. By the end of this loop 0.1 + 0.1 + 27 * 0.1 = 2.9 s have passed, so
        // the freeze must still hold; the 0.2 s frame after it goes past 3 s and thaws the unit.
        for (int frame = 0; frame < 27; ++frame) {
            m_bed.Frame(0.1);
            EXPECT_EQ(StateFreeze::Instance(), unit->GetFSM()->GetCurrentState()) << row.id;
            EXPECT_LT(unit->GetAge(), 1e-9) << row.id << ": the animation clock holds";
            EXPECT_FALSE(unit->GetPhysicsBody()->IsAwake()) << row.id;
        }
        EXPECT_NEAR(frozen.x, Place(unit).x, 1e-4) << row.id;
        EXPECT_NEAR(frozen.y, Place(unit).y, 1e-4) << row.id;
        unit->SetInWater(0);
        m_bed.Frame(0.2);
        EXPECT_EQ(StateCreate::Instance(), unit->GetFSM()->GetCurrentState()) << row.id;
        EXPECT_TRUE(unit->GetPhysicsBody()->IsAwake()) << row.id;
        // The first update of the replayed entrance makes the flyer's 1.5 m jump and the second
        // leaves StateCreate. The boss is still there after both because it slides again.
        m_bed.Frame(0.01);
        EXPECT_NEAR(frozen.x + row.jump, Place(unit).x, 0.05) << row.id;
        m_bed.Frame(0.01);
        EXPECT_EQ(row.after, unit->GetFSM()->GetCurrentState()) << row.id;
        unit->SetAlive(false);
        m_bed.Frame(0.0);
    }
}

TEST_F(StatesSpawnTest, RecallStandsTheHeroReadyAndWithoutAHeroWalksOrFliesOnTheSpot)
{
    struct Row {
        int id;
        State<UnitCharacter>* next;
    };
    // The hero's row is cleared away before the walker and the flyer are added, so those two are
    // recalled with no hero in the battle.
    const Row rows[] = {{MinimumGameData::kHeroId, StateReady::Instance()},
                        {3, StateMoveWalk::Instance()},
                        {9, StateMoveFly::Instance()}};
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 600, kGroundY, false);
        m_bed.Frames(3);
        unit->GetFSM()->ChangeState(StateRecall::Instance());
        EXPECT_EQ(0, unit->GetAnimation());
        const b2Vec2 before = Place(unit);
        unit->Update();
        EXPECT_EQ(row.next, unit->GetFSM()->GetCurrentState()) << row.id;
        EXPECT_TRUE(unit->GetEffects().empty()) << row.id << ": nobody to arrive at";
        EXPECT_NEAR(before.x, Place(unit).x, 0.01) << row.id;
        unit->SetAlive(false);
        m_bed.Frame(0.0);
    }
}

TEST_F(StatesSpawnTest, TheRecallEffectCallsTheUnitBackWhenItHasPlayed)
{
    m_bed.WriteSprites({{BattleSprites::kEffectSet, {{16, 250}}}});
    UnitCharacter* unit = m_bed.Add(3, 600, kGroundY, false);
    m_bed.Frames(70, 1.0 / 60, true);
    ASSERT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState());
    // Row 16 of the effect set plays for 250 ms. After 14 frames 233 ms have passed and the unit
    // still walks; after 16 it is 267 ms, the effect is over and its end puts the unit into
    // StateRecall.
    ASSERT_TRUE(unit->AddEffect(kSheetEffect, 16, 0));
    m_bed.Frames(14, 1.0 / 60, true);
    EXPECT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState()) << "still playing";
    m_bed.Frames(2, 1.0 / 60, true);
    EXPECT_EQ(StateRecall::Instance(), unit->GetFSM()->GetCurrentState());
    m_bed.Frame();
    EXPECT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState());
}

TEST_F(StatesSpawnTest, AfterAVictoryWalkersHopOnlyFromTheGroundAndFlyersFlyOn)
{
    UnitCharacter* walker = m_bed.Add(3, 600, kGroundY, false);
    UnitCharacter* flyer = m_bed.Add(9, 900, kGroundY, false);
    m_bed.Frames(90);
    walker->GetFSM()->ChangeState(StateStageClear::Instance());
    flyer->GetFSM()->ChangeState(StateStageClear::Instance());
    // After a victory the solid fixtures accept only category bit 1, and a sensor's mask and
    // category of 0 match nothing in Box2D's filter.
    for (const b2Fixture* fixture = walker->GetPhysicsBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        EXPECT_EQ(fixture->IsSensor() ? 0 : 1, fixture->GetFilterData().maskBits);
        if (fixture->IsSensor()) {
            EXPECT_EQ(0, fixture->GetFilterData().categoryBits);
        }
    }
    std::vector<double> hops;
    double lastStart = walker->GetAnimationStart();
    for (int frame = 0; frame < 300; ++frame) {
        m_bed.Frame();
        // A hop restarts the walker's animation, so a new start time marks one hop, and the
        // differences between these times are the gaps checked below.
        if (walker->GetAnimationStart() != lastStart) {
            lastStart = walker->GetAnimationStart();
            hops.push_back(lastStart);
        }
    }
    EXPECT_EQ(StateMoveFly::Instance(), flyer->GetFSM()->GetCurrentState());
    ASSERT_GE(hops.size(), 3u);
    // A hop of 8.5 m/s under 19.6 m/s^2 stays up for most of 0.87 s: the ground, not the 0.45 s,
    // decides when the next one comes.
    for (size_t i = 1; i < hops.size(); ++i)
        EXPECT_GT(hops[i] - hops[i - 1], 0.7) << i;
    EXPECT_EQ(0.0f, walker->GetPhysicsBody()->GetAngle());
}

TEST_F(StatesSpawnTest, AWalkerBelowTheMapIsPutBackOnItsBaseAndFlyersAreLeftAlone)
{
    testsupport::BattleTestScene& scene = m_bed.Scene();
    UnitBox2dObject playerBase(&scene, nullptr);
    UnitBox2dObject enemyBase(&scene, nullptr);
    // These assertions come before the map is given the pointers, so leaving the test early here
    // cannot leave the singleton pointing at dead locals.
    ASSERT_TRUE(playerBase.CreateBody(false, UNIT_KIND_TERRAIN, 160, 320, 64, 64, 1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(enemyBase.CreateBody(false, UNIT_KIND_TERRAIN, 1600, 288, 64, 64, 1.0f, 0.5f, 0.0f));
    StageMapData* map = StageMapData::GetInstance();
    struct Row {
        int id;
        bool enemy;
        bool bases;
        float x, y;
        bool moved;
    };
    // The map is 480 pixels (15 m) high.
    const Row rows[] = {
        {3, false, true, 5.0f, 9.0f, true},    {12, true, true, 50.0f, 8.0f, true},
        {3, false, false, 20.0f, 5.0f, true},  {9, false, true, 20.0f, 20.0f, false},
        {3, false, true, 20.0f, 14.0f, false},
    };
    // A walker is put one metre above the place of its base's body: (160, 320) pixels are (5, 10)
    // m, which gives (5, 9). With no base it ends at (20, 5).
    for (const Row& row : rows) {
        map->GetPlayerBase()->unit = row.bases ? &playerBase : nullptr;
        map->GetEnemyBase()->unit = row.bases ? &enemyBase : nullptr;
        UnitCharacter* unit = m_bed.Add(row.id, 640, kGroundY, row.enemy);
        b2Body* body = unit->GetPhysicsBody();
        // 16 m is below the 15 m map, 14 m still on it. Id 9 goes below too, to show that a flyer
        // down there is not moved.
        const float depth = row.moved || row.id == 9 ? 16.0f : 14.0f;
        // The tilt of 0.4 makes the reset to angle 0 visible. Execute is called directly, so no
        // physics step blurs the places compared below.
        body->SetTransform(b2Vec2(20.0f, depth), 0.4f);
        const size_t logged = m_bed.Env().Log().Count();
        StateGlobal::Instance()->Execute(unit);
        const std::string name = "id " + std::to_string(row.id) + (row.bases ? " with bases" : " without");
        EXPECT_NEAR(row.x, body->GetPosition().x, 1e-4) << name;
        EXPECT_NEAR(row.moved ? row.y : depth, body->GetPosition().y, 1e-4) << name;
        if (row.moved) {
            EXPECT_EQ(0.0f, body->GetAngle()) << name;
            EXPECT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState()) << name;
            EXPECT_TRUE(m_bed.Env().Log().Contains(std::string("UNIT FALL DOWN!!!! [ ") +
                                                   (row.enemy ? "ENERMY" : "ARMY") + " ] : [ " +
                                                   std::to_string(row.id) + " ]"))
                << name;
        } else {
            EXPECT_EQ(logged, m_bed.Env().Log().Count()) << name;
        }
        unit->SetAlive(false);
        m_bed.Frame(0.0);
    }
    // The bases are locals and the map is a singleton, so its pointers are cleared before the two
    // go out of scope.
    map->GetPlayerBase()->unit = nullptr;
    map->GetEnemyBase()->unit = nullptr;
}

TEST_F(StatesSpawnTest, ScatteringThePlayersSideRestartsEachCharacter)
{
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, kGroundY, false);
    UnitCharacter* walker = m_bed.Add(3, 400, kGroundY, false);
    UnitCharacter* flyer = m_bed.Add(9, 500, kGroundY, false);
    // With zeros for the random draws the scatter adds no offset, so the three land on exactly
    // (20, 10) and are compared without tolerance. Their states change within the call, with no
    // frame run.
    testsupport::ScriptedRand rand({0, 0, 0, 0, 0, 0});
    m_bed.Scene().ScatterPlayerUnits(20.0f, 10.0f, 1.0f);
    EXPECT_EQ(StateReady::Instance(), hero->GetFSM()->GetCurrentState());
    EXPECT_EQ(StateMoveWalk::Instance(), walker->GetFSM()->GetCurrentState());
    EXPECT_EQ(StateMoveFly::Instance(), flyer->GetFSM()->GetCurrentState());
    for (const UnitCharacter* unit : {hero, walker, flyer})
        EXPECT_EQ(b2Vec2(20.0f, 10.0f), Place(unit));
}

} // namespace
