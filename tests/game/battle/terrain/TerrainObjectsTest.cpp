// The units the terrain makes from the map's records: bases and their damage stages,
// debris and fires, the captive army unit, terrain objects, props and decorations.
#include "engine/graphics/Vtgraphic.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/LevelUpRow.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/units/UnitSimpleObject.h"
#include "game/units/UnitTerrainNormalObject.h"
#include "tests/support/app/testbeds/TerrainTestBed.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::BattleSprites;
using testsupport::MapFileWriter;
using testsupport::MinimumGameData;

// Loads written map files through the test bed, builds the terrain from them and checks what its
// units hold, which frames and debris they show and which pixels the bases leave on screen. SetUp
// loads the plain battle map, and tests that need other records load their own map over it before
// building. Upgrades, stage values and options are set before BuildTerrain because they shape the
// units as they are made. Hit points changed on a finished base show in its frame, debris and
// fires after the terrain's next Update.
class TerrainObjects : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_bed.LoadMap(MapFileWriter::BattleMap())); }

    // Hit points leaving the base at the middle of damage stage `stage`.
    static void SetStage(UnitBox2dObject* base, int stage)
    {
        // Stage 0 gives 95% of the maximum, stage 3 gives 65% and stage 9 gives 5%, so rounding
        // cannot push a base over a stage limit. The multiplication must come before the division:
        // in integers, the percentage divided by 100 alone would be 0.
        base->SetHp(base->GetMaxHp(), base->GetMaxHp() * (95 - 10 * stage) / 100);
    }

    // Flat ground at y 400, the enemy base at x 400 and the player's at `playerBaseX`, both at y 380.
    bool LoadBasesMap(int32_t playerBaseX)
    {
        MapFileWriter writer;
        writer.SetSize(1200, 480);
        writer.Add(MapFileWriter::GroundPiece(0, 400, 1200, 0))
            .Add(MapFileWriter::PlayerBase(playerBaseX, 380))
            .Add(MapFileWriter::EnemyBase(400, 380));
        // The result goes back to the caller, which must assert it and then build the terrain;
        // until then the terrain units do not belong to this map.
        return m_bed.LoadMap(writer);
    }

    // Collects the symbols of the pieces after the first `from` in the list. This relies on new
    // debris being appended, so a caller passes the size it read before the change. A set drops
    // the order and merges equal symbols, so the number of new pieces has to be checked
    // separately.
    static std::set<int> DebrisSymbols(const Terrain& terrain, size_t from)
    {
        std::set<int> symbols;
        size_t index = 0;
        for (const TerrainDebris& piece : terrain.GetDebris())
            if (index++ >= from)
                symbols.insert(piece.unit->GetDrawIndex());
        return symbols;
    }

    // Made anew for each test along with the fixture. Loops inside a test build again on the same
    // bed, so whatever one case changed stays until the next case sets it.
    testsupport::TerrainTestBed m_bed;
};

TEST_F(TerrainObjects, PlayerBaseHitPointsGrowWithTheBaseUpgrade)
{
    // Level 0 must give the plain hit points, and level 3 tells a bonus multiplied by the level
    // from one that is added once.
    for (int level : {0, 3}) {
        // Set before the build, as the maximum is worked out while the base unit is made.
        UserDataManager::GetInstance()->GetPlayerValues()->heroUpgrades[0] = level;
        const Terrain& terrain = m_bed.BuildTerrain();
        const int perLevel = GameDataTable::GetInstance()->GetLevelUpRow(0)->effectPerLevel;
        EXPECT_EQ(MinimumGameData::kPlayerBaseHp + level * perLevel, terrain.GetPlayerBaseUnit()->GetMaxHp()) << level;
        // A new base starts undamaged whatever its upgrade level, so raising the maximum alone
        // would not be enough.
        EXPECT_EQ(terrain.GetPlayerBaseUnit()->GetMaxHp(), terrain.GetPlayerBaseUnit()->GetHp()) << level;
    }
}

TEST_F(TerrainObjects, EnemyBaseValueHoldsHitPointsAndLevel)
{
    // Both cases fit hit points = value / 100 and level = value % 100: 50003 gives 500 and 3,
    // while 40 gives 0 and 40. A value below 100 thus leaves the base without hit points, which is
    // expected to log one line.
    const struct {
        int32_t value;
        int hp, level;
        size_t logged;
    } cases[] = {{50003, 500, 3, 0}, {40, 0, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_bed.Stage(0, 1)->defenceBaseValue = c.value;
        // Opened just before the build so that the count holds what making the units logs, and
        // nothing from the case before.
        testsupport::LogCapture log;
        Terrain& terrain = m_bed.BuildTerrain();
        UnitBox2dObject* base = terrain.GetEnemyBaseUnit();
        EXPECT_EQ(c.hp, base->GetHp());
        EXPECT_EQ(c.level, base->GetLevel());
        EXPECT_EQ(c.logged, log.Count()) << testing::PrintToString(log.Lines());
        terrain.Update();
        // Enemy frames start at 20 with two to a stage. No hit points means stage 9, so 20 + 2 * 9
        // = 38; a full base stays at 20.
        EXPECT_EQ(c.hp == 0 ? 38 : 20, terrain.GetEnemyBaseFrame());
    }
}

TEST_F(TerrainObjects, DamageStageFollowsTheHitPointsLeft)
{
    Terrain& terrain = m_bed.BuildTerrain();
    // The stage is the number of whole tenths lost: 91% has lost 9% and is still stage 0, 89% has
    // lost 11% and is stage 1. Stage 9 is the last, shared by 5% and 1%.
    const struct {
        int percent;
        int stage;
    } cases[] = {{100, 0}, {91, 0}, {89, 1}, {55, 4}, {45, 5}, {5, 9}, {1, 9}};
    for (const auto& c : cases) {
        // With a maximum of 1000, ten times the percentage is the exact number of hit points, with
        // no rounding near a limit.
        for (UnitBox2dObject* base : {terrain.GetPlayerBaseUnit(), terrain.GetEnemyBaseUnit()})
            base->SetHp(1000, 10 * c.percent);
        terrain.Update();
        EXPECT_EQ(2 * c.stage, terrain.GetPlayerBaseFrame()) << c.percent << "%";
        // Both bases use the same steps of two, the enemy's shifted by 20: at 55% the player's
        // frame is 8 and the enemy's 28.
        EXPECT_EQ(2 * c.stage + 20, terrain.GetEnemyBaseFrame()) << c.percent << "%";
    }
}

TEST_F(TerrainObjects, ChangingStageThrowsThePartsTheNewStageLacks)
{
    Terrain& terrain = m_bed.BuildTerrain();
    // The second base's animations lie 20 higher, and `away` is the sign of the horizontal speed
    // its pieces should have: the player's fly right, the enemy's left.
    const struct {
        bool player;
        int firstAnimation;
        float away;
    } bases[] = {{true, 0, 1.0f}, {false, 20, -1.0f}};
    for (const auto& base : bases) {
        SCOPED_TRACE(base.player ? "player base" : "enemy base");
        UnitBox2dObject* unit = base.player ? terrain.GetPlayerBaseUnit() : terrain.GetEnemyBaseUnit();
        // The terrain has to see stage 5 in an Update of its own, or the later change would start
        // from the undamaged base. Whatever this first change throws is already in the list when
        // `before` is read.
        SetStage(unit, 5);
        terrain.Update();
        // Healed from stage 5 to 3: the parts of animations 10 and 11 go.
        const size_t before = terrain.GetDebris().size();
        SetStage(unit, 3);
        terrain.Update();
        ASSERT_EQ(before + 2, terrain.GetDebris().size());
        // Stage 5 uses animations 2 * 5 and the one after it, so the player base loses 10 and 11
        // and the enemy base 30 and 31.
        EXPECT_EQ((std::set<int>{base.firstAnimation + 10, base.firstAnimation + 11}), DebrisSymbols(terrain, before));
        const double centreY = unit->GetPosition().y;
        size_t index = 0;
        for (const TerrainDebris& piece : terrain.GetDebris()) {
            if (index++ < before)
                continue;
            EXPECT_EQ(base.player, piece.fromPlayerBase);
            const b2Vec2 velocity = piece.unit->GetPhysicsBody()->GetLinearVelocity();
            // Multiplying by `away` turns both directions into one check for a positive number.
            EXPECT_GT(velocity.x * base.away, 0.0f);
            // The y axis points down, so a negative speed means the piece starts upwards; in the
            // same way its origin must not lie below the base's centre.
            EXPECT_LT(velocity.y, 0.0f);
            EXPECT_LE(piece.origin.y, centreY);
        }
    }
    // 1.5 s of flight, 1 s of fading, then they are gone.
    m_bed.Frames(150);
    EXPECT_FALSE(terrain.GetDebris().empty());
    EXPECT_LT(terrain.GetDebris().front().unit->GetHitTween().GetX(), 1.0f);
    m_bed.Frames(15);
    EXPECT_TRUE(terrain.GetDebris().empty());
}

TEST_F(TerrainObjects, FadedBaseIsNoLongerFollowed)
{
    Terrain& terrain = m_bed.BuildTerrain();
    // Kept as a plain pointer through the whole test, which works because the terrain goes on
    // owning the unit after it stops following it.
    UnitBox2dObject* base = terrain.GetPlayerBaseUnit();
    base->SetHp(1000, 0);
    m_bed.Frames(60);
    // Reaching 0 hit points does not drop the base at once: 60 frames later the terrain still
    // returns it, and 250 more pass before it returns null.
    EXPECT_EQ(base, terrain.GetPlayerBaseUnit());
    m_bed.Frames(250);
    EXPECT_EQ(nullptr, terrain.GetPlayerBaseUnit());
    EXPECT_EQ(18, terrain.GetPlayerBaseFrame());
    // Healing the dropped unit must change nothing: the frame stays at 18, the first frame of
    // stage 9.
    base->SetHp(1000, 1000);
    terrain.Update();
    EXPECT_EQ(18, terrain.GetPlayerBaseFrame());
    bool kept = false;
    for (const auto& unit : terrain.GetObjectUnits())
        kept = kept || unit.get() == base;
    EXPECT_TRUE(kept);
    // Both draw calls have to cope with the player base being null.
    terrain.DrawBasesBack();
    terrain.DrawBasesFront();
}

TEST_F(TerrainObjects, OptionalUnitsNeedTheHighestEffectLevel)
{
    MapFileWriter writer = MapFileWriter::BattleMap();
    // One record for each subtype from 2 to 10, spaced 20 pixels apart from x 340 to 500. Subtypes
    // 0 and 1, also expected below, come from the battle map itself.
    for (int32_t subtype = 2; subtype <= 10; ++subtype)
        writer.Add(MapFileWriter::GameObject(subtype, BattleSprites::kPropSet, 300 + 20 * subtype, 380, {4, 30}));
    writer.Add(MapFileWriter::Scenery(1, 1, 2, 100, 100)).Add(MapFileWriter::Scenery(2, 1, 3, 100, 100));
    // A game object before the first ground point stands on no segment.
    writer.Add(MapFileWriter::GameObject(2, BattleSprites::kPropSet, -50, 380, {4}));
    ASSERT_TRUE(m_bed.LoadMap(writer));
    // Level 2 adds subtypes 3 to 7 to those made at level 1. Subtype 10 is in the map but in
    // neither set, so it must make no unit at either level.
    const struct {
        int effectLevel;
        std::set<int> subtypes;
    } cases[] = {{1, {0, 1, 2, 8, 9}}, {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effectLevel);
        UserDataManager::GetInstance()->GetOptions()->effectLevel = c.effectLevel;
        m_bed.BuildTerrain();
        std::set<int> made;
        int scenery = 0;
        for (int index = 0; index < StageMapData::GetInstance()->GetObjectCount(); ++index) {
            const MapObject* object = StageMapData::GetInstance()->GetObject(index);
            if (object->unit && object->category == MapObject::kGameObject)
                made.insert(object->subtype);
            // The condition counts as 0 or 1. Both scenery records must get their units at each
            // effect level.
            scenery += object->unit && object->category == MapObject::kScenery;
            // A dynamic_cast of a null unit is null too, so one comparison covers an object with
            // no unit and one of another class. The object at x -50 must not be a normal terrain
            // object, while those on the ground must be.
            if (object->subtype == 2 || object->subtype == 8) {
                EXPECT_EQ(object->x > 0, dynamic_cast<UnitTerrainNormalObject*>(object->unit) != nullptr);
            }
        }
        EXPECT_EQ(c.subtypes, made);
        EXPECT_EQ(2, scenery);
    }
}

TEST_F(TerrainObjects, TutorialPropsShowTheirSymbolOrAnimationOne)
{
    MapFileWriter writer = MapFileWriter::BattleMap();
    // Kept in a variable because its flip has to be set before the record is handed to the writer.
    testsupport::MapObjectEntry flipped = MapFileWriter::GameObject(9, 1, 500, 300, {5, 30});
    flipped.flip = 1;
    writer.Add(flipped)
        .Add(MapFileWriter::GameObject(9, 1, 600, 300, {22}))
        .Add(MapFileWriter::GameObject(9, 1, 700, 300, {0}));
    ASSERT_TRUE(m_bed.LoadMap(writer));
    m_bed.BuildTerrain();
    // The battle map brings three records of its own, so the added ones start at index 3. The
    // first shows its symbol 5 and takes its direction from the flip; 22 and 0 give no symbol and
    // fall back to animation 1.
    const struct {
        int index;
        int mode, shown, direction;
    } cases[] = {{3, UnitSimpleObject::kDrawSymbol, 5, 1},
                 {4, UnitSimpleObject::kDrawAnimation, 1, 0},
                 {5, UnitSimpleObject::kDrawAnimation, 1, 0}};
    for (const auto& c : cases) {
        // Null when the unit is missing or of another class, so the assertion below must stop the
        // test before the prop is read.
        const auto* prop = dynamic_cast<UnitSimpleObject*>(StageMapData::GetInstance()->GetObject(c.index)->unit);
        ASSERT_NE(nullptr, prop) << c.index;
        EXPECT_EQ(c.mode, prop->GetDrawMode()) << c.index;
        EXPECT_EQ(c.shown, prop->GetDrawIndex()) << c.index;
        EXPECT_EQ(c.direction, prop->GetDirection()) << c.index;
    }

    // None from stage 20 on, nor in a defence battle outside a defence stage.
    m_bed.AddStage(0, 20, "stage_0_20")->defenceBaseValue = MinimumGameData::kEnemyBaseValue;
    ASSERT_TRUE(m_bed.LoadMap(writer, 0, 20));
    m_bed.BuildTerrain();
    EXPECT_EQ(nullptr, StageMapData::GetInstance()->GetObject(3)->unit);
    UserDataManager::GetInstance()->SetDefenceMode(true);
    // Loads the map for the default stage again, so that the defence mode alone can be the reason
    // for the missing prop.
    ASSERT_TRUE(m_bed.LoadMap(writer));
    m_bed.BuildTerrain();
    EXPECT_EQ(nullptr, StageMapData::GetInstance()->GetObject(3)->unit);
    // No reload here: the flag is enough to bring the prop back at the next build.
    UserDataManager::GetInstance()->SetDefenceStage(true);
    m_bed.BuildTerrain();
    EXPECT_NE(nullptr, StageMapData::GetInstance()->GetObject(3)->unit);
}

TEST_F(TerrainObjects, DefenceBattleStandsTheEnemyBaseOutOfPlay)
{
    UserDataManager::GetInstance()->SetDefenceMode(true);
    const Terrain& terrain = m_bed.BuildTerrain();
    // The map record itself is moved, not just the unit, so code that reads the enemy base from
    // the map sees x 3000 as well.
    EXPECT_EQ(3000, StageMapData::GetInstance()->GetEnemyBase()->x);
    EXPECT_NEAR(3000, terrain.GetEnemyBaseUnit()->GetPosition().x, 1e-3);
    // Box2D neither moves nor collides a disabled body, so nothing can touch this base. The player
    // base below shows that the switch is not made for both.
    EXPECT_FALSE(terrain.GetEnemyBaseUnit()->GetPhysicsBody()->IsEnabled());
    EXPECT_TRUE(terrain.GetPlayerBaseUnit()->GetPhysicsBody()->IsEnabled());
}

TEST_F(TerrainObjects, CaptiveArmyOnlyWhenTheStageRewardsAnArmyUnitNotOwned)
{
    // Each refused case differs from the first in one value: unit already owned, another reward
    // kind, or an id outside the army at either end. Id 9 shows that units other than 3 work.
    const struct {
        int rewardKind, rewardId;
        bool owned;
        int captive;
    } cases[] = {{100, 3, false, 3},
                 {100, 3, true, Terrain::kNoCaptive},
                 {101, 3, false, Terrain::kNoCaptive},
                 {100, 12, false, Terrain::kNoCaptive},
                 {100, -1, false, Terrain::kNoCaptive},
                 {100, 9, false, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewardKind) + "/" + std::to_string(c.rewardId));
        StageRecord* stage = m_bed.Stage(0, 1);
        stage->stageRewardKind = static_cast<int8_t>(c.rewardKind);
        stage->stageRewardId = static_cast<int16_t>(c.rewardId);
        // Ids outside the army may have no slot, hence the null check. The flag is written in both
        // directions because slot 3 is owned in the second case and must be free again in the
        // third, which tests the reward kind alone.
        if (ArmySlot* army = UserDataManager::GetInstance()->GetArmy(c.rewardId))
            army->owned = c.owned ? 1 : 0;
        Terrain& terrain = m_bed.BuildTerrain();
        EXPECT_EQ(c.captive, terrain.GetCaptiveArmy());
        terrain.DrawBasesBack();
    }
}

// Each base's shell is drawn over its body (63 pixels wide), though the enemy base is drawn
// 50 pixels right of its body: units stop where they touch the body, so they stop at the shell.
TEST_F(TerrainObjects, EachBaseIsDrawnOverItsBody)
{
    ASSERT_TRUE(LoadBasesMap(150));
    Terrain& terrain = m_bed.BuildTerrain();
    Vtgraphic_Clear(0, 0, 0);
    terrain.DrawBasesBack();
    const struct {
        const char* name;
        UnitBox2dObject* base;
        int shell;
    } bases[] = {{"player base", terrain.GetPlayerBaseUnit(), BattleSprites::kBaseShellSymbol},
                 {"enemy base", terrain.GetEnemyBaseUnit(), BattleSprites::kEnemyBaseShellSymbol}};
    // Below the parts; inside the body's edges, then past them.
    const struct {
        // Pixels from the body's centre. Half of 63 is 31.5, so 29 lies inside the body and 40
        // outside it on either side.
        double dx;
        bool shell;
    } points[] = {{-29, true}, {29, true}, {-40, false}, {40, false}};
    for (const auto& base : bases) {
        const testsupport::BoxColor colour = BattleSprites::Color(BattleSprites::kBaseSet, base.shell);
        const VtPoint centre = base.base->GetPosition();
        for (const auto& point : points) {
            const testsupport::Rgba drawn = m_bed.Env().Gl().LogicalPixelAt(centre.x + point.dx, centre.y + 8);
            EXPECT_EQ(point.shell, testsupport::InkRow::Near(drawn, {colour.r, colour.g, colour.b, 255}))
                << base.name << " at " << point.dx;
        }
    }
}

// The enemy base stands at x 400 (drawn at 450), y 380; fires burn at fixed places on it.
TEST_F(TerrainObjects, FiresBurnByDamageStageAlternatingTheirAnimations)
{
    // The player base stands 600 pixels to the right, clear of the sampled points, which run from
    // x 262 to 513.
    ASSERT_TRUE(LoadBasesMap(1000));
    Terrain& terrain = m_bed.BuildTerrain();
    // Offsets from the drawn point, in the order the fires are lit: the first comes at (426, 244).
    const VtPoint fires[] = {{-24, -136}, {63, -87}, {-109, -150}, {-188, -194}, {-16, -16}};
    const struct {
        // A further fire or two starts at each even stage from 2 on, and the odd stage after it
        // adds none. Fires with an index below `count` burn and the others must be absent.
        int stage;
        int count;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 5}, {9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SetStage(terrain.GetEnemyBaseUnit(), c.stage);
        terrain.Update();
        // Wipes the last stage's picture, so that a fire found now was drawn by this call.
        Vtgraphic_Clear(0, 0, 0);
        terrain.DrawBasesFront();
        for (int i = 0; i < 5; ++i) {
            // Even fires use animation 42 and odd ones 41, so a fire in its neighbour's colour
            // fails as well.
            const testsupport::BoxColor fire = BattleSprites::Color(BattleSprites::kBaseSet, i % 2 ? 41 : 42);
            const testsupport::Rgba drawn = m_bed.Env().Gl().LogicalPixelAt(450 + fires[i].x, 380 + fires[i].y);
            EXPECT_EQ(i < c.count, testsupport::InkRow::Near(drawn, {fire.r, fire.g, fire.b, 255})) << "fire " << i;
        }
    }
}

} // namespace
