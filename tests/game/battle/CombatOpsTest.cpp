/*
 * Checks the combat rules of Scene one attack at a time: defence, overlap, targeting, dive, roll,
 * melee and the pet's attack. Fighter adds characters whose damage is fixed at kHit, Place moves
 * their physics bodies to exact spots in metres, and Lost reads the damage from the hit points.
 * Characters stay in the scene until the test ends, so tests that loop over cases keep the pairs
 * out of each other's reach.
 */
#include "game/battle/Scene.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::MinimumGameData;

constexpr float kGroundY = 400.0f;
constexpr int kHit = 100;

class CombatOpsTest : public testing::Test {
  protected:
    // A character whose every attack rolls exactly kHit and never a critical.
    UnitCharacter* Fighter(int id, float x, bool enemy)
    {
        UnitCharacter* unit = m_bed.Add(id, x, kGroundY, enemy);
        CharacterProperty* stats = unit->GetStats();
        // With minimum and maximum equal, the random roll has one possible result, and with no
        // critical chance nothing multiplies it. Tests can therefore compare hit points exactly.
        stats->nearAttackMin = stats->nearAttackMax = kHit;
        stats->longAttackMin = stats->longAttackMax = kHit;
        stats->criticalChance = 0;
        return unit;
    }

    // Puts the body's centre at (x, y) metres.
    static void Place(UnitCharacter* unit, float x, float y)
    {
        // The position passed to Fighter is in pixels, this one in metres of the physics world.
        // Moving the body directly takes effect without a simulation step.
        unit->GetPhysicsBody()->SetTransform(b2Vec2(x, y), 0.0f);
    }

    static int Lost(const UnitCharacter* unit) { return unit->GetMaxHp() - unit->GetHp(); }

    Scene& World() { return m_bed.Scene(); }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(CombatOpsTest, DefenceLeavesEnemiesAloneAndHalvesTheHeroAtItsBaseAndTheArmyAtTheirs)
{
    UnitCharacter* enemy = Fighter(12, 100, true);
    UnitCharacter* hero = Fighter(MinimumGameData::kHeroId, 200, false);
    UnitCharacter* army = Fighter(1, 300, false);
    // Each defence value is the one that halves the damage for its side: 350 for the hero, 700 for
    // the army. The enemy's 100.7 just loses its fraction.
    hero->GetStats()->defence = 350;
    army->GetStats()->defence = 700;
    EXPECT_EQ(100, Scene::ApplyDefence(100.7f, enemy));
    EXPECT_EQ(50, Scene::ApplyDefence(100.0f, hero));
    EXPECT_EQ(50, Scene::ApplyDefence(100.0f, army));
    // While the guard is up nothing of the 100 gets through, where the same unit took 50 a line
    // earlier.
    army->SetGuard(1.0f, 10.0);
    EXPECT_EQ(0, Scene::ApplyDefence(100.0f, army));
}

TEST_F(CombatOpsTest, BoxesOverlapOnlyWithinTheirWholeMetreSpan)
{
    struct Case {
        float ax;
        float bx;
        bool overlap;
    };
    // Positions count in whole metres. 0.2 and 1.1 become 0 and 1, a full box width apart, so they
    // do not overlap although the exact spans share a tenth of a metre. 0.0 and 0.9 both become 0
    // and do overlap.
    const Case cases[] = {{0.2f, 1.1f, false}, {0.0f, 0.9f, true}, {0.0f, 2.5f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.overlap, Scene::BoxesOverlap(c.ax, 0, 1, 1, c.bx, 0, 1, 1)) << c.ax << " / " << c.bx;
}

TEST_F(CombatOpsTest, TheNearestTargetOfTwoEqualsIsTheEarlierAndNoneBeyondTheScreen)
{
    UnitCharacter* shooter = Fighter(4, 300, false);
    UnitCharacter* right = Fighter(12, 400, true);
    UnitCharacter* left = Fighter(13, 200, true);
    // Both enemies are 100 pixels from the shooter at 300, and the one added first wins the tie.
    EXPECT_EQ(right, World().FindNearestTarget(shooter));
    // A screen width (800 pixels) or more away.
    Place(right, 40.0f, 10.0f);
    Place(left, 60.0f, 10.0f);
    EXPECT_EQ(nullptr, World().FindNearestTarget(shooter));
}

TEST_F(CombatOpsTest, ADiveHitsEachOverlappedTargetOnceAndAtMostTen)
{
    UnitCharacter* diver = Fighter(8, 300, false);
    // Set above the number of targets, so that the limit seen below comes from the dive's slots
    // and not from this value.
    diver->GetStats()->singleTarget = 20;
    Place(diver, 10.0f, 10.0f);
    std::vector<UnitCharacter*> targets;
    for (int i = 0; i < 12; ++i) {
        targets.push_back(Fighter(20, 300, true));
        Place(targets.back(), 10.0f, 10.0f);
    }
    // The second call meets the same targets in the same place. It must neither hit one twice nor
    // reach the two left over from the twelve.
    World().DiveAttack(diver, 0);
    World().DiveAttack(diver, 0);
    int hit = 0;
    for (const UnitCharacter* target : targets) {
        EXPECT_TRUE(Lost(target) == 0 || Lost(target) == kHit);
        hit += Lost(target) == kHit ? 1 : 0;
    }
    EXPECT_EQ(UnitCharacter::kDiveSlots, hit);
}

TEST_F(CombatOpsTest, RollersOneAndThirteenRampTheirDamageUpOverTheSecondsAfterTheirCooldown)
{
    struct Case {
        int id;
        double sinceCooldown;
        int damage;
    };
    // Right after the cooldown a quarter, about half-way half, from 1.7 s on all of it.
    const Case cases[] = {{13, 0.0, 25}, {13, 0.86, 50}, {13, 1.7, 100}, {1, 0.0, 25}, {12, 0.0, 100}};
    // The share grows with the time since the cooldown: 0.86 of 1.7 s is about half, so 50 of 100.
    // Character 12 has no such ramp and does full damage at once.
    for (const Case& c : cases) {
        // Character 1 fights on the player's side and the others here as enemies, so the target is
        // taken from the opposite side.
        const bool enemy = c.id != 1;
        UnitCharacter* roller = Fighter(c.id, 300, enemy);
        UnitCharacter* target = Fighter(enemy ? 4 : 14, 300, !enemy);
        // Within one whole metre vertically: the coarse overlap holds.
        Place(roller, 30.0f, 5.5f);
        Place(target, 30.0f, 5.5f);
        // Setting the cooldown's end into the past stands for the waiting time, without moving the
        // clock.
        roller->SetRollCooldown(TimeManager::Now() - c.sinceCooldown);
        EXPECT_EQ(target, World().RollingHit(roller, 1)) << c.id;
        EXPECT_EQ(c.damage, Lost(target)) << c.id << " after " << c.sinceCooldown << " s";
        // Both are moved far off, or the next roller, placed on the same spot, could hit this
        // case's target.
        Place(roller, 0.0f, -50.0f);
        Place(target, 0.0f, -50.0f);
    }
}

TEST_F(CombatOpsTest, SmashersStrikeFromTwoMetresAsideAndMeleeNeverReachesFlyersButSplashDoes)
{
    UnitCharacter* left = Fighter(3, 300, false);
    UnitCharacter* right = Fighter(15, 300, false);
    UnitCharacter* behindLeft = Fighter(12, 300, true);
    UnitCharacter* flyer = Fighter(20, 300, true);
    Place(left, 10.0f, 10.0f);
    Place(right, 30.0f, 10.0f);
    // The target is 1.5 metres to the left of character 3, behind a player unit that faces right.
    // It is hit because this attacker strikes from 2 metres to its left, at 8.0, which leaves the
    // target half a metre ahead.
    Place(behindLeft, 8.5f, 10.0f);
    // The flyer stands beside the ground target and well within the same reach, so its position
    // cannot be why it is spared.
    Place(flyer, 8.6f, 10.0f);
    World().MeleeAttack(left, 0, 1.0f);
    EXPECT_EQ(kHit, Lost(behindLeft));
    EXPECT_EQ(0, Lost(flyer));

    UnitCharacter* aheadRight = Fighter(13, 300, true);
    // Character 15 is shifted the other way: it strikes from 32.0, again half a metre short of its
    // target.
    Place(aheadRight, 32.5f, 10.0f);
    World().MeleeAttack(right, 0, 1.0f);
    EXPECT_EQ(kHit, Lost(aheadRight));
}

// Melee reaches only the side its attacker faces: the enemy's side faces left, the player's right.
TEST_F(CombatOpsTest, MeleeHitsOnlyTargetsInFrontOfTheAttackersSide)
{
    struct Case {
        bool enemy;
        float targetOffset;
        bool hit;
    };
    const Case cases[] = {{true, -0.5f, true}, {true, 0.5f, false}, {false, 0.5f, true}, {false, -0.5f, false}};
    // Each pair 20 metres from the last, out of every other pair's reach.
    float x = 10.0f;
    for (const Case& c : cases) {
        UnitCharacter* attacker = Fighter(c.enemy ? 12 : 4, 300, c.enemy);
        UnitCharacter* target = Fighter(c.enemy ? 4 : 12, 300, !c.enemy);
        Place(attacker, x, 10.0f);
        Place(target, x + c.targetOffset, 10.0f);
        World().MeleeAttack(attacker, 0, 1.0f);
        EXPECT_EQ(c.hit ? kHit : 0, Lost(target))
            << (c.enemy ? "enemy" : "player") << " side, target at " << c.targetOffset;
        x += 20.0f;
    }
}

TEST_F(CombatOpsTest, ThePetHealsOnlyOnHitsThatLeaveNothingAndNeverWithoutAHeal)
{
    UnitCharacter* pet = Fighter(MinimumGameData::kHeroId, 300, false);
    Place(pet, 10.0f, 10.0f);
    // SetHp takes the maximum first and then the current points. Starting from 100 leaves room for
    // the heal to show.
    pet->SetHp(pet->GetMaxHp(), 100);
    UnitCharacter* strong = Fighter(12, 300, true);
    Place(strong, 10.5f, 10.0f);
    World().PetAttack(pet, 50, 2.0f, 30, false, false);
    EXPECT_EQ(100, pet->GetHp());
    // The first hit of 50 left the enemy alive and healed nothing. With 40 points left the same
    // hit finishes it, and the pet goes from 100 to 130.
    strong->SetHp(strong->GetMaxHp(), 40);
    World().PetAttack(pet, 50, 2.0f, 30, false, false);
    EXPECT_EQ(130, pet->GetHp());
    UnitCharacter* weak = Fighter(13, 300, true);
    Place(weak, 10.5f, 10.0f);
    weak->SetHp(weak->GetMaxHp(), 10);
    // This hit finishes its target too, but with a heal of 0 the pet stays at 130.
    World().PetAttack(pet, 50, 2.0f, 0, false, false);
    EXPECT_EQ(130, pet->GetHp());
}

} // namespace
