/*
 * Checks the units that skills put into the battle: arrows, ice shards, falling stones, a storm
 * and fire. Each test adds a skill unit to a scene with a ground line, then either moves it onto
 * its victims and updates it by hand, or lets the scene run for a few seconds. The results are
 * read from the victims' hit points and states, from the storm's list of caught units, or from the
 * clock, camera and sounds. A common rule is that one skill unit affects a victim once, however
 * long the two overlap.
 */
#include "game/battle/GameCamera.h"
#include "game/foundation/maps/MapObject.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/skills/UnitBlaze.h"
#include "game/units/skills/UnitSkillBlizzard.h"
#include "game/units/skills/UnitSkillBullet.h"
#include "game/units/skills/UnitSkillStorm.h"
#include "game/units/skills/UnitStoneSummon.h"
#include "game/units/states/reactions/StateEnermyDeath.h"
#include "game/units/states/reactions/StatePress.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPixels = 32.0;

class SkillUnitsTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 2000, kGroundY); }

    UnitCharacter* Enemy(int id, float x)
    {
        UnitCharacter* unit = m_bed.Add(id, x, kGroundY, true);
        // With 1000 hit points an enemy outlives the damage dealt here, and the loss can be read
        // straight from what is left.
        unit->SetHp(1000, 1000);
        return unit;
    }

    template <class T> T* Add(T* unit, int layer = 0)
    {
        m_bed.Scene().AddObject(layer, unit);
        return unit;
    }

    // Skill units draw with set 163; these tests do not draw.
    static SpriteDataManager* Sprite() { return nullptr; }

    testsupport::CharacterTestBed m_bed;
};

double StartX(const UnitBox2dObject* unit)
{
    // Called right after the unit is made, before any frame, so the position is still the starting
    // one.
    return unit->GetPhysicsBody()->GetPosition().x * kPixels;
}

TEST_F(SkillUnitsTest, ArrowsAndShardsStartWithinTheSpreadAndWithoutARandomPartForASpreadOfZero)
{
    struct Case {
        double x;
        int spread;
        double low;
        double high;
    };
    // The bounds fit a start of x + 60 - spread plus a random 0 to spread - 1: 1000 + 60 - 300 =
    // 760, up to 1059. For x 200 that would begin at -40, so the range begins at 25 instead and
    // ends at 324. A spread of 0 leaves just 200 + 60 = 260.
    const Case arrows[] = {{200, 300, 25, 324}, {1000, 300, 760, 1059}, {200, 0, 260, 260}};
    for (const Case& c : arrows) {
        for (int i = 0; i < 30; ++i) {
            auto* arrow = Add(new UnitSkillBullet(&m_bed.Scene(), Sprite(), VtPoint{c.x, kGroundY}, 10.0f, c.spread));
            EXPECT_GE(StartX(arrow), c.low - 0.01) << c.x;
            EXPECT_LE(StartX(arrow), c.high + 0.01) << c.x;
        }
    }
    // A shard has no fixed shift of 60 pixels: with no spread it starts exactly at the given x.
    auto* shard = Add(new UnitSkillBlizzard(&m_bed.Scene(), Sprite(), VtPoint{200, kGroundY}, 10.0f, 0));
    EXPECT_NEAR(200.0, StartX(shard), 0.01);
}

TEST_F(SkillUnitsTest, AShardHitsEachEnemyOnceAndSlowsIt)
{
    UnitCharacter* enemy = Enemy(12, 600);
    m_bed.Frames(70);
    auto* shard = Add(new UnitSkillBlizzard(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY}, 30.0f, 0));
    for (int i = 0; i < 3; ++i) {
        // The shard is put back on the enemy before each update, so it overlaps in all three, yet
        // only one hit of 30 may be taken.
        shard->GetPhysicsBody()->SetTransform(enemy->GetPhysicsBody()->GetPosition(), 0.0f);
        shard->Update();
    }
    EXPECT_EQ(1000 - 30, enemy->GetHp());
    EXPECT_GT(enemy->GetSlowUntil(), TimeManager::GetInstance()->GetTotalTime());
}

// Each shard and each stone hits the enemy base once over its life, with the hero's bonus
// against objects, however many frames the base stays inside its area.
TEST_F(SkillUnitsTest, EachShardOrStoneHitsTheEnemyBaseOnceWithTheHerosBonus)
{
    constexpr int kHeroId = 30;
    constexpr int kStoneSkill = 3;
    GameDataTable* tables = GameDataTable::GetInstance();
    ASSERT_NE(nullptr, tables->FindCharacter(kHeroId));
    // The bonus doubles damage to objects: a shard of 30 takes 60 from the base and a stone of 40
    // takes 80. With no power per level, the stone's damage does not depend on the skill's level.
    tables->FindCharacter(kHeroId)->objectDamageBonus = 2.0f;
    SkillProperty* stoneRecord = tables->GetSkill(kStoneSkill);
    ASSERT_NE(nullptr, stoneRecord);
    stoneRecord->basePower = 40;
    stoneRecord->powerPerLevel = 0;
    stoneRecord->duration = 10000;
    UnitBox2dObject base(&m_bed.Scene(), nullptr);
    ASSERT_TRUE(base.CreateBody(false, UNIT_KIND_TERRAIN, 600, kGroundY - 32, 64, 64, 1.0f, 0.5f, 0.0f));
    base.SetHp(1000, 1000);
    MapObject* slot = StageMapData::GetInstance()->GetEnemyBase();
    ASSERT_NE(nullptr, slot);
    // Skills find the enemy base through this slot of the shared map data, so the test's own body
    // is put in it.
    slot->unit = &base;
    auto overBase = [&base](UnitBox2dObject* skill) {
        for (int frame = 0; frame < 3; ++frame) {
            skill->GetPhysicsBody()->SetTransform(base.GetPhysicsBody()->GetPosition(), 0.0f);
            skill->Update();
        }
    };
    overBase(Add(new UnitSkillBlizzard(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY}, 30.0f, 0)));
    EXPECT_EQ(1000 - 60, base.GetHp()) << "the first shard";
    overBase(Add(new UnitSkillBlizzard(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY}, 30.0f, 0)));
    EXPECT_EQ(1000 - 120, base.GetHp()) << "the second shard";
    overBase(Add(new UnitStoneSummon(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY - 100})));
    EXPECT_EQ(1000 - 120 - 80, base.GetHp()) << "the stone";
    // The base is a local object while the map data lives on, so the slot must be emptied before
    // the base is destroyed.
    slot->unit = nullptr;
}

TEST_F(SkillUnitsTest, AStoneLandsOnceAndLeavesDyingEnemiesInTheirDeathState)
{
    UnitCharacter* living = Enemy(12, 600);
    UnitCharacter* dying = Enemy(13, 600);
    m_bed.Frames(70);
    // Both enemies stand in the same place under the stone, so only the state can decide which of
    // them is pressed. Pressing the dying one would cut its death short.
    dying->GetFSM()->ChangeState(StateEnermyDeath::Instance());
    auto* stone = Add(new UnitStoneSummon(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY - 100}));
    stone->GetPhysicsBody()->SetTransform(living->GetPhysicsBody()->GetPosition(), 0.0f);
    stone->OnContact(nullptr, true, false);
    stone->Update();
    // The stone has landed by now. Further contacts, with the ground or with a unit, must not undo
    // that.
    stone->OnContact(nullptr, true, false);
    stone->OnContact(living, false, false);
    stone->Update();
    EXPECT_TRUE(stone->HasLanded());
    EXPECT_EQ(StatePress::Instance(), living->GetFSM()->GetCurrentState());
    EXPECT_EQ(StateEnermyDeath::Instance(), dying->GetFSM()->GetCurrentState());
}

// The vertical draw offset with the largest shake displacement of this frame.
double ShakenOffsetY()
{
    // Each call gets the same scripted draws, so a difference between two results comes from the
    // camera's shake and not from chance.
    testsupport::ScriptedRand rand({5999999, 1, 5999999, 1});
    double x = 0.0, y = 0.0, centreX = 0.0, centreY = 0.0;
    GameCamera::GetInstance()->GetDrawOffset(&x, &y, &centreX, &centreY);
    return y;
}

// The landing slows the game clock, shakes the camera and sounds, once: contacts after it
// change nothing.
TEST_F(SkillUnitsTest, AStoneLandingSlowsTheClockAndShakesTheCameraOnce)
{
    UserDataManager::GetInstance()->GetOptions()->optionValue = 1.0f;
    UserDataManager::GetInstance()->SetGameSpeed(1.0f);
    m_bed.ListSounds({kSoundStoneLanding});
    GameCamera::GetInstance()->SetWorld(2000, 480, 400, 240);
    // Taken before the stone exists, as the still value to compare with after the landing.
    const double stillY = ShakenOffsetY();
    auto* stone = Add(new UnitStoneSummon(&m_bed.Scene(), Sprite(), VtPoint{600, kGroundY - 100}));
    stone->Update();
    EXPECT_EQ(0, testsupport::CharacterTestBed::Heard(kSoundStoneLanding)) << "not before it lands";
    stone->OnContact(nullptr, true, false);
    stone->Update();
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundStoneLanding));
    EXPECT_GT(std::abs(ShakenOffsetY() - stillY), 1.0);
    // The slower speed shows only once the clock has moved on: the next frame's game time must be
    // under half of its real length.
    m_bed.Clock().Frame(testsupport::CharacterTestBed::kFrame);
    EXPECT_LT(TimeManager::GetInstance()->GetDeltaTime(), testsupport::CharacterTestBed::kFrame / 2);
    // Leaving the ground and touching it again looks like a second landing, but must not sound
    // again.
    stone->OnContact(nullptr, false, false);
    stone->OnContact(nullptr, true, false);
    stone->Update();
    EXPECT_EQ(1, testsupport::CharacterTestBed::Heard(kSoundStoneLanding)) << "one landing";
}

TEST_F(SkillUnitsTest, TheStormCatchesEachUnitOnceAndNoneLeftOfItsStart)
{
    UnitCharacter* behind = Enemy(12, 250);
    UnitCharacter* ahead = Enemy(13, 340);
    // Static bodies are not moved by gravity or pushes, so the two enemies stay at 250 and 340, on
    // either side of the storm's start at 300.
    behind->GetPhysicsBody()->SetType(b2_staticBody);
    ahead->GetPhysicsBody()->SetType(b2_staticBody);
    auto* storm = Add(new UnitSkillStorm(&m_bed.Scene(), Sprite(), VtPoint{300, kGroundY - 10}));
    m_bed.Frames(240);
    const std::vector<int>& caught = storm->GetCaught();
    // Caught units are listed by serial. The storm overlaps the enemy ahead for many frames, so a
    // count of exactly one shows that it is not added again.
    EXPECT_EQ(1, std::count(caught.begin(), caught.end(), ahead->GetSerial()));
    EXPECT_EQ(0, std::count(caught.begin(), caught.end(), behind->GetSerial()));
}

TEST_F(SkillUnitsTest, FireBurnsWalkersOnTheGroundButNeverFlyers)
{
    UnitCharacter* walker = Enemy(12, 400);
    UnitCharacter* flyer = Enemy(20, 400);
    m_bed.Frames(70);
    // Held in place on the ground (and in the air) for 4 s.
    walker->GetFSM()->ChangeState(StatePress::Instance());
    flyer->GetFSM()->ChangeState(StatePress::Instance());
    // The fire starts at the same x as both enemies, so height and kind are what separate the
    // walker from the flyer.
    Add(new UnitBlaze(&m_bed.Scene(), Sprite(), VtPoint{400, kGroundY - 10}), 3);
    m_bed.Frames(240);
    EXPECT_LT(walker->GetHp(), 1000);
    EXPECT_EQ(1000, flyer->GetHp());
}

} // namespace
