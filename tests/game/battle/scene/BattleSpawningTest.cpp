// Units entering a running battle: map triggers bringing friends and enemies, the infinity
// waves behind their banner, summons the mana cannot pay, and the hero skills: the camera's
// zoom around the casts that ask for it, the fire trail, the heal area, and a cast whose hero
// falls before it fires.

#include "game/battle/GameCamera.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/battle/terrain/Terrain.h"
#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/battle/BattleTestValues.h"
#include "tests/game/battle/scene/BattleSceneTest.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/tables/MinimumGameData.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::BattleSprites;
using testsupport::MapFileWriter;
using testsupport::MinimumGameData;

constexpr int kFriend = 2;
// The sound of a friend's call is its character id plus 41, here 43.
constexpr int kFriendSound = kFriend + 41;
constexpr const char* kJoinNotice = "Friends join the fight";

class BattleSpawningTest : public BattleSceneTest {
  protected:
    // ASSERT macros cannot be used in a function that returns a value, so failures are only
    // recorded here. The battle can come back non-null even if the fight was not reached.
    SceneGame* Fighting()
    {
        SceneGame* battle = PlayStage(1, 1);
        EXPECT_NE(nullptr, battle);
        EXPECT_TRUE(battle && RunToFighting());
        return battle;
    }

    // The cast drops a part of a frame, so a span can be just under the seconds given. The checks
    // keep some distance from the moment they are about.
    void RunSeconds(double seconds) { m_world.Frames(static_cast<int>(seconds * kFramesPerSecond)); }

    // A timed map trigger of that id firing from now on, `times` times 0.5 s apart.
    static void AddTrigger(int id, int times)
    {
        StageWaveRecord wave;
        wave.enemyCharacter = static_cast<int16_t>(id);
        wave.costume = 1;
        wave.strengthCode = 101010;
        // Two times at 0.5 s are over well within the 1.5 s the trigger test runs.
        wave.repeatLimit = static_cast<int16_t>(times);
        wave.interval = 0.5;
        StageMapData::GetInstance()->AddWave(wave);
    }

    // A unit of the battle's character set at x (pixels) on the ground, standing still
    // and without regeneration.
    static UnitCharacter* Place(SceneGame* battle, int id, double x, bool enemy)
    {
        SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(BattleSprites::kCharacterSet);
        // The battle holds the unit from AddObject on; the tests never delete it.
        auto* unit = new UnitCharacter(battle, sprite, id, static_cast<float>(x), 370.0f, enemy ? 1 : 0, 1, 0);
        Hold(unit);
        // The layer and the side given to the constructor have to agree, so both are taken from
        // the same flag.
        battle->AddObject(enemy ? kEnemyLayer : kPlayerLayer, unit);
        return unit;
    }

    // Without movement and regeneration, a change in place or health comes from what the test is
    // looking at and not from the unit itself.
    static void Hold(UnitCharacter* unit)
    {
        unit->SetMoveSpeed(0.0, 0.0);
        unit->GetStats()->hpRegen = 0;
    }

    static double MetresX(const UnitBasic* unit) { return unit->GetPosition().x / kPixelsPerMetre; }

    // Layers can hold other objects as well, and the cast leaves those out. The list is a
    // snapshot, so tests ask for it again after running frames.
    static std::vector<UnitCharacter*> Units(SceneGame* battle, int layer)
    {
        std::vector<UnitCharacter*> units;
        for (int i = 0; i < battle->GetObjectCount(layer); ++i) {
            if (auto* unit = dynamic_cast<UnitCharacter*>(battle->GetObject(layer, i)))
                units.push_back(unit);
        }
        return units;
    }
};

TEST_F(BattleSpawningTest, MapTriggersBringFreeFriendsQuietlyWithOneNoticeAndEnemiesFromTheirSet)
{
    m_world.OverrideText("letgo_friends", kJoinNotice);
    // Listed before the battle starts, so that the silence checked below is not merely a sound the
    // bundle lacks.
    testsupport::CharacterTestBed::ListSoundsInto(m_world.Bundle(), {kFriendSound});
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    // Removes the stage's own waves, leaving the count of fired waves to the test: 2 + 1 + 1 = 4.
    StageMapData::GetInstance()->ClearWaves();
    InterfaceGame* hud = battle->GetHud();
    const int mana = hud->GetMana();
    const size_t friends = Units(battle, kPlayerLayer).size();
    AddTrigger(kFriend, 2);
    AddTrigger(kFirstEnemy, 1);
    AddTrigger(MinimumGameData::kBossId, 1);
    RunSeconds(1.5);

    EXPECT_EQ(4, battle->GetWavesFired());
    EXPECT_EQ(friends + 2, Units(battle, kPlayerLayer).size()) << "both friendly triggers brought a unit";
    // At least and not exactly, as mana may grow while the frames run.
    EXPECT_GE(hud->GetMana(), mana) << "friends cost no mana";
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kFriendSound)) << "friends come without their call";
    int notices = 0;
    for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
        notices += popup.text == kJoinNotice && popup.type == kPopupAutoText ? 1 : 0;
    EXPECT_EQ(1, notices) << "one notice however many friends come";

    struct Spawned {
        int id;
        int spriteSet;
    };
    // An ordinary enemy draws from the character set and the boss from the special one; the wrong
    // set would give the unit another sprite.
    for (const Spawned expected : {Spawned{kFirstEnemy, BattleSprites::kCharacterSet},
                                   Spawned{MinimumGameData::kBossId, BattleSprites::kSpecialEnemySet}}) {
        const std::vector<UnitCharacter*> enemies = Units(battle, kEnemyLayer);
        auto found = std::find_if(enemies.begin(), enemies.end(),
                                  [&expected](const UnitCharacter* unit) { return unit->GetId() == expected.id; });
        ASSERT_NE(enemies.end(), found) << expected.id;
        EXPECT_EQ(SpriteDataManagerAtlas::GetInstance()->Get(expected.spriteSet), (*found)->GetSprite()) << expected.id;
    }

    // The summon the deck asks for is heard.
    ASSERT_NE(nullptr, battle->SummonArmyUnit(kFriend, 0, true, true));
    // The count was 0 after the two triggered friends, so this single call belongs to the summon
    // alone.
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kFriendSound));
}

// The friends' notice shows once a battle: friends arriving after it has gone bring no other.
TEST_F(BattleSpawningTest, TheFriendsNoticeShowsOnceABattle)
{
    m_world.OverrideText("letgo_friends", kJoinNotice);
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    StageMapData::GetInstance()->ClearWaves();
    auto notices = [] {
        int count = 0;
        for (const testsupport::PopupListing& popup : testsupport::PopupInspector::List())
            count += popup.text == kJoinNotice && popup.type == kPopupAutoText ? 1 : 0;
        return count;
    };
    AddTrigger(kFriend, 1);
    // The notice has to be seen before its absence means anything, both here and after the second
    // friend.
    ASSERT_TRUE(m_world.RunUntil([&] { return notices() == 1; }, 2 * kFramesPerSecond));
    ASSERT_TRUE(m_world.RunUntil([&] { return notices() == 0; }, 10 * kFramesPerSecond)) << "the notice goes";

    // Counted after the first friend has come, so that the wait below can end only on a new
    // arrival.
    const size_t friends = Units(battle, kPlayerLayer).size();
    StageMapData::GetInstance()->ClearWaves();
    AddTrigger(kFriend, 1);
    ASSERT_TRUE(m_world.RunUntil([&] { return Units(battle, kPlayerLayer).size() > friends; }, 2 * kFramesPerSecond));
    // The friend is already there; this leaves a late notice time to appear before the count is
    // taken.
    RunSeconds(0.5);
    EXPECT_EQ(0, notices());
}

// Follows two waves: the first behind its banner on the starting map, the second after the 60 s
// wait on another map, with the player's units gathered at the new base.
TEST_F(BattleSpawningTest, InfinityWavesFollowTheirBannerAndLaterOnesMoveToNewGroundAndRegroup)
{
    // The infinity stage on its own map; every stage a later wave may draw leads to wide ground.
    constexpr int kWideWidth = 1600;
    constexpr int kWideBaseX = 416;
    WriteMap(MapFileWriter::BattleMap(), "infinity.map");
    MapFileWriter wide;
    wide.SetSize(kWideWidth, 480);
    wide.Add(MapFileWriter::GroundPiece(0, 400, kWideWidth, 0))
        .Add(MapFileWriter::PlayerBase(kWideBaseX, 380))
        .Add(MapFileWriter::EnemyBase(1500, 380));
    WriteMap(wide, "wide.map");
    // Covers 5 * 20 = 100 stage keys. Known stages have their map file overwritten and missing
    // ones are added, so the result does not depend on which stage the wave draws.
    for (int world = 0; world < 5; ++world) {
        for (int stage = 0; stage < 20; ++stage) {
            if (const StageRecord* record = StageTable::GetInstance()->FindStage(world, stage))
                WriteMap(wide, record->mapName);
            else
                AddStage(world, stage, "wide.map");
        }
    }
    AddStage(SceneGame::kInfinityWorld, 0, "infinity.map");
    SceneGame* battle = PlayStage(SceneGame::kInfinityWorld, 0);
    ASSERT_NE(nullptr, battle);
    InfiniteWaveEntry row;
    row.a = 1;
    row.values[0] = 1;
    // Set before the fight is reached, because the first wave falls due as soon as it starts. This
    // one row serves both waves, each bringing one enemy.
    GameDataTable::GetInstance()->GetInfiniteModeTable()->SetWaveEntries({row});
    ASSERT_TRUE(RunToFighting());
    InterfaceGame* hud = battle->GetHud();
    const int mapWidth = StageMapData::GetInstance()->GetMapWidth();
    // The later check on the map's width proves a change of ground only if the two widths differ
    // to begin with.
    ASSERT_NE(kWideWidth, mapWidth);

    // No enemy: the first wave is due at once, and comes when its banner has slid in.
    ASSERT_TRUE(m_world.RunUntil([hud] { return hud->IsWaveBannerRunning(); }, 10));
    // The counter goes up when the banner starts, while the wave counts as fired only once its
    // units come.
    EXPECT_EQ(1, battle->GetWaveCounter());
    EXPECT_EQ(0, battle->GetWavesFired());
    // Placed well ahead of the hero, so there is a unit that has to be brought back when the wave
    // regroups.
    UnitCharacter* straggler = Place(battle, kFriend, battle->GetHero()->GetPosition().x + 320, false);
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetWavesFired() == 1; }, 2 * kFramesPerSecond));
    EXPECT_EQ(1, battle->GetObjectCount(kEnemyLayer));
    EXPECT_EQ(mapWidth, StageMapData::GetInstance()->GetMapWidth()) << "the first wave keeps the ground";
    // More than 5 m from the base now, against at most 1.5 m after the second wave: the unit must
    // have been moved.
    EXPECT_GT(std::fabs(MetresX(straggler) - MetresX(battle->GetTerrain()->GetPlayerBaseUnit())), 5.0);
    for (UnitCharacter* enemy : Units(battle, kEnemyLayer))
        Hold(enemy);
    ASSERT_TRUE(m_world.RunUntil([hud] { return !hud->IsWaveBannerRunning(); }, 2 * kFramesPerSecond));

    // The enemy stays: the next wave is due 60 s after the count last changed.
    RunSeconds(55.0);
    EXPECT_EQ(1, battle->GetWaveCounter()) << "no wave while the enemy count changed within 60 s";
    // 55 + 8 = 63 s reaches past the 60, so the second wave has to be announced within this
    // window.
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetWaveCounter() == 2; }, 8 * kFramesPerSecond));
    ASSERT_TRUE(m_world.RunUntil([battle] { return battle->GetWavesFired() == 2; }, 2 * kFramesPerSecond));
    EXPECT_EQ(kWideWidth, StageMapData::GetInstance()->GetMapWidth()) << "a later wave takes new ground";
    // Read again after the change of map, as the base now stands elsewhere.
    const double base = MetresX(battle->GetTerrain()->GetPlayerBaseUnit());
    EXPECT_NEAR(kWideBaseX / kPixelsPerMetre, base, 1.0);
    for (UnitCharacter* unit : Units(battle, kPlayerLayer))
        EXPECT_LE(std::fabs(MetresX(unit) - base), 1.5 + 0.05) << "unit " << unit->GetId() << " regrouped";
    // The first enemy was not dropped with the old ground: it still counts beside the new one.
    EXPECT_EQ(2, battle->GetObjectCount(kEnemyLayer));
}

using HeroSkillTest = BattleSpawningTest;

TEST_F(BattleSpawningTest, ASummonTheManaCannotPayChangesNothing)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    InterfaceGame* hud = battle->GetHud();
    const int mana = hud->GetMana();
    const int summons = battle->GetSummonCount();
    // One more than the mana at hand, the smallest price that must be refused.
    EXPECT_EQ(nullptr, battle->SummonArmyUnit(0, mana + 1, false, true));
    EXPECT_EQ(mana, hud->GetMana());
    EXPECT_EQ(summons, battle->GetSummonCount());

    hud->AddMana(10);
    const int paid = hud->GetMana();
    // Checks that the added mana really covers the price; otherwise the next summon would fail for
    // the wrong reason.
    ASSERT_GE(paid, 10);
    ASSERT_NE(nullptr, battle->SummonArmyUnit(0, 10, false, false));
    EXPECT_EQ(summons + 1, battle->GetSummonCount());
    // Exact, because no frame runs between reading the mana and paying.
    EXPECT_EQ(paid - 10, hud->GetMana()) << "a paid summon spends its cost";
}

TEST_F(HeroSkillTest, ArrowsStonesAndBlizzardZoomOutForTheirCastAndTheOthersDoNot)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    GameCamera* camera = GameCamera::GetInstance();
    // Differs from both 1.0, the zoom during a cast, and 1.7, the later request, so each check
    // tells which of the three holds.
    constexpr float kClose = 1.5f;
    struct Case {
        int skill;
        bool zooms;
    };
    // Three casts fit in the stage's 20 s; skill 3 zooms by the same test as 0 and 10.
    for (const Case c : {Case{0, true}, Case{4, false}, Case{10, true}}) {
        // Puts the camera back before each cast, since a skill that does not zoom leaves it at
        // 1.7.
        camera->SetZoom(kClose);
        battle->UseHeroSkill(c.skill);
        RunSeconds(0.85);
        EXPECT_NEAR(c.zooms ? 1.0f : kClose, camera->GetZoom(), 0.01f) << "skill " << c.skill << " after 0.85 s";
        // A timed zoom holds against other zoom requests.
        camera->SetZoom(1.7f);
        // 2.65 s after the cast its zoom still holds and the request for 1.7 has no effect.
        // Without a timed zoom, 1.7 is reached.
        RunSeconds(1.8);
        EXPECT_NEAR(c.zooms ? 1.0f : 1.7f, camera->GetZoom(), 0.01f) << "skill " << c.skill << " held";
        RunSeconds(2.5);
        // 5.15 s after the cast the camera is back at the 1.5 it had before, not at the 1.7 asked
        // for in between. Three rounds take 15.45 s.
        EXPECT_NEAR(c.zooms ? kClose : 1.7f, camera->GetZoom(), 0.01f) << "skill " << c.skill << " back";
    }
}

TEST_F(HeroSkillTest, TheSelfHealReachesALivingHeroButNotOneThatFellDuringTheCast)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    // Half health leaves room for the heal to show; at full health nothing could be seen.
    hero->SetHp(hero->GetMaxHp(), hero->GetMaxHp() / 2);
    const int wounded = hero->GetHp();
    battle->UseHeroSkill(4);
    RunSeconds(1.2);
    EXPECT_GT(hero->GetHp(), wounded) << "the living hero is healed";

    // Lets the first cast run out, so that the second is a cast of its own.
    RunSeconds(2.0);
    battle->UseHeroSkill(4);
    RunSeconds(0.2);
    hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    // The hero falls 0.2 s into the cast, after it was accepted but before the heal is due.
    hero->SetHp(hero->GetMaxHp(), 0);
    RunSeconds(1.0);
    EXPECT_FALSE(battle->IsCasting());
    // The battle may already have removed the fallen hero. If it has, there is nobody left to
    // heal, and the ended cast is what was tested.
    if (UnitCharacter* fallen = battle->GetHero()) {
        EXPECT_LE(fallen->GetHp(), 0) << "no heal for the fallen hero";
    }
}

TEST_F(HeroSkillTest, TheFireTrailLaysOnePatchPerRangeStretchHoweverLongTheHeroStands)
{
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    Hold(hero);
    battle->UseHeroSkill(1);
    RunSeconds(2.0);
    ASSERT_EQ(1u, battle->GetFireMarks().size()) << "standing still: one patch";
    // The patch's place in pixels, from which the steps below are measured.
    const float first = battle->GetFireMarks()[0];

    struct Step {
        double offset;
        size_t marks;
    };
    // Within the range of a patch nothing new; beyond it a new patch, and then none again.
    for (const Step step : {Step{MinimumGameData::kSkillRange - 8, 1}, Step{MinimumGameData::kSkillRange + 40, 2},
                            Step{MinimumGameData::kSkillRange + 60, 2}}) {
        // Where the standing hero is held.
        b2Body* body = hero->GetPhysicsBody();
        const auto x = static_cast<float>((first + step.offset) / kPixelsPerMetre);
        // Box2D works in metres, hence the division above. The height is kept, so the hero moves
        // along the ground only.
        body->SetTransform(b2Vec2(x, body->GetPosition().y), 0.0f);
        // The saved position has to move too, as a standing hero is held there and would be pulled
        // back from the new place.
        hero->SetSavedPosition(x, body->GetPosition().y);
        RunSeconds(0.3);
        // The third step is 60 px past the range from the first patch but just 20 px from where
        // the second was laid, so it adds none.
        EXPECT_EQ(step.marks, battle->GetFireMarks().size()) << "hero at +" << step.offset;
    }
}

TEST_F(HeroSkillTest, TheHealAreaHealsOncePerIntervalEveryoneInsideHeroIncluded)
{
    // The skill's record is changed before the battle starts, so the cast works with these values.
    SkillProperty* heal = GameDataTable::GetInstance()->GetSkill(7);
    heal->areaMode = 2;
    heal->basePower = 98;
    heal->powerPerLevel = 2;
    SceneGame* battle = Fighting();
    ASSERT_NE(nullptr, battle);
    UnitCharacter* hero = battle->GetHero();
    ASSERT_NE(nullptr, hero);
    Hold(hero);
    // The area's centre: the first ground point at least 60 px ahead of the hero.
    const std::vector<GroundPoint>& ground = StageMapData::GetInstance()->GetGroundPoints();
    const double heroX = hero->GetPosition().x;
    auto centre =
        std::find_if(ground.begin(), ground.end(), [heroX](const GroundPoint& point) { return point.x >= heroX + 60; });
    ASSERT_NE(ground.end(), centre);
    // The hero can only be healed if the centre lies within the range; a map with sparser ground
    // points would fail here and not in the healing checks.
    ASSERT_LE(centre->x - heroX, MinimumGameData::kSkillRange) << "the fixture's hero stands in the area";
    UnitCharacter* inside = Place(battle, kFriend, centre->x + 32, false);
    UnitCharacter* outside = Place(battle, kFriend, centre->x + MinimumGameData::kSkillRange + 96, false);
    // A quarter of the health leaves room for five ticks of a tenth: 25 + 50 = 75 percent. The cap
    // at full health therefore cannot hide one.
    for (UnitCharacter* unit : {hero, inside, outside})
        unit->SetHp(unit->GetMaxHp(), unit->GetMaxHp() / 4);
    const int heroStart = hero->GetHp();
    const int insideStart = inside->GetHp();
    const int tick = inside->GetMaxHp() / 10;
    const int heroTick = hero->GetMaxHp() / 10;

    battle->UseHeroSkill(7);
    // The cast fires after 0.9 s; the first tick comes one interval later.
    RunSeconds(1.5);
    // 1.5 s after the cast the area is there, but its first tick is due at 0.9 + 1.0 = 1.9 s.
    EXPECT_EQ(insideStart, inside->GetHp()) << "no tick before the first interval";
    RunSeconds(0.7);
    // 2.2 s after the cast, between the ticks at 1.9 and 2.9 s, so exactly one has come.
    EXPECT_EQ(insideStart + tick, inside->GetHp());
    EXPECT_EQ(heroStart + heroTick, hero->GetHp());
    RunSeconds(1.0);
    // 3.2 s after the cast the second tick has come and the third, due at 3.9 s, has not.
    EXPECT_EQ(insideStart + 2 * tick, inside->GetHp());
    EXPECT_EQ(heroStart + 2 * heroTick, hero->GetHp());
    EXPECT_EQ(outside->GetMaxHp() / 4, outside->GetHp()) << "outside the area";
    // The area lasts 5 s from the cast: at most five ticks, then no more.
    RunSeconds(6.0);
    // Ticks are equally large, so the health gained divided by one tick gives their number.
    const int ticks = (inside->GetHp() - insideStart) / tick;
    // Four or five are accepted, as the last tick falls together with the end of the area.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
    const int settled = inside->GetHp();
    RunSeconds(2.0);
    // Two more seconds would hold further ticks if the area were still there.
    EXPECT_EQ(settled, inside->GetHp());
}

} // namespace
