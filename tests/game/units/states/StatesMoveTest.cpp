/*
 * Drives single units through the walking, flying, rolling, climbing and dropping states and
 * checks the velocity, place or next state that comes out. StatesMoveTest owns a test bed with
 * level ground; a test adds a unit, sets up its body or stats by hand, then steps whole frames or
 * updates the state machine alone. The second way leaves physics out, so an angle set by hand is
 * still there when the state reads it. StatesMoveFlyingTest adds two base bodies, which reach the
 * flyers through the StageMapData singleton.
 */
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateDrop.h"
#include "game/units/states/StateMoveFly.h"
#include "game/units/states/StateMoveRolling.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/StateWait.h"
#include "game/units/states/attacks/StateSquirrelSpecial.h"
#include "tests/game/units/UnitTestValues.h"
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

// The minimum data's walking speed, metres per second.
constexpr float kSpeed = 2.0f;

b2Body* Body(const UnitCharacter* unit)
{
    return unit->GetPhysicsBody();
}

class StatesMoveTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 2000, kGroundY); }

    // A character that has finished its entrance and walks or flies.
    UnitCharacter* Moving(int id, float x, bool enemy = false)
    {
        UnitCharacter* unit = m_bed.Add(id, x, kGroundY, enemy);
        // Ordinary entrances last one second; 70 frames of a sixtieth are about 1.17 s, so the
        // unit has left StateCreate when the caller gets it.
        m_bed.Frames(70);
        return unit;
    }

    // Sets the body's angle and velocity and runs one walking step.
    static b2Vec2 WalkFrom(UnitCharacter* unit, float angle, const b2Vec2& velocity)
    {
        b2Body* body = Body(unit);
        // SetTransform writes the angle straight into the body and no physics step runs before
        // Walk, so the returned velocity is Walk's own work, without gravity or ground contact.
        body->SetTransform(body->GetPosition(), angle);
        body->SetLinearVelocity(velocity);
        StateMoveWalk::Walk(unit, 1.0f);
        return body->GetLinearVelocity();
    }

    testsupport::CharacterTestBed m_bed;
};

// In these rows the factor for a gentle climb is 1 plus the slope in radians: at -0.2 an ally gets
// 2.0 * 1.2 = 2.4 m/s. At -0.3 the factor is back to 1, as on level ground and downhill. Enemies
// mirror both signs, so they climb at positive angles.
TEST_F(StatesMoveTest, AGentleClimbPushesHarderAndTheVerticalImpulseIsTheRawVelocity)
{
    UnitCharacter* ally = Moving(3, 300);
    UnitCharacter* enemy = Moving(12, 900, true);
    struct Row {
        UnitCharacter* unit;
        float angle;
        float factor;
    };
    // Allies face +x (a negative angle climbs), enemies -x.
    const Row rows[] = {
        {ally, -0.2f, 1.2f}, {ally, -0.1f, 1.1f}, {ally, -0.3f, 1.0f},  {ally, -0.4f, 1.0f}, {ally, 0.0f, 1.0f},
        {ally, 0.2f, 1.0f},  {enemy, 0.2f, 1.2f}, {enemy, -0.2f, 1.0f}, {enemy, 0.3f, 1.0f},
    };
    for (const Row& row : rows) {
        const float direction = row.unit->IsEnemy() ? -1.0f : 1.0f;
        const b2Vec2 velocity = WalkFrom(row.unit, row.angle, b2Vec2(0.0f, 0.0f));
        EXPECT_NEAR(direction * kSpeed * row.factor, velocity.x, 1e-5)
            << (row.unit->IsEnemy() ? "enemy" : "ally") << " at " << row.angle;
    }
    // y: the current vertical velocity is added as an impulse, not as momentum.
    const float mass = Body(ally)->GetMass();
    // Velocity 3 goes in as an impulse of 3, which Box2D divides by the mass: 3 + 3 / mass. An
    // impulse of mass * 3 would give 6 instead, and a mass above 2 keeps the expected value below
    // 4.5.
    const b2Vec2 falling = WalkFrom(ally, 0.0f, b2Vec2(0.0f, 3.0f));
    EXPECT_NEAR(3.0f + 3.0f / mass, falling.y, 1e-5);
    EXPECT_GT(mass, 2.0f) << "a light body would not tell the two apart";

    ally->ApplySlow(0.25f, 5.0);
    EXPECT_NEAR(kSpeed * 0.75f, WalkFrom(ally, 0.0f, b2Vec2(0.0f, 0.0f)).x, 1e-5) << "slowed";
}

TEST_F(StatesMoveTest, TheHeroWalksOutItsWaitDelayThenStands)
{
    UnitCharacter* hero = Moving(MinimumGameData::kHeroId, 300);
    ASSERT_EQ(StateMoveWalk::Instance(), hero->GetFSM()->GetCurrentState());
    hero->SetWaitDelay(1.5);
    const float start = Body(hero)->GetPosition().x;
    // Steps of 0.125 s are exact in binary, so the twelfth brings the 1.5 s delay to exactly 0,
    // which the EXPECT_EQ below relies on. At 2 m/s the first eleven cover about 2.75 m, well over
    // the 2 m asked for.
    m_bed.Frames(11, 0.125);
    EXPECT_EQ(StateMoveWalk::Instance(), hero->GetFSM()->GetCurrentState()) << "1.375 s";
    EXPECT_GT(Body(hero)->GetPosition().x, start + 2.0f);
    EXPECT_EQ(1, UserDataManager::GetInstance()->GetWalkTerrain()) << "level ground";
    // The delay runs out exactly at 0.
    m_bed.Frame(0.125);
    EXPECT_EQ(StateWait::Instance(), hero->GetFSM()->GetCurrentState());
    EXPECT_EQ(0.0, hero->GetWaitDelay());
    m_bed.Frame();
    EXPECT_EQ(StateReady::Instance(), hero->GetFSM()->GetCurrentState());
    EXPECT_TRUE(hero->IsAlive());
    const float stood = Body(hero)->GetPosition().x;
    m_bed.Frames(30);
    EXPECT_NEAR(stood, Body(hero)->GetPosition().x, 0.01);
}

TEST_F(StatesMoveTest, TheAttackTypeDecidesWhetherATouchedWalkerStopsOrWalksOn)
{
    struct Row {
        int attackType;
        bool walks;
    };
    // 0, 1 and 3 turn to their attack (which hands back to walking at once in this form).
    const Row rows[] = {{2, false}, {4, true}};
    float x = 300.0f;
    for (const Row& row : rows) {
        UnitCharacter* unit = Moving(3, x += 300.0f);
        unit->GetStats()->attackType = row.attackType;
        UnitCharacter* target = m_bed.Add(13, x + 600, kGroundY, true);
        // The contact is entered by hand: the target is added 600 pixels away, so the touching
        // list decides and not a collision. Type 2 then stops the walker, type 4 ignores the
        // target.
        unit->AddTouchingUnit(target);
        Body(unit)->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_bed.Frames(30);
        EXPECT_EQ(row.walks, Body(unit)->GetLinearVelocity().x > 1.0f) << row.attackType;
        unit->RemoveTouchingUnit(target);
        m_bed.Frames(2);
        EXPECT_NEAR(kSpeed, Body(unit)->GetLinearVelocity().x, 1e-3) << row.attackType << ": walks on";
    }
}

TEST_F(StatesMoveTest, IdEighteenStepsOnlyOnTheFramesOneToSevenOfItsWalk)
{
    // The walk row of id 18 (18 x 6 + 1): ten frames of 100 ms.
    m_bed.WriteSprites({{BattleSprites::kCharacterSet, {{18 * 6 + 1, 1000}}}});
    UnitCharacter* unit = m_bed.Add(18, 300, kGroundY, false);
    m_bed.Frames(70, 1.0 / 60, true);
    ASSERT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState());
    std::vector<bool> seen(10, false);
    // 150 frames of a sixtieth are 2.5 s, two and a half rounds of the one-second walk, so its ten
    // pictures all get drawn.
    for (int frame = 0; frame < 150; ++frame) {
        // Read before the frame runs, because the step depends on the picture showing when the
        // frame starts; read afterwards, the check would be off where 0 turns to 1 and 7 to 8.
        const int drawn = unit->GetAnimationFrame();
        m_bed.Frame(1.0 / 60, true);
        const float speed = Body(unit)->GetLinearVelocity().x;
        ASSERT_GE(drawn, 0);
        seen[static_cast<size_t>(drawn)] = true;
        if (drawn >= 1 && drawn <= 7)
            EXPECT_NEAR(kSpeed, speed, 1e-3) << "frame " << drawn;
        else
            EXPECT_EQ(0.0f, speed) << "frame " << drawn;
    }
    EXPECT_EQ(std::vector<bool>(10, true), seen) << "every frame of the walk came round";
}

TEST_F(StatesMoveTest, WaterSpeedsUpTheSwimmersAndSlowsEveryoneElse)
{
    struct Row {
        int id;
        float factor;
    };
    const Row rows[] = {{2, 1.3f}, {5, 1.3f}, {3, 0.7f}, {MinimumGameData::kHeroId, 0.7f}};
    float x = 100.0f;
    for (const Row& row : rows) {
        UnitCharacter* unit = Moving(row.id, x += 300.0f);
        m_bed.Frame();
        EXPECT_NEAR(kSpeed, Body(unit)->GetLinearVelocity().x, 1e-3) << row.id;
        // The flag takes effect at the next frame: 2.0 * 1.3 = 2.6 m/s for ids 2 and 5, 2.0 * 0.7
        // = 1.4 m/s for id 3 and the hero. The frame before it fixes the dry speed.
        unit->SetInWater(1);
        m_bed.Frame();
        EXPECT_NEAR(kSpeed * row.factor, Body(unit)->GetLinearVelocity().x, 1e-3) << row.id;
        unit->SetInWater(0);
    }
}

TEST_F(StatesMoveTest, AWalkerThatMayRollRollsDownSteepSlopesOnly)
{
    UnitCharacter* unit = Moving(3, 400);
    unit->GetStats()->canRoll = 1;
    struct Row {
        float angle;
        State<UnitCharacter>* next;
        bool rolling;
    };
    // Downhill for an ally is a positive angle; 10 degrees are 0.174532925 radians.
    const Row rows[] = {{0.17f, StateMoveWalk::Instance(), false},
                        {0.18f, StateMoveRolling::Instance(), true},
                        {0.3f, StateMoveRolling::Instance(), true},
                        {0.1f, StateMoveWalk::Instance(), false},
                        {-0.3f, StateMoveWalk::Instance(), false}};
    // One unit goes through the rows in order, so its state carries over: the third row finds it
    // already rolling, and the fourth shows that a slope of 0.1 ends the roll in a single update.
    for (const Row& row : rows) {
        Body(unit)->SetTransform(Body(unit)->GetPosition(), row.angle);
        unit->GetFSM()->Update();
        EXPECT_EQ(row.next, unit->GetFSM()->GetCurrentState()) << row.angle;
        EXPECT_EQ(row.rolling, unit->IsRolling()) << row.angle;
    }
}

TEST_F(StatesMoveTest, CharacterZeroTurnsToItsClimbOnASteepUphill)
{
    UnitCharacter* unit = Moving(0, 400);
    // -12 degrees and steeper.
    Body(unit)->SetTransform(Body(unit)->GetPosition(), -0.22f);
    unit->GetFSM()->Update();
    EXPECT_EQ(StateSquirrelSpecial::Instance(), unit->GetFSM()->GetCurrentState());
    EXPECT_EQ(1, unit->GetAnimation());
    // The second update runs the climb itself, which still walks with the boost for a gentle
    // slope: 2.0 * (1 + 0.22) = 2.44 m/s.
    unit->GetFSM()->Update();
    EXPECT_EQ(StateSquirrelSpecial::Instance(), unit->GetFSM()->GetCurrentState()) << "climbs on, nothing ahead";
    EXPECT_NEAR(kSpeed * 1.22f, Body(unit)->GetLinearVelocity().x, 1e-3) << "a walking step up the slope";
    Body(unit)->SetTransform(Body(unit)->GetPosition(), -0.1f);
    unit->GetFSM()->Update();
    EXPECT_EQ(StateMoveWalk::Instance(), unit->GetFSM()->GetCurrentState());
}

TEST_F(StatesMoveTest, AnEnemyDroppedInSinksSlowlyUntilItLands)
{
    UnitCharacter* walker = m_bed.Add(12, 600, 100, true);
    UnitCharacter* flyer = m_bed.Add(21, 900, 100, true);
    for (UnitCharacter* unit : {walker, flyer})
        unit->GetFSM()->ChangeState(StateDrop::Instance());
    m_bed.Frame();
    EXPECT_EQ(StateMoveFly::Instance(), flyer->GetFSM()->GetCurrentState()) << "flyers fly at once";
    // Against 18.9 of the 19.6 m/s^2, 0.7 remain: about 0.35 m in a second from rest.
    Body(walker)->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    const float top = Body(walker)->GetPosition().y;
    m_bed.Frames(60);
    EXPECT_NEAR(top + 0.35f, Body(walker)->GetPosition().y, 0.05f);
    EXPECT_EQ(StateDrop::Instance(), walker->GetFSM()->GetCurrentState());
    // Moves the walker to 9 pixels above the ground line instead of waiting out the slow fall.
    // SetTransform takes metres, hence the division by 32 pixels per metre.
    Body(walker)->SetTransform(b2Vec2(Body(walker)->GetPosition().x, (kGroundY - 9.0f) / 32), 0.0f);
    m_bed.Frames(3);
    EXPECT_EQ(StateMoveWalk::Instance(), walker->GetFSM()->GetCurrentState());
}

class StatesMoveFlyingTest : public StatesMoveTest {
  protected:
    void SetUp() override
    {
        StatesMoveTest::SetUp();
        // The bodies stand at (3.125, 10) and (31.25, 11) metres, the pixel places over 32; the
        // expected heights and distances in the tests below are worked out from these.
        ASSERT_TRUE(m_playerBase.CreateBody(false, UNIT_KIND_TERRAIN, 100, 320, 64, 64, 1.0f, 0.5f, 0.0f));
        ASSERT_TRUE(m_enemyBase.CreateBody(false, UNIT_KIND_TERRAIN, 1000, 352, 64, 64, 1.0f, 0.5f, 0.0f));
    }

    // StageMapData is a singleton that outlives the fixture, so its pointers to the two base
    // members are cleared before those members are destroyed.
    void TearDown() override { SetBases(false); }

    void SetBases(bool present)
    {
        StageMapData::GetInstance()->GetPlayerBase()->unit = present ? &m_playerBase : nullptr;
        StageMapData::GetInstance()->GetEnemyBase()->unit = present ? &m_enemyBase : nullptr;
    }

    // A flyer in StateMoveFly at (x, y) metres after one of its updates.
    b2Vec2 FlyFrom(int id, bool enemy, float x)
    {
        UnitCharacter* unit = m_bed.Add(id, 600, kGroundY, enemy);
        unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        // Placed after ChangeState, so entering the state cannot move the unit off the wanted
        // start. Update then runs without a physics step, so a change of place is the state's own
        // doing.
        Body(unit)->SetTransform(b2Vec2(x, 4.0f), 0.0f);
        unit->Update();
        const b2Vec2 place = Body(unit)->GetPosition();
        unit->SetAlive(false);
        m_bed.Frame(0.0);
        return place;
    }

    UnitBox2dObject m_playerBase{&m_bed.Scene(), nullptr};
    UnitBox2dObject m_enemyBase{&m_bed.Scene(), nullptr};
};

TEST_F(StatesMoveFlyingTest, FlyersWrapAroundTheMapAndComeInAtTheirBasesHeight)
{
    struct Row {
        int id;
        bool enemy;
        bool bases;
        float x;
        float wrappedX;
        // A negative value means that the height is not checked; the rows for flyers still inside
        // the edges use it.
        float wrappedY;
    };
    // The map is 2000 pixels wide and flyers 32: the edges are at -1 m and 63.5 m. The bases'
    // units stand at y = 10 m (player) and 11 m (enemy); flyers come in 4.21875 m above them,
    // less their own cut (0.625 for ids 9 and 21, 0.3125 for 22).
    const Row rows[] = {
        {21, true, true, -1.1f, 63.5f, 11.0f - 4.21875f - 0.625f},
        {22, true, true, -1.1f, 63.5f, 11.0f - 4.21875f - 0.3125f},
        {21, true, false, -1.1f, 63.5f, 0.0f},
        {21, true, true, -0.9f, -0.9f, -1.0f},
        {9, false, true, 63.6f, -1.0f, 10.0f - 4.21875f - 0.625f},
        {9, false, false, 63.6f, -1.0f, 0.0f},
        {9, false, true, 63.4f, 63.4f, -1.0f},
    };
    // Id 21 at -1.1 m is past the left edge and comes in at 63.5 m, at y = 11 - 4.21875 - 0.625 =
    // 6.15625 m. At -0.9 m it stays where it is, and without a base to measure from it comes in at
    // y = 0.
    for (const Row& row : rows) {
        SetBases(row.bases);
        const b2Vec2 place = FlyFrom(row.id, row.enemy, row.x);
        const std::string name = "id " + std::to_string(row.id) + " from " + std::to_string(row.x);
        EXPECT_NEAR(row.wrappedX, place.x, 1e-4) << name;
        if (row.wrappedY >= 0.0f) {
            EXPECT_NEAR(row.wrappedY, place.y, 1e-4) << name;
        }
    }
}

TEST_F(StatesMoveFlyingTest, SomeFlyersKeepTheirDistanceFromTheOppositeBase)
{
    SetBases(true);
    struct Row {
        int id;
        bool enemy;
        float xPixels;
        float keptPixels;
    };
    // The player base's unit stands at x = 100 pixels, the enemy base's at 1000.
    const Row rows[] = {
        {9, false, 950, 880}, {9, false, 870, 870}, {11, false, 980, 960}, {11, false, 950, 950},
        {23, true, 120, 140}, {23, true, 150, 150}, {21, true, 120, 120},  {8, false, 980, 980},
    };
    // The kept distance is 120 pixels for id 9 (1000 - 120 = 880) and 40 for ids 11 and 23 (1000 -
    // 40 = 960, 100 + 40 = 140). A flyer closer than that is put back in one update, one farther
    // off keeps its place, and ids 21 and 8 have no such limit here.
    for (const Row& row : rows) {
        const b2Vec2 place = FlyFrom(row.id, row.enemy, row.xPixels / 32);
        EXPECT_NEAR(row.keptPixels, place.x * 32, 1e-3) << "id " << row.id << " at " << row.xPixels;
    }
}

} // namespace
