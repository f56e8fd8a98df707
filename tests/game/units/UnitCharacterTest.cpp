#include "game/units/UnitCharacter.h"

#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCreate.h"
#include "game/units/states/StateGlobal.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/BattleTestScene.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::MinimumGameData;

// A physics unit of the scene with a kind and character id of its own.
class CharacterPiece : public UnitBox2dObject {
  public:
    CharacterPiece(Scene* scene, int kind, int id, float x, float y) : UnitBox2dObject(scene, nullptr)
    {
        SetId(id);
        // A 6 by 6 pixel body is small beside the 64-pixel sensor range, so a piece placed inside
        // a fan at 40 pixels stays clear of its rim.
        EXPECT_TRUE(CreateBody(false, kind, x, y, 6, 6, 1.0f, 0.5f, 0.0f));
        // Flyers start higher on maps with bases; pieces stay where they are put.
        GetPhysicsBody()->SetTransform(b2Vec2(x / 32, y / 32), 0.0f);
    }
};

// Compares addresses, so a different unit with the same kind and id does not count as touching.
bool Touches(const UnitCharacter* unit, const UnitBasic* other)
{
    const std::vector<UnitBasic*>& touching = unit->GetTouchingUnits();
    return std::find(touching.begin(), touching.end(), other) != touching.end();
}

// The sensor's vertices, relative to the body's centre, in pixels.
std::vector<b2Vec2> SensorPoints(const UnitCharacter* unit)
{
    // Only the first sensor fixture is read. Its vertices are local to the body, so the points are
    // the same wherever the unit stands. Without a sensor the list is empty, which fails the size
    // assertion or the search in the callers.
    for (const b2Fixture* fixture = unit->GetPhysicsBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (!fixture->IsSensor())
            continue;
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        std::vector<b2Vec2> points;
        for (int i = 0; i < shape->m_count; ++i)
            points.push_back(32.0f * shape->m_vertices[i]);
        return points;
    }
    return {};
}

class UnitCharacterTest : public testing::Test {
  protected:
    // The pieces have bodies in the bed's scene, so they must be destroyed while that scene still
    // exists. TearDown runs before the fixture's members are destroyed.
    void TearDown() override { m_pieces.clear(); }

    CharacterPiece* MakePiece(int kind, int id, float x, float y)
    {
        // The vector may move its elements as it grows, but each piece stays at its own heap
        // address, so pointers returned earlier remain valid until TearDown.
        m_pieces.push_back(std::make_unique<CharacterPiece>(&m_bed.Scene(), kind, id, x, y));
        return m_pieces.back().get();
    }

    testsupport::CharacterTestBed m_bed;
    std::vector<std::unique_ptr<CharacterPiece>> m_pieces;
};

TEST_F(UnitCharacterTest, ANewCharacterEntersItsFirstStateAndTakesTheNextSerialOfItsScene)
{
    UnitCharacter* first = m_bed.Add(3, 200, 400, false);
    UnitCharacter* second = m_bed.Add(12, 300, 400, true);
    for (const UnitCharacter* unit : {first, second}) {
        EXPECT_EQ(StateCreate::Instance(), unit->GetFSM()->GetCurrentState());
        EXPECT_EQ(StateGlobal::Instance(), unit->GetFSM()->GetGlobalState());
        EXPECT_EQ(nullptr, unit->GetFSM()->GetPreviousState());
    }
    EXPECT_EQ(1, first->GetSerial());
    EXPECT_EQ(2, second->GetSerial());
    EXPECT_EQ(3, first->GetId());
    EXPECT_EQ(0x0802, first->GetKind());
    EXPECT_EQ(0x2008, second->GetKind());
    EXPECT_EQ(0.0, first->GetCreateSlideTime()) << "StateCreate took the slide time";

    // Serials count per scene: the third character would get 3 in the first scene but gets 1 here.
    // The character is declared after its scene and is therefore destroyed before it.
    testsupport::BattleTestScene next;
    UnitCharacter fresh(&next, nullptr, 5, 200, 400, 0, 1, 0);
    EXPECT_EQ(1, fresh.GetSerial());
}

TEST_F(UnitCharacterTest, ABodyOfTheRecordsSizeStandsOnThePointAndTheHeadIsOverItsFirstFrame)
{
    UnitCharacter* unit = m_bed.Add(3, 200, 400, false);
    const b2Fixture* body = unit->GetPhysicsBody()->GetFixtureList();
    // The sensor is a fixture of the same body and may come first in the list, so it is skipped.
    // The loop relies on the body having a solid fixture as well.
    while (body->IsSensor())
        body = body->GetNext();
    const b2AABB box = body->GetAABB(0);
    // A 32-pixel body: 32 wide, 16 high, its bottom 8 pixels over the point (within the
    // polygon skin).
    EXPECT_NEAR(184.0, box.lowerBound.x * 32, 0.5);
    // Across, 200 - 16 = 184 and 200 + 16 = 216. Down, the bottom is 400 - 8 = 392 and the top 392
    // - 16 = 376, as y grows downwards.
    EXPECT_NEAR(216.0, box.upperBound.x * 32, 0.5);
    EXPECT_NEAR(376.0, box.lowerBound.y * 32, 0.5);
    EXPECT_NEAR(392.0, box.upperBound.y * 32, 0.5);
    EXPECT_FLOAT_EQ(BattleSprites::kCharacterSide + 30.0f, unit->GetHeadHeight());
    EXPECT_EQ(3 * 6, unit->GetAnimationBase());
    // Each character takes six animations. Id 1005 counts as 5 here, so its base is 30 and not
    // 6030.
    UnitCharacter* boss = m_bed.Add(1005, 600, 400, true);
    EXPECT_EQ(5 * 6, boss->GetAnimationBase());
}

TEST_F(UnitCharacterTest, EachFanReportsOnlyTheKindsOfItsMask)
{
    // Each row puts one piece the fan must report and one it must ignore inside the same fan. As
    // both are within reach, only the mask can tell them apart. Some rows differ in side, some in
    // walker against flyer, and some in objects against characters.
    struct Row {
        int id;
        bool enemy;
        // The fan in degrees, y down.
        float start, width;
        int maskedKind, maskedId;
        int otherKind, otherId;
    };
    // Walkers and flyers of either side are made from the character kinds 2 and 8 and an id.
    const Row rows[] = {
        {30, false, -90, 110, UNIT_KIND_ENEMY, 12, UNIT_KIND_ALLY, 3},            // mask 0x88
        {7, false, -90, 110, UNIT_KIND_ENEMY, 20, UNIT_KIND_ALLY, 3},             // 0x88: flyers too
        {9, false, -45, 135, UNIT_KIND_ENEMY, 20, UNIT_KIND_ENEMY, 12},           // 0x1000
        {11, false, -90, 180, UNIT_KIND_ENEMY, 23, UNIT_KIND_ENEMY, 12},          // 0x1000
        {10, false, 70, 40, UNIT_KIND_ENEMY, 12, UNIT_KIND_ENEMY, 20},            // 0x2080
        {3, false, -22.5, 45, UNIT_KIND_SPILLING_OBJECT, 0, UNIT_KIND_ENEMY, 21}, // 0x2080
        {16, true, 160, 110, UNIT_KIND_ALLY, 3, UNIT_KIND_ALLY, 8},               // 0x840
        {20, true, 90, 135, UNIT_KIND_ALLY, 9, UNIT_KIND_SPILLING_OBJECT, 0},     // 0x42: flyers too
        {22, true, 70, 40, UNIT_KIND_TERRAIN_OBJECT, 0, UNIT_KIND_ALLY, 9},       // 0x840
        {23, true, 90, 180, UNIT_KIND_ALLY, 9, UNIT_KIND_ALLY, 3},                // 0x400
        {12, true, 157.5, 45, UNIT_KIND_ALLY, 3, UNIT_KIND_ENEMY, 13},            // 0x840
    };
    float x = 100.0f;
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, x, 300, row.enemy);
        // The fan turns around the body's centre, not the point the unit was placed on. A walker's
        // centre lies above that point and a flyer starts higher still, so the centre is read from
        // the body.
        const b2Vec2 centre = 32.0f * unit->GetPhysicsBody()->GetPosition();
        // 40 pixels out (the range is 64), a third and two thirds of the way round the fan.
        const auto inFan = [&](float share) {
            const float radians = (row.start + share * row.width) * 3.14159265f / 180.0f;
            return centre + b2Vec2(40.0f * std::cos(radians), 40.0f * std::sin(radians));
        };
        // For the first row the fan runs from -90 over 110 degrees, so the pieces sit at about -53
        // and -17 degrees, both up and to the right of the unit.
        const b2Vec2 a = inFan(1.0f / 3);
        const b2Vec2 b = inFan(2.0f / 3);
        CharacterPiece* masked = MakePiece(row.maskedKind, row.maskedId, a.x, a.y);
        CharacterPiece* other = MakePiece(row.otherKind, row.otherId, b.x, b.y);
        // Contacts are reported while the scene runs, so the touching list can be checked only
        // after a frame.
        m_bed.Frame();
        const std::string name = "id " + std::to_string(row.id) + (row.enemy ? " enemy" : " ally");
        EXPECT_TRUE(Touches(unit, masked)) << name;
        EXPECT_FALSE(Touches(unit, other)) << name;
        EXPECT_EQ(1u, unit->GetTouchingUnits().size()) << name;
        // Two fans of 64 pixels reach 128 pixels towards each other. A step of 150 keeps them
        // apart, so the pieces of earlier rows, which stay in the scene, do not spoil the count of
        // one.
        x += 150.0f;
    }
}

TEST_F(UnitCharacterTest, AFanSpansItsWidthFromTheStartOfItsSide)
{
    struct Row {
        int id;
        bool enemy;
        float firstDegrees;
        float lastDegrees;
    };
    // Enemy fans mirror the ally ones: the ally's -90 to 20 becomes 180 - 20 = 160 to 180 + 90 =
    // 270. Fans of 70 to 110 point straight down and are the same for both sides.
    const Row rows[] = {{30, false, -90, 20}, {16, true, 160, 270}, {8, false, -45, 90},     {21, true, 90, 225},
                        {10, false, 70, 110}, {22, true, 70, 110},  {3, false, -22.5, 22.5}, {12, true, 157.5, 202.5}};
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 400, 300, row.enemy);
        const std::vector<b2Vec2> points = SensorPoints(unit);
        const auto at = [](float degrees) {
            const float radians = degrees * 3.14159265f / 180.0f;
            return b2Vec2(64.0f * std::cos(radians), 64.0f * std::sin(radians));
        };
        for (const float degrees : {row.firstDegrees, row.lastDegrees}) {
            const b2Vec2 expected = at(degrees);
            // The order and number of the rim points do not matter, only that both ends of the arc
            // are there. For -90 degrees the expected vertex is (0, -64), for 20 degrees about
            // (60.1, 21.9). The small tolerance absorbs float rounding from the trigonometry and
            // the scaling by 32.
            const bool found = std::any_of(points.begin(), points.end(), [&expected](const b2Vec2& point) {
                return std::fabs(point.x - expected.x) < 0.01f && std::fabs(point.y - expected.y) < 0.01f;
            });
            EXPECT_TRUE(found) << "id " << row.id << " at " << degrees << " degrees";
        }
    }
}

TEST_F(UnitCharacterTest, ARangeBelowOnePixelGivesAOnePixelSensorAndOneLogLine)
{
    for (int range : {0, -40}) {
        // The record is changed before the unit is made, since the sensor is built along with the
        // unit. Both zero and a negative range must end at the same one-pixel sensor.
        GameDataTable::GetInstance()->FindCharacter(4)->attackRange = static_cast<int16_t>(range);
        // The log keeps its lines from one range to the next, so the test counts the lines added
        // by this unit alone.
        const size_t before = m_bed.Env().Log().Count();
        UnitCharacter* unit = m_bed.Add(4, 400, 300, false);
        const std::vector<b2Vec2> points = SensorPoints(unit);
        ASSERT_GE(points.size(), 3u) << range;
        float farthest = 0.0f;
        for (const b2Vec2& point : points)
            farthest = std::max(farthest, point.Length());
        EXPECT_NEAR(1.0f, farthest, 1e-4f) << range;
        EXPECT_EQ(1u, m_bed.Env().Log().Count() - before) << range;
        EXPECT_TRUE(m_bed.Env().Log().Contains("character 4 has an attack range of " + std::to_string(range)));
    }
}

TEST_F(UnitCharacterTest, AnUnknownCharacterOrAZeroBodyIsLoggedAndStillGetsABody)
{
    // A size of zero would give a shape without area, so the unit falls back to a width of one
    // pixel and logs the size it found.
    GameDataTable::GetInstance()->FindCharacter(6)->bodySize = 0;
    UnitCharacter* shapeless = m_bed.Add(6, 400, 300, false);
    ASSERT_NE(nullptr, shapeless->GetPhysicsBody());
    EXPECT_FLOAT_EQ(1.0f, shapeless->GetWidth());
    EXPECT_TRUE(m_bed.Env().Log().Contains("character 6 has a body size of 0 pixels"));

    UnitCharacter* unknown = m_bed.Add(99, 500, 300, false);
    ASSERT_NE(nullptr, unknown->GetPhysicsBody());
    EXPECT_TRUE(m_bed.Env().Log().Contains("no character record 99"));
    // Making the unit is not enough: it must also get through some frames of its state machine
    // without a record behind it.
    m_bed.Frames(3);
    EXPECT_TRUE(unknown->IsAlive());
}

TEST_F(UnitCharacterTest, FindTargetPrefersFlyersForIdSevenAndKeepsObjectsForLast)
{
    // The pieces stand at least 600 pixels from the unit at x 1200 and no frame is run, so the
    // touching list holds just what each row puts in, in that order.
    CharacterPiece* walker = MakePiece(UNIT_KIND_ENEMY, 12, 100, 100);
    CharacterPiece* flyer = MakePiece(UNIT_KIND_ENEMY, 20, 200, 100);
    CharacterPiece* object = MakePiece(UNIT_KIND_TERRAIN_OBJECT, 0, 300, 100);
    CharacterPiece* spilling = MakePiece(UNIT_KIND_SPILLING_OBJECT, 0, 400, 100);
    CharacterPiece* deadWalker = MakePiece(UNIT_KIND_ENEMY, 13, 500, 100);
    CharacterPiece* deadFlyer = MakePiece(UNIT_KIND_ENEMY, 21, 600, 100);
    deadWalker->SetAlive(false);
    deadFlyer->SetAlive(false);
    struct Row {
        int id;
        std::vector<CharacterPiece*> touching;
        CharacterPiece* target;
        size_t left;
    };
    // FindTarget also drops dead units from the list, which gives the counts. In the first row the
    // dead flyer goes, three stay, and id 7 picks the flyer although the walker comes earlier. In
    // the third only objects are left alive, and the later of the two is the target. With nothing
    // but dead units the result is null and the list is empty.
    const Row rows[] = {
        {7, {deadFlyer, object, walker, flyer}, flyer, 3},
        {3, {object, deadFlyer, walker, flyer}, walker, 3},
        {7, {object, deadWalker, spilling}, spilling, 2},
        {3, {deadWalker, deadFlyer}, nullptr, 0},
    };
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 1200, 100, false);
        for (CharacterPiece* piece : row.touching)
            unit->AddTouchingUnit(piece);
        EXPECT_EQ(row.target, unit->FindTarget()) << "id " << row.id;
        EXPECT_EQ(row.left, unit->GetTouchingUnits().size()) << "id " << row.id;
        for (const UnitBasic* touched : unit->GetTouchingUnits())
            EXPECT_TRUE(touched->IsAlive());
    }
}

TEST_F(UnitCharacterTest, AnAwakenedArmyUnitHitsHarderHasMoreHitPointsAndWearsItsLook)
{
    struct Row {
        int awakening;
        int hp;
        int nearMax;
        int sprite;
    };
    // Level 1: 100 hit points, attacks 5-10; bonuses 100 / 100 per mille from the second level.
    const Row rows[] = {{0, 100, 10, 121}, {1, 100, 10, 122}, {2, 110, 11, 123}};
    for (const Row& row : rows) {
        UserDataManager::GetInstance()->GetArmy(3)->awakeLevel = row.awakening;
        UnitCharacter* unit = m_bed.Add(3, 400, 300, false, 1, row.awakening);
        const std::string name = "awakening " + std::to_string(row.awakening);
        EXPECT_EQ(row.hp, unit->GetHp()) << name;
        EXPECT_EQ(row.hp, unit->GetMaxHp()) << name;
        EXPECT_EQ(row.nearMax, unit->GetStats()->nearAttackMax) << name;
        EXPECT_EQ(row.nearMax, unit->GetStats()->longAttackMax) << name;
        EXPECT_EQ(row.hp == 110 ? 6 : 5, unit->GetStats()->nearAttackMin) << name << ": 5.5 rounds away from zero";
        EXPECT_EQ(SpriteDataManagerAtlas::GetInstance()->Get(row.sprite), unit->GetSprite()) << name;
    }
    // The army slot for id 3 is left at its strongest awakening, so an enemy with the same id
    // would show 110 hit points if it read that slot.
    UserDataManager::GetInstance()->GetArmy(3)->awakeLevel = 2;
    UnitCharacter* enemy = m_bed.Add(3, 500, 300, true);
    EXPECT_EQ(100, enemy->GetMaxHp()) << "only allies are awakened";
}

TEST_F(UnitCharacterTest, DiveHitsFillTheSlotsTheRecordAllowsThenRefuse)
{
    UnitCharacter* diver = m_bed.Add(9, 400, 200, false);
    ASSERT_EQ(3, diver->GetStats()->singleTarget);
    CharacterPiece* a = MakePiece(UNIT_KIND_ENEMY, 12, 100, 100);
    CharacterPiece* b = MakePiece(UNIT_KIND_ENEMY, 13, 200, 100);
    CharacterPiece* c = MakePiece(UNIT_KIND_ENEMY, 14, 300, 100);
    CharacterPiece* d = MakePiece(UNIT_KIND_ENEMY, 15, 400, 100);
    // FindDiveHitSlot gives the first free slot, or -1 when the unit already holds one or none is
    // free. It only looks: the slot is taken by SetDiveHit.
    EXPECT_EQ(0, diver->FindDiveHitSlot(a));
    diver->SetDiveHit(a, 0);
    EXPECT_EQ(-1, diver->FindDiveHitSlot(a)) << "already hit";
    EXPECT_EQ(1, diver->FindDiveHitSlot(b));
    diver->SetDiveHit(b, 1);
    diver->SetDiveHit(c, 2);
    diver->SetDiveHit(d, 3);
    EXPECT_EQ(-1, diver->FindDiveHitSlot(d)) << "full; slot 3 is beyond the record's three";
    // Clearing frees the slots for another dive, so d, refused a moment ago, now gets slot 0.
    diver->ClearDiveHits();
    EXPECT_EQ(0, diver->FindDiveHitSlot(d));
}

TEST_F(UnitCharacterTest, HitMarksNeedTheHighestEffectLevelAndStopAtFive)
{
    UnitCharacter* unit = m_bed.Add(12, 400, 300, true);
    UserDataManager::GetInstance()->GetOptions()->effectLevel = 1;
    unit->AddHitMark();
    EXPECT_TRUE(unit->GetHitMarks().empty());

    UserDataManager::GetInstance()->GetOptions()->effectLevel = 2;
    // Scripted draws replace the random ones, so the mark's height and angle can be compared with
    // exact values.
    testsupport::ScriptedRand rand({3, 50});
    unit->AddHitMark();
    ASSERT_EQ(1u, unit->GetHitMarks().size());
    const float side = BattleSprites::kCharacterSide;
    EXPECT_FLOAT_EQ(-side / 3, unit->GetHitMarks()[0].x) << "id 12 sits a third in";
    EXPECT_FLOAT_EQ(-side / 2 - 3, unit->GetHitMarks()[0].y);
    EXPECT_FLOAT_EQ(6.0f, unit->GetHitMarks()[0].angle);
    // One mark is already there, so these five calls make six attempts in all and the last must
    // change nothing.
    for (int i = 0; i < 5; ++i)
        unit->AddHitMark();
    EXPECT_EQ(5u, unit->GetHitMarks().size()) << "a sixth mark is refused";

    // The maximum stays at 100 with no hit points left. The next call then empties the list
    // instead of adding to it.
    unit->SetHp(100, 0);
    unit->AddHitMark();
    EXPECT_TRUE(unit->GetHitMarks().empty()) << "a dead unit loses its marks";
}

TEST_F(UnitCharacterTest, AnEnemyOffTheMapLeavesTheBattle)
{
    struct Row {
        int id;
        float x;
        float y;
        bool enemy;
        bool mapLoaded;
        bool stays;
    };
    // The map is 2000 x 480 pixels. Flyers (20) start 135 pixels higher; walkers that fall
    // below the map are put back on it, so a flyer shows the bottom edge.
    const Row rows[] = {
        {12, 2110, 400, true, true, true},  {12, 2130, 400, true, true, false}, {12, 5, 400, true, true, true},
        {12, -5, 400, true, true, false},   {20, 800, 620, true, true, true},   {20, 800, 660, true, true, false},
        {12, 2130, 400, false, true, true}, {12, 800, 400, true, false, false}, {12, 800, 400, false, false, true},
    };
    for (const Row& row : rows) {
        // The stage is loaded again for each row because a row without a map clears the shared map
        // data.
        m_bed.LoadStage(0, 1);
        if (!row.mapLoaded)
            StageMapData::GetInstance()->Clear();
        UnitCharacter* unit = m_bed.Add(row.id, row.x, row.y, row.enemy);
        // A single direct update, with no frame of the scene before it, tests the unit at the
        // place where it was put.
        unit->Update();
        EXPECT_EQ(row.stays, unit->IsAlive())
            << "id " << row.id << " at " << row.x << ", " << row.y << (row.enemy ? " enemy" : " ally")
            << (row.mapLoaded ? "" : " without a map");
    }
}

} // namespace
