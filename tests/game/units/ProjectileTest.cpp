/*
 * Fires projectiles from prepared shooters and checks what they hit, when they end and how they
 * look. Shooter() fixes the damage roll, Shoot() puts the bullet into the scene, and the tests
 * then either report contacts by hand through OnContact() followed by Update(), or let the test
 * bed run whole frames. Contacts given by hand fix the order of touches, which a physics step
 * would leave open. The damage dealt is read from the target as its missing hit points.
 */
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/render/ColourArea.h"
#include "tests/support/sprites/SpriteFixtureBundle.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::CharacterTestBed;
using testsupport::MinimumGameData;
using testsupport::SpriteFixtureBundle;

// Below the 100 hit points of enemy 12, so one hit leaves it alive and the loss can be read
// exactly.
constexpr int kRoll = 40;

class ProjectileTest : public testing::Test {
  protected:
    void SetUp() override { m_bed.AddGround(0, kGroundY, 3000, kGroundY); }

    // A shooter of that id whose rolls are exactly kRoll, never critical.
    UnitCharacter* Shooter(int id, bool enemy = false)
    {
        UnitCharacter* unit = m_bed.Add(id, 300, kGroundY, enemy);
        CharacterProperty* stats = unit->GetStats();
        // Equal bounds leave the roll a single possible value, and a critical chance of 0 keeps it
        // from being raised. Targets are made with this helper as well.
        stats->nearAttackMin = stats->nearAttackMax = kRoll;
        stats->longAttackMin = stats->longAttackMax = kRoll;
        stats->criticalChance = 0;
        return unit;
    }

    // The bullet is handed to the scene, which sweeps it once it is dead. After running frames a
    // test should therefore ask the scene with Holds() before it uses the pointer of a shot that
    // may have ended.
    UnitBullet* Shoot(UnitCharacter* shooter, int mode = 0, float factor = 1.0f, UnitBasic* target = nullptr)
    {
        auto* bullet = new UnitBullet(&m_bed.Scene(), nullptr, shooter, 3.0f, 0.0f, target, mode, factor);
        m_bed.Scene().AddObject(0, bullet);
        return bullet;
    }

    static int Lost(const UnitBasic* unit) { return unit->GetMaxHp() - unit->GetHp(); }

    CharacterTestBed m_bed;
};

// Reports terrain first, a null unit, and then the target, both before one Update(). The arrow
// stops at the terrain and deals nothing; the other three shots still deal the full 40.
TEST_F(ProjectileTest, TerrainTouchedFirstEndsTheShotWithoutDamageExceptForBouncersRollersAndSpentShots)
{
    struct Case {
        int shooterId;
        int mode;
        bool ignoresTerrain;
    };
    // Ids 9 (arrow), 5 (straight), 0 (bouncing), 4 in volley mode 1 (spent).
    const Case cases[] = {{9, 0, false}, {5, 0, true}, {0, 0, true}, {4, 1, true}};
    UnitCharacter* target = Shooter(12, true);
    for (const Case& c : cases) {
        UnitBullet* bullet = Shoot(Shooter(c.shooterId), c.mode);
        bullet->OnContact(nullptr, true, false);
        bullet->OnContact(target, true, false);
        bullet->Update();
        EXPECT_EQ(c.ignoresTerrain ? kRoll : 0, Lost(target)) << c.shooterId;
        if (!c.ignoresTerrain) {
            EXPECT_FALSE(bullet->IsAlive()) << c.shooterId;
        }
        // The target is shared by all cases, so it is refilled; otherwise Lost() would add up over
        // the shots.
        target->SetHp(target->GetMaxHp(), target->GetMaxHp());
    }
}

TEST_F(ProjectileTest, OfTwoUnitsTouchedInOneStepOnlyTheFirstIsHit)
{
    UnitCharacter* first = Shooter(12, true);
    UnitCharacter* second = Shooter(13, true);
    UnitBullet* bullet = Shoot(Shooter(9));
    bullet->OnContact(first, true, false);
    bullet->OnContact(second, true, false);
    bullet->Update();
    EXPECT_EQ(kRoll, Lost(first));
    EXPECT_EQ(0, Lost(second));
    EXPECT_FALSE(bullet->IsAlive());
}

// A bouncing shot stays in the scene after its hit while it fades. 1.5 s are 90 frames at 60 a
// second, so it must still be there after 80 frames and gone after 95.
TEST_F(ProjectileTest, ABouncingHitLosesItsCollisionsAndFadesOutOverOneAndAHalfSeconds)
{
    UnitCharacter* target = Shooter(12, true);
    UnitBullet* bullet = Shoot(Shooter(0));
    bullet->OnContact(target, true, false);
    bullet->Update();
    ASSERT_TRUE(bullet->IsAlive());
    // A mask of 0 matches no collision category, so the fading shot can touch nothing more.
    EXPECT_EQ(0, bullet->GetPhysicsBody()->GetFixtureList()->GetFilterData().maskBits);
    EXPECT_EQ(0, bullet->GetHitsLeft());
    m_bed.Frames(80);
    EXPECT_TRUE(bullet->IsAlive());
    EXPECT_LT(bullet->GetFadeTween().GetX(), 0.5f);
    m_bed.Frames(15);
    EXPECT_FALSE(m_bed.Scene().Holds(bullet)) << "faded out and swept";
}

// No contact is ever reported here; time alone sets off the blast. 2.5 s are 150 frames: nothing
// has happened after 145, and the blast has gone off by 155. Ten further frames must not hurt the
// unit again.
TEST_F(ProjectileTest, AFuseExplodesOnceAfterTwoAndAHalfSecondsEvenUntouched)
{
    // The blast reaches 10 m: the projectile takes its reach from the shooter's record.
    GameDataTable::GetInstance()->FindCharacter(10)->attackReach = 320;
    UnitCharacter* shooter = Shooter(10);
    UnitBullet* bullet = Shoot(shooter);
    UnitCharacter* nearby = Shooter(13, true);
    m_bed.Frames(145);
    EXPECT_FALSE(bullet->IsExploded());
    EXPECT_EQ(0, Lost(nearby));
    m_bed.Frames(10);
    EXPECT_TRUE(bullet->IsExploded());
    EXPECT_EQ(kRoll, Lost(nearby));
    m_bed.Frames(10);
    EXPECT_EQ(kRoll, Lost(nearby));
}

// In mode 2 the factor counts: 40 * 2.5 = 100. In mode 0 the same factor is passed but ignored,
// and the damage stays 40.
TEST_F(ProjectileTest, TheHerosVolleyShotDealsTheRollTimesItsFactor)
{
    UnitCharacter* hero = Shooter(MinimumGameData::kHeroId);
    EXPECT_FLOAT_EQ(kRoll * 2.5f, Shoot(hero, 2, 2.5f)->GetDamage());
    EXPECT_FLOAT_EQ(kRoll, Shoot(hero, 0, 2.5f, Shooter(12, true))->GetDamage());
}

// Each frame lasts twice as long to match the game speed. The horizontal speed is compared with
// the launch speed after each step until the blast or 120 frames, which are 4 s of game time and
// so outlast the 2.5 s fuse.
TEST_F(ProjectileTest, ATimedBlastNeverFliesFasterThanItsLaunchAtGameSpeedTwo)
{
    UserDataManager::GetInstance()->SetGameSpeed(2.0f);
    UnitBullet* bullet = Shoot(Shooter(10));
    const float launch = std::fabs(bullet->GetPhysicsBody()->GetLinearVelocity().x);
    ASSERT_GT(launch, 0.0f);
    for (int frame = 0; frame < 120 && bullet->IsAlive() && !bullet->IsExploded(); ++frame) {
        m_bed.Frame(CharacterTestBed::kFrame * 2);
        EXPECT_LE(std::fabs(bullet->GetPhysicsBody()->GetLinearVelocity().x), launch + 1e-4f) << frame;
    }
}

// The shot takes the symbol of the item in the shooter's weapon slot. It falls back to its own
// animation when the slot is empty, when the item's symbol cannot be used, as with 999, or when
// the shooter is no weapon bearer, as with id 19.
TEST_F(ProjectileTest, WeaponBearersShootTheLookOfTheWeaponTheyWear)
{
    // The item icons of set 154 join the battle's sets.
    ASSERT_TRUE(SpriteFixtureBundle::Write(m_bed.Env().Bundle()));
    GameDataTable::GetInstance()->RegisterSpriteFiles();
    constexpr int kIcon = SpriteFixtureBundle::kSquareIcon;
    ItemData weapon;
    weapon.kind = UnitBullet::kWeaponKind;
    weapon.costumeSymbol = SpriteFixtureBundle::kFirstIconSymbol + kIcon;
    ItemData brokenWeapon = weapon;
    brokenWeapon.costumeSymbol = 999;
    struct Case {
        int shooterId;
        ItemData* worn;
        bool showsWeapon;
    };
    const Case cases[] = {{4, &weapon, true},  {5, &weapon, true},  {6, &weapon, true},        {9, &weapon, true},
                          {10, &weapon, true}, {9, nullptr, false}, {9, &brokenWeapon, false}, {19, &weapon, false}};
    for (const Case& c : cases) {
        UnitCharacter* shooter = Shooter(c.shooterId);
        // The slot holds a plain pointer, so the items are locals of the test that outlive the
        // loop.
        shooter->GetStats()->equipment[UnitBullet::kWeaponKind] = c.worn;
        UnitBullet* bullet = Shoot(shooter);
        if (c.showsWeapon) {
            EXPECT_EQ(UnitSimpleObject::kDrawSymbol, bullet->GetDrawMode()) << c.shooterId;
            EXPECT_EQ(weapon.costumeSymbol, bullet->GetDrawIndex()) << c.shooterId;
        } else {
            EXPECT_EQ(UnitSimpleObject::kDrawAnimation, bullet->GetDrawMode()) << c.shooterId;
        }
        // On a cleared canvas any pixel in the icon's colour must come from this one shot.
        Vtgraphic_Clear(0.0, 0.0, 0.0);
        bullet->Draw();
        const int shown =
            testsupport::FindColour(m_bed.Env().Gl(), 0, 0, 800, 480, SpriteFixtureBundle::IconColor(kIcon)).count;
        EXPECT_EQ(c.showsWeapon, shown > 0) << c.shooterId;
        bullet->SetAlive(false);
        shooter->SetAlive(false);
    }
}

} // namespace
