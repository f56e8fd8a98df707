/*
 * Tests units that carry a Box2D body: which of them collide, where they start, how effects grant
 * boosts, and how destructible objects break, fade and spill items. Apart from the death test,
 * each test puts Pieces into a scene and then reads them at once, steps the whole scene, or calls
 * Update or Draw, moving the clock by hand where time matters. Draw is what finishes boost
 * effects, while breaking and spilling happen in Update. Map, skill, stage and option data sit in
 * singletons, so tests set them before building the units that depend on them. Positions are in
 * pixels with y growing downwards.
 */
#include "game/units/UnitBox2dObject.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtRand.h"
#include "engine/scene/Box2dBodyData.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/units/UnitKind.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/RegexText.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/testbeds/BattleTestScene.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/tables/MapFileWriter.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::MapFileWriter;

constexpr double kFrame = 1.0 / 60;

// A physics unit with a character id of its own that records whom it touched.
class Piece : public UnitBox2dObject {
  public:
    // The id is set here, ahead of CreateBody, because the collision filter and the start height
    // depend on it.
    Piece(Scene* scene, int id = kNonCharacterId, SpriteDataManager* sprite = nullptr) : UnitBox2dObject(scene, sprite)
    {
        SetId(id);
    }
    void OnContact(UnitBasic* other, bool begin, bool /*bySensor*/) override
    {
        // Only beginnings are kept, so Touched means touched at some time, not touching now; the
        // same unit may be listed more than once.
        if (begin)
            touched.push_back(other);
    }
    bool Touched(const UnitBasic* other) const
    {
        return std::find(touched.begin(), touched.end(), other) != touched.end();
    }
    b2Body* Body() const { return GetBody()->GetBody(); }
    b2Filter Filter() const { return Body()->GetFixtureList()->GetFilterData(); }

    std::vector<UnitBasic*> touched;
};

class UnitBox2dObjectTest : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.Gl().IsValid());
        // The map is a singleton; one left over from an earlier test could change the start height
        // of flying units.
        StageMapData::GetInstance()->Clear();
    }

    // Writes the battle sets with these lengths and registers the sprite list.
    void WriteSprites(const BattleSprites::SetLengths& lengths = {})
    {
        ASSERT_TRUE(BattleSprites::Write(m_env.Bundle(), lengths));
        GameDataTable::GetInstance()->RegisterSpriteFiles();
    }

    // A unit of the scene with a box centred on (x, y).
    Piece* Make(int kind, int id, float x, float y, float width = 30, float height = 30)
    {
        // m_pieces keeps ownership. The returned pointer stays valid while the vector grows and
        // ends with TearDown.
        m_pieces.push_back(std::make_unique<Piece>(m_scene.get(), id));
        Piece* piece = m_pieces.back().get();
        EXPECT_TRUE(piece->CreateBody(false, kind, x, y, width, height, 1.0f, 0.5f, 0.0f));
        return piece;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_scene->Frame(m_clock, kFrame);
    }

    testsupport::SpriteTestEnvironment m_env;
    testsupport::FrameClock m_clock;
    std::unique_ptr<testsupport::BattleTestScene> m_scene = std::make_unique<testsupport::BattleTestScene>();
    // Deleted before the scene and its world.
    std::vector<std::unique_ptr<Piece>> m_pieces;

    void TearDown() override { m_pieces.clear(); }
};

// The id can add a bit to the kind: 0x0002 becomes 0x0802 for id 30 and 0x0402 for id 8, and
// GetKind returns the widened value. Box2D lets two fixtures collide when each mask holds a bit of
// the other's category. Id 30 has mask 0xC111 and kind 0x0100 has mask 0x4003; 0xC111 & 0x0100 and
// 0x4003 & 0x0802 are both non-zero, so they meet. Id 0 has mask 0xC011, which lacks 0x0100, so
// those two pass through each other.
TEST_F(UnitBox2dObjectTest, KindAndCharacterChooseTheCollisionFilter)
{
    constexpr int kNoStats = -1;
    struct Row {
        int kind;
        int id;
        // The id in the loaded stats, which can decide the mask where the unit's own id is 10000:
        // kind 0x0004 gets 0x4001 with stats 10 but 0x4089 with stats 3. A unit's own id of 10,
        // without stats, does not have that effect.
        int statsId;
        int category;
        int mask;
        bool fixedRotation;
    };
    const Row rows[] = {
        {0x0001, 10000, kNoStats, 0x0001, 0xFFFF, false}, {0x0002, 30, kNoStats, 0x0802, 0xC111, false},
        {0x0002, 8, kNoStats, 0x0402, 0x8010, false},     {0x0002, 11, kNoStats, 0x0402, 0x8010, false},
        {0x0002, 0, kNoStats, 0x0802, 0xC011, false},     {0x0002, 12, kNoStats, 0x0802, 0xC011, false},
        {0x0004, 10000, 10, 0x0004, 0x4001, true},        {0x0004, 10000, 3, 0x0004, 0x4089, true},
        {0x0004, 10, kNoStats, 0x0004, 0x4089, true},     {0x0008, 20, kNoStats, 0x1008, 0x8204, false},
        {0x0008, 23, kNoStats, 0x1008, 0x8204, false},    {0x0008, 19, kNoStats, 0x2008, 0xC205, false},
        {0x0008, 1005, kNoStats, 0x2008, 0xC205, false},  {0x0010, 10000, 22, 0x0010, 0x4001, false},
        {0x0010, 10000, 21, 0x0010, 0x4243, false},       {0x0010, 22, kNoStats, 0x0010, 0x4243, false},
        {0x0020, 10000, kNoStats, 0x0020, 0x4001, false}, {0x0040, 10000, kNoStats, 0x0040, 0xC011, true},
        {0x0080, 10000, kNoStats, 0x0080, 0xC205, true},  {0x0100, 10000, kNoStats, 0x0100, 0x4003, false},
        {0x0200, 10000, kNoStats, 0x0200, 0xC011, false}, {0x0400, 10000, kNoStats, 0x0400, 0x4001, false},
    };
    for (const Row& row : rows) {
        Piece piece(m_scene.get(), row.id);
        CharacterProperty stats;
        stats.id = static_cast<int16_t>(row.statsId);
        if (row.statsId != kNoStats)
            piece.LoadStats(&stats, 1);
        ASSERT_TRUE(piece.CreateBody(false, row.kind, 100, 100, 20, 20, 1.0f, 0.5f, 0.0f));
        const b2Filter filter = piece.Filter();
        const std::string name = "kind " + std::to_string(row.kind) + ", id " + std::to_string(row.id) + ", stats " +
                                 std::to_string(row.statsId);
        EXPECT_EQ(row.category, filter.categoryBits) << name;
        EXPECT_EQ(row.category, piece.GetKind()) << name;
        EXPECT_EQ(row.mask, filter.maskBits) << name;
        // In group 0 the category and mask bits decide; two fixtures sharing a non-zero group
        // would ignore them.
        EXPECT_EQ(0, filter.groupIndex) << name;
        EXPECT_EQ(row.fixedRotation, piece.Body()->IsFixedRotation()) << name;
    }
}

TEST_F(UnitBox2dObjectTest, TheHeroPicksUpItemsOtherAlliesLetThemFallAndFlyersFallThroughTheGround)
{
    // The ground spans x from 0 to 800 and its top lies at 420 - 20 = 400, so a box 30 pixels high
    // rests with its centre at 385. The units stand at least 100 pixels apart, with each item
    // straight above its unit, so the groups do not disturb one another.
    Piece* ground = Make(UNIT_KIND_GROUND, 10000, 400, 420, 800, 40);
    ground->Body()->SetType(b2_staticBody);
    Piece* hero = Make(UNIT_KIND_ALLY, 30, 100, 370);
    Piece* heroItem = Make(UNIT_KIND_ITEM, 10000, 100, 300);
    Piece* ally = Make(UNIT_KIND_ALLY, 3, 300, 370);
    Piece* allyItem = Make(UNIT_KIND_ITEM, 10000, 300, 300);
    Piece* flyer = Make(UNIT_KIND_ALLY, 9, 500, 370);
    Piece* enemyFlyer = Make(UNIT_KIND_ENEMY, 21, 600, 370);
    Frames(90);

    EXPECT_TRUE(hero->Touched(heroItem));
    EXPECT_TRUE(heroItem->Touched(hero));
    EXPECT_TRUE(hero->Touched(ground));
    EXPECT_FALSE(ally->Touched(allyItem));
    EXPECT_FALSE(allyItem->Touched(ally));
    EXPECT_TRUE(allyItem->Touched(ground)) << "the item falls through the ally onto the ground";
    EXPECT_NEAR(400.0 - 15.0, allyItem->GetPosition().y, 1.0);
    EXPECT_NEAR(400.0 - 15.0, ally->GetPosition().y, 1.0);
    for (const Piece* falling : {flyer, enemyFlyer}) {
        EXPECT_TRUE(falling->touched.empty());
        EXPECT_GT(falling->GetPosition().y, 440.0);
    }
}

// Flying allies and enemies are moved from 300 to 165 when the map has bases. Ids 3 and 19, and a
// shot carrying the flyer's id 9, stay at 300, so map, kind and id all have to match.
TEST_F(UnitBox2dObjectTest, FlyersStartHigherOnMapsWithBases)
{
    struct Row {
        bool bases;
        int kind;
        int id;
        double y;
    };
    const Row rows[] = {
        {true, UNIT_KIND_ALLY, 9, 165.0},   {true, UNIT_KIND_ENEMY, 22, 165.0}, {true, UNIT_KIND_ALLY, 3, 300.0},
        {true, UNIT_KIND_ENEMY, 19, 300.0}, {false, UNIT_KIND_ALLY, 9, 300.0},  {true, UNIT_KIND_ALLY_SHOT, 9, 300.0},
    };
    for (const Row& row : rows) {
        StageMapData* map = StageMapData::GetInstance();
        map->Clear();
        if (row.bases) {
            const std::string bytes = MapFileWriter::StandardMap().Bytes();
            map->SetRawMapData(bytes.data(), static_cast<int>(bytes.size()));
            ASSERT_TRUE(map->BuildMap());
        }
        Piece* piece = Make(row.kind, row.id, 200, 300);
        const std::string name = "kind " + std::to_string(row.kind) + ", id " + std::to_string(row.id) +
                                 (row.bases ? " with bases" : " without bases");
        EXPECT_DOUBLE_EQ(200.0, piece->GetPosition().x) << name;
        EXPECT_NEAR(row.y, piece->GetPosition().y, 1e-4) << name;
    }
}

TEST_F(UnitBox2dObjectTest, ACircleTakesTheMeanOfWidthAndHeightAsItsRadius)
{
    Piece circle(m_scene.get());
    ASSERT_TRUE(circle.CreateBody(true, UNIT_KIND_ITEM, 200, 300, 20, 40, 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(b2Shape::e_circle, circle.Body()->GetFixtureList()->GetType());
    // (20 + 40) / 2 = 30 pixels, which at 32 pixels to a Box2D metre is 0.9375. The mean serves as
    // the radius, not the diameter, so this circle is 60 pixels across.
    EXPECT_FLOAT_EQ(30.0f / 32.0f, circle.Body()->GetFixtureList()->GetShape()->m_radius);
    EXPECT_EQ(VtPoint::Make(200, 300), circle.GetPosition());
}

// Boost effects of set 163 and the hero skill that sizes each.
struct BoostRow {
    int animation;
    int skill;
    float (UnitBasic::*get)() const;
};
const BoostRow kBoostRows[] = {
    {5, 6, &UnitBasic::GetAttackBoost},
    {4, 5, &UnitBasic::GetGuard},
    {9, 8, &UnitBasic::GetSpeedBoost},
};

TEST_F(UnitBox2dObjectTest, ABoostEffectGrantsItsSkillOnlyOnceItHasPlayedWhileDrawn)
{
    // Steps of 0.125 s are exact in binary. The effect lasts 375 ms, or three steps: at frame 3 it
    // is exactly at its end and still listed, and the Draw of the fourth frame removes it and
    // grants the boost.
    constexpr double kStep = 0.125;
    WriteSprites({{BattleSprites::kEffectSet, {{4, 375}, {5, 375}, {9, 375}}}});
    SpriteDataManager* look = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kUnitSet);
    for (const BoostRow& row : kBoostRows) {
        SkillProperty skill;
        skill.id = row.skill;
        // At level 3 the boost is 200 + 2 * 50 = 300 thousandths, or 0.3: the first level adds
        // nothing to the base.
        skill.basePower = 200;
        skill.powerPerLevel = 50;
        skill.duration = 3000;
        GameDataTable::GetInstance()->SetSkill(&skill);
        UserDataManager::GetInstance()->GetSkill(row.skill)->level = 3;

        Piece drawn(m_scene.get(), 0, look);
        Piece hidden(m_scene.get(), 0, look);
        for (Piece* piece : {&drawn, &hidden}) {
            ASSERT_TRUE(piece->CreateBody(false, UNIT_KIND_ALLY, 400, 200, 30, 30, 1.0f, 0.5f, 0.0f));
            piece->SetSprite(UnitSimpleObject::kDrawAnimation, 0);
            ASSERT_TRUE(piece->AddEffect(kSheetEffect, row.animation, 0));
        }
        for (int frame = 1; frame <= 3; ++frame) {
            m_clock.Frame(kStep);
            drawn.Draw();
            EXPECT_EQ(0.0f, (drawn.*row.get)()) << "animation " << row.animation << " at frame " << frame;
            EXPECT_EQ(1u, drawn.GetEffects().size());
        }
        m_clock.Frame(kStep);
        drawn.Draw();
        EXPECT_TRUE(drawn.GetEffects().empty());
        EXPECT_FLOAT_EQ(0.3f, (drawn.*row.get)()) << "animation " << row.animation;
        EXPECT_EQ(0.0f, (hidden.*row.get)()) << "an effect that is not drawn does not finish";
        EXPECT_EQ(1u, hidden.GetEffects().size());

        // 3.125 s after the grant is past the duration of 3000 ms. The boost lapses by the clock
        // alone, without another Draw or Update.
        m_clock.Frame(3.125);
        EXPECT_EQ(0.0f, (drawn.*row.get)()) << "animation " << row.animation << " after the skill's duration";
    }
}

TEST_F(UnitBox2dObjectTest, WithEffectsOffOnlyTheBoostSetIsPlayed)
{
    struct Row {
        int effectLevel;
        int spriteId;
        bool added;
    };
    // A boost is granted when its effect finishes, so refusing the boost set at level 0 would take
    // away the boost itself and not just the picture.
    const Row rows[] = {{0, BattleSprites::kHitEffectSet, false},
                        {0, BattleSprites::kEffectSet, true},
                        {1, BattleSprites::kHitEffectSet, true},
                        {2, 0, true}};
    for (const Row& row : rows) {
        UserDataManager::GetInstance()->GetOptions()->effectLevel = row.effectLevel;
        Piece piece(m_scene.get());
        EXPECT_EQ(row.added, piece.AddEffect(row.spriteId, 2, 1))
            << "level " << row.effectLevel << ", set " << row.spriteId;
        EXPECT_EQ(row.added ? 1u : 0u, piece.GetEffects().size());
    }
}

TEST_F(UnitBox2dObjectTest, AnEffectWithoutItsAnimationIsDroppedWithALogLine)
{
    WriteSprites();
    Piece piece(m_scene.get(), 0, SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kUnitSet));
    ASSERT_TRUE(piece.CreateBody(false, UNIT_KIND_ALLY, 400, 200, 30, 30, 1.0f, 0.5f, 0.0f));
    piece.SetSprite(UnitSimpleObject::kDrawSymbol, 0);
    piece.AddEffect(BattleSprites::kEffectSet, 40, 0);
    // The good effect stands between two bad ones. If removing the first made the loop skip its
    // neighbour, this one would not be drawn and the pixel check at the end would fail.
    piece.AddEffect(BattleSprites::kHitEffectSet, 3, 0);
    piece.AddEffect(999, 0, 0);
    testsupport::LogCapture& log = m_env.Log();
    const size_t before = log.Count();
    piece.Draw();
    ASSERT_EQ(1u, piece.GetEffects().size());
    EXPECT_EQ(BattleSprites::kHitEffectSet, piece.GetEffects()[0].spriteId);
    EXPECT_TRUE(log.Contains("UnitBox2dObject : no animation 40 in sprite set 163; effect dropped"));
    EXPECT_TRUE(log.Contains("UnitBox2dObject : no animation 0 in sprite set 999; effect dropped"));
    EXPECT_LE(log.Count() - before, 3u);
    const testsupport::BoxColor hit = BattleSprites::Color(BattleSprites::kHitEffectSet, 3);
    const testsupport::Rgba middle = m_env.Gl().LogicalPixelAt(400, 200);
    EXPECT_EQ(hit.r, middle.r);
    EXPECT_EQ(hit.g, middle.g);
    EXPECT_EQ(hit.b, middle.b);
}

TEST_F(UnitBox2dObjectTest, ABrokenObjectStopsShakesAndFadesOverItsTime)
{
    // Each shaking update takes two numbers, a distance and a direction: 9 and 1 give -9, 4 and 0
    // give 4, 7 and 3 give -7. Once the list is used up, the source returns 0.
    std::deque<int> draws = {9, 1, 4, 0, 7, 3, 0, 0};
    VtRand_SetSource([&draws] {
        const int next = draws.empty() ? 0 : draws.front();
        if (!draws.empty())
            draws.pop_front();
        return next;
    });
    Piece* object = Make(UNIT_KIND_TERRAIN_OBJECT, 10000, 300, 200);
    object->SetHp(100, 40);
    object->Update();
    EXPECT_TRUE(object->Body()->IsEnabled());
    EXPECT_EQ(VtPoint::Make(0, 1), object->GetHitTween().current);

    object->AddHp(-40);
    object->Update();
    EXPECT_FALSE(object->Body()->IsEnabled());
    ASSERT_EQ(1u, object->GetEffects().size());
    EXPECT_EQ(0, object->GetEffects()[0].spriteId);
    EXPECT_EQ(46, object->GetEffects()[0].animation);
    EXPECT_EQ(-9.0, object->GetHitTween().GetX());

    struct Step {
        double seconds;
        float x;
        float y;
    };
    // The fade takes 4.8 s from the break: after 1.2 s y is 1 - 1.2 / 4.8 = 0.75, after 2.4 s it
    // is 0.5, and at 4.9 s it is held at 0 instead of going negative.
    const Step steps[] = {{1.2, 4.0f, 0.75f}, {1.2, -7.0f, 0.5f}, {2.5, 0.0f, 0.0f}};
    for (const Step& step : steps) {
        m_clock.Frame(step.seconds);
        object->Update();
        EXPECT_EQ(step.x, object->GetHitTween().GetX());
        EXPECT_NEAR(step.y, object->GetHitTween().GetY(), 1e-5);
    }
    // The source refers to the local list, so it has to be taken away before the test returns. The
    // used-up list would also yield nothing but zeros, and a shake after the fade would then go
    // unnoticed below.
    VtRand_SetSource({});
    m_clock.Frame(0.1);
    object->Update();
    EXPECT_FALSE(object->GetHitTween().IsActive());
    const float restingX = object->GetHitTween().GetX();
    m_clock.Frame(0.1);
    object->Update();
    EXPECT_EQ(restingX, object->GetHitTween().GetX()) << "no shake once faded";
    EXPECT_EQ(0.0f, object->GetHitTween().GetY());
}

TEST_F(UnitBox2dObjectTest, ADestructibleObjectShowsItsHitPointsOverItsBody)
{
    WriteSprites();
    struct Row {
        bool circle;
        int hp;
        // Both tops lie 15 pixels above the shape itself: the box reaches 10 pixels above its
        // centre, the circle its radius of (40 + 20) / 2 = 30.
        double top;
    };
    // A 40 x 20 body at (400, 200): 25 pixels above a box's centre, 45 above a circle's.
    const Row rows[] = {{false, 50, 175}, {true, 50, 155}, {false, 0, 175}};
    for (const Row& row : rows) {
        Piece object(m_scene.get(), 10000, SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kUnitSet));
        ASSERT_TRUE(object.CreateBody(row.circle, UNIT_KIND_SPILLING_OBJECT, 400, 200, 40, 20, 1.0f, 0.5f, 0.0f));
        object.SetSprite(UnitSimpleObject::kDrawSymbol, 0);
        object.SetHp(100, row.hp);
        Vtgraphic_Clear(0, 0, 0);
        object.Draw();
        // The bar is 30 pixels wide, from 385 to 415, and 50 of 100 hit points fill it up to 400.
        // So 390 lies in the red fill, 410 in the blue rest and 418 past the right end.
        const testsupport::Rgba frame = m_env.Gl().LogicalPixelAt(410, row.top + 1);
        const testsupport::Rgba fill = m_env.Gl().LogicalPixelAt(390, row.top + 1);
        const testsupport::Rgba right = m_env.Gl().LogicalPixelAt(418, row.top + 1);
        const std::string name = std::string(row.circle ? "circle" : "box") + ", hp " + std::to_string(row.hp);
        if (row.hp > 0) {
            EXPECT_EQ(255, frame.b) << name;
            EXPECT_EQ(0, frame.r) << name;
            EXPECT_EQ(255, fill.r) << name << ": 15 of 30 pixels filled";
            EXPECT_EQ(0, fill.b) << name;
            EXPECT_EQ(0, m_env.Gl().LogicalPixelAt(401, row.top + 1).r) << name << ": the fill ends at 400";
        } else {
            EXPECT_EQ(0, frame.b) << name << ": no bar at 0 hp";
        }
        EXPECT_EQ(0, right.b) << name;
    }
}

// Writes a map file for the stage and adds the stage record with its blue drop range.
void AddStage(const std::string& saveFolder, int world, int stage, int blueMinimum, int blueMaximum)
{
    StageRecord record;
    record.world = static_cast<uint8_t>(world);
    record.stage = static_cast<uint8_t>(stage);
    // The record and the map file share this name, which ties the stage to its map.
    record.mapName = "spill_" + std::to_string(world) + "_" + std::to_string(stage);
    record.blueMinimum = blueMinimum;
    record.blueMaximum = blueMaximum;
    StageTable::GetInstance()->AddStage(&record);
    std::string error;
    ASSERT_TRUE(MapFileWriter::StandardMap().WriteInto(saveFolder, record.mapName, &error)) << error;
}

TEST_F(UnitBox2dObjectTest, ABrokenSpillingObjectPoursItsItemsIntoLayerZero)
{
    WriteSprites();
    struct Row {
        int world;
        int stage;
        int blueMinimum;
        int blueMaximum;
        int drops;
        int value;
    };
    const Row rows[] = {
        {0, 0, 10, 20, 3, 25},
        {1, 7, 100, 100, 18, 27},
        {5, 0, 0, 0, 60, 1},
    };
    for (const Row& row : rows) {
        AddStage(m_env.SaveFolder(), row.world, row.stage, row.blueMinimum, row.blueMaximum);
        ASSERT_TRUE(StageMapData::GetInstance()->LoadMap(row.world, row.stage));
        // Each row gets a scene of its own, so layer zero starts empty. It is declared before the
        // object and therefore outlives it.
        testsupport::BattleTestScene scene;
        Piece object(&scene);
        ASSERT_TRUE(object.CreateBody(false, UNIT_KIND_SPILLING_OBJECT, 300, 200, 40, 40, 1.0f, 0.5f, 0.0f));
        object.SetHp(100, 0);
        // The update that breaks the object only sets up the drops; the items come with later
        // updates.
        object.Update();
        const std::string name = "world " + std::to_string(row.world) + ", stage " + std::to_string(row.stage);
        EXPECT_EQ(row.drops, object.GetDropsLeft()) << name;
        EXPECT_EQ(row.value, object.GetDropValue()) << name;

        // Each spill restarts the interval, so the stream takes a little longer than 2.4 s.
        std::vector<int> counts;
        // Forty frames make 5 s. The last row has 60 drops, more than there are updates, so a
        // single Update must be able to release several.
        for (int frame = 0; frame < 40; ++frame) {
            m_clock.Frame(0.125);
            object.Update();
            counts.push_back(scene.GetObjectCount(0));
        }
        EXPECT_EQ(row.drops, scene.GetObjectCount(0)) << name;
        EXPECT_EQ(0, object.GetDropsLeft()) << name;
        // 2.4 s for 3 drops makes an interval of 0.8 s, first passed in frame 7 at 0.875 s. The
        // extra 0.075 s is lost at the restart, so the next items come in frames 14 and 21 instead
        // of 13 and 20.
        if (row.drops == 3) {
            counts.resize(24);
            EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3}),
                      counts);
        }
    }
}

// The fixture has cleared the map and no stage is loaded here. The object still breaks and its
// body is switched off; only the drops are missing, even after 3 s, which is longer than the 2.4 s
// stream.
TEST_F(UnitBox2dObjectTest, WithoutAStageRecordNothingSpills)
{
    testsupport::BattleTestScene scene;
    Piece object(&scene);
    ASSERT_TRUE(object.CreateBody(false, UNIT_KIND_SPILLING_OBJECT, 300, 200, 40, 40, 1.0f, 0.5f, 0.0f));
    object.SetHp(100, 0);
    object.Update();
    EXPECT_FALSE(object.Body()->IsEnabled());
    m_clock.Frame(3.0);
    object.Update();
    EXPECT_EQ(0, object.GetDropsLeft());
    EXPECT_EQ(0, scene.GetObjectCount(0));
}

TEST(UnitBox2dObjectDeathTest, ABodyWithoutASceneEndsTheProcess)
{
    UnitBox2dObject unit(nullptr, nullptr);
    // EXPECT_EXIT runs the call in a child process and matches its stderr against a regular
    // expression, in which the parentheses of this text would form a group if they were not
    // escaped.
    EXPECT_EXIT(unit.CreateBody(false, UNIT_KIND_ALLY, 0, 0, 10, 10, 1.0f, 0.5f, 0.0f), testing::ExitedWithCode(1),
                testsupport::RegexEscaped("NULL != GetParentsScene()"));
}

} // namespace
