/*
 * Runs single units through the things that alter them after creation: wave strength codes,
 * supporter scaling, healing over time, slows, water and the hero's pet form. Each test adds units
 * to the fixture's test bed, changes a record or calls a modifier, moves the clock and compares
 * the unit's state. Order matters in the pet tests: a pet selected before the hero is added gives
 * a hero that starts in pet form, while one selected later needs a call to TransformToPet().
 * Several tests edit records in the shared GameDataTable, and the unit is expected to pick those
 * edits up.
 */
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/InfiniteModeTable.h"
#include "game/foundation/tables/StageWaveRecord.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCreate.h"
#include "game/units/states/reactions/StateFreeze.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::MinimumGameData;

// Gives the player a level 1 pet of type 1 whose character record is characterId, then selects it
// by that type. A failed ASSERT_TRUE returns from this helper and not from the calling test, so
// callers still have to check IsPetForm() themselves.
void SelectPet(int characterId)
{
    PetRecord pet;
    pet.petType = 1;
    pet.petLevel = 1;
    pet.dataTableId = static_cast<int16_t>(characterId);
    Player()->SetPet(pet);
    ASSERT_TRUE(Player()->SelectPet(1));
}

// Turns the body in place to an angle in radians. Setting the transform directly needs no physics
// step, so the new angle can be read at once.
void Tilt(UnitCharacter* unit, float angle)
{
    b2Body* body = unit->GetPhysicsBody();
    body->SetTransform(body->GetPosition(), angle);
}

class CharacterModifiersTest : public testing::Test {
  protected:
    // Advances the game clock only, then runs the unit's own update.
    void Wait(UnitCharacter* unit, double seconds)
    {
        m_bed.Clock().Frame(seconds);
        unit->Update();
    }

    testsupport::CharacterTestBed m_bed;
};

// A strength code is read as three pairs of digits, each in tenths: size, hit points, attack.
// 151210 gives size 1.5, 100 * 1.2 = 120 hit points and attacks times 1.0. Attacks lose their
// fraction: in 100505 the 5 becomes 2.5 and is expected as 2.
TEST_F(CharacterModifiersTest, TheStrengthCodeScalesSizeHitPointsAndAttackInTenths)
{
    struct Row {
        int code;
        float drawScale;
        int hp;
        int attacks[4];
        // The expected bar follows the size and not the hit points: the rows of size 1.5 and 2.0
        // share one pair of frames, the rows of size 1.0 the other, whether they have 100, 50 or 0
        // hit points.
        int barFrame, barFill;
    };
    // Enemy 12 at level 1: 100 hit points, attacks 5, 10, 5, 10.
    const Row rows[] = {
        {151210, 1.5f, 120, {5, 10, 5, 10}, 409, 410}, {100505, 1.0f, 50, {2, 5, 2, 5}, 391, 393},
        {101010, 1.0f, 100, {5, 10, 5, 10}, 391, 393}, {202020, 2.0f, 200, {10, 20, 10, 20}, 409, 410},
        {100000, 1.0f, 0, {0, 0, 0, 0}, 391, 393},
    };
    for (const Row& row : rows) {
        UnitCharacter* enemy = m_bed.Add(12, 400, 400, true);
        StageWaveRecord entry;
        entry.strengthCode = row.code;
        entry.dropBonusCode = 20305;
        // The log belongs to the test bed and keeps growing over the rows, so each row counts from
        // here.
        const size_t logged = m_bed.Env().Log().Count();
        enemy->ApplyStatScale(entry);
        const std::string name = std::to_string(row.code);
        EXPECT_FLOAT_EQ(row.drawScale, enemy->GetDrawScale()) << name;
        EXPECT_EQ(row.hp, enemy->GetHp()) << name;
        // A maximum of 0 reads as 1, while the current hit points stay 0. The same row is the one
        // that must add a log line.
        EXPECT_EQ(row.hp > 0 ? row.hp : 1, enemy->GetMaxHp()) << name;
        const CharacterProperty* stats = enemy->GetStats();
        EXPECT_EQ(row.attacks[0], stats->nearAttackMin) << name;
        EXPECT_EQ(row.attacks[1], stats->nearAttackMax) << name;
        EXPECT_EQ(row.attacks[2], stats->longAttackMin) << name;
        EXPECT_EQ(row.attacks[3], stats->longAttackMax) << name;
        EXPECT_EQ(row.barFrame, enemy->GetHpBarFrame()) << name;
        EXPECT_EQ(row.barFill, enemy->GetHpBarFill()) << name;
        EXPECT_EQ(20305, enemy->GetDropBonusCode()) << name;
        EXPECT_EQ(row.hp > 0 ? 0u : 1u, m_bed.Env().Log().Count() - logged) << name;
    }
}

// The first level row whose threshold lies above the hero's level supplies the factor. A threshold
// equal to the level does not count, so {level, 3} keeps 100 hit points, while {level + 1, 3} gets
// 100 * 1500 / 1000 = 150.
TEST_F(CharacterModifiersTest, ASupporterIsScaledByTheFirstRowAboveTheHerosLevel)
{
    InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int level = Player()->GetLevel();
    struct Row {
        int threshold;
        int id;
        int hp;
    };
    // The row's factor for army id 3 is 1500 per mille.
    const Row rows[] = {{level + 1, 3, 150}, {level, 3, 100}, {0, 3, 100}, {level + 1, 12, 100}};
    for (const Row& row : rows) {
        // The table is shared, so both rows are written again for each case. The second has
        // threshold 0, which is not above the hero's level, and so cannot match when the first one
        // fails.
        table->levelRowCount = 2;
        table->levelRows[0][1] = static_cast<int16_t>(row.threshold);
        // Factors start at column 2 and are indexed by army id. This fills the column of id 3, and
        // the case with id 12 expects no change although its threshold matches.
        table->levelRows[0][2 + 3] = 1500;
        table->levelRows[1][1] = 0;
        UnitCharacter* unit = m_bed.Add(row.id, 400, 400, false);
        unit->ApplySupportScaling(nullptr);
        const std::string name = "threshold " + std::to_string(row.threshold) + ", id " + std::to_string(row.id);
        EXPECT_TRUE(unit->IsSupporter()) << name;
        EXPECT_EQ(row.hp, unit->GetMaxHp()) << name;
        // Attack grows by the same factor as hit points: the unscaled unit has 100 and 10, the
        // scaled one 150 and 15.
        EXPECT_EQ(row.hp / 10, unit->GetStats()->nearAttackMax) << name;
    }
}

// Calls HealOverTime() every quarter second with an interval of 1 s and a share of 0.1, so each
// heal is worth 10 of the 100 maximum hit points. The first call merely starts the interval; the
// heals fall on the fifth and ninth calls, at 1 s and 2 s.
TEST_F(CharacterModifiersTest, HealOverTimeFirstHealsOneIntervalAfterItWasSwitchedOn)
{
    UnitCharacter* unit = m_bed.Add(3, 400, 400, false);
    unit->SetHp(100, 40);
    const int expected[] = {40, 40, 40, 40, 50, 50, 50, 50, 60};
    for (int quarter = 0; quarter < 9; ++quarter) {
        unit->HealOverTime(true, 1.0, 0.1f);
        EXPECT_EQ(expected[quarter], unit->GetHp()) << "after " << quarter * 0.25 << " s";
        m_bed.Clock().Frame(0.25);
    }
    // One effect for each of the two heals.
    ASSERT_EQ(2u, unit->GetEffects().size());
    EXPECT_EQ(kSheetEffect, unit->GetEffects()[0].spriteId);
    EXPECT_EQ(6, unit->GetEffects()[0].animation);

    // Switching off must forget the running interval. Otherwise the 2 s that pass while it is off
    // would count, and the next call would heal at once.
    unit->HealOverTime(false, 1.0, 0.1f);
    m_bed.Clock().Frame(2.0);
    unit->HealOverTime(true, 1.0, 0.1f);
    EXPECT_EQ(60, unit->GetHp()) << "switched on again: an interval first";
}

// Runs the same slow of factor 0.5 for 2 s on a wet and on a dry unit. Both are slowed and get the
// status tween, but only the wet one enters StateFreeze. The waits put the checks at 0.1 s, 1.1 s
// and 2.1 s, the last just past the end of the slow.
TEST_F(CharacterModifiersTest, ASlowedUnitInWaterFreezesAndRunsAtFullSpeedOnceTheSlowEnds)
{
    for (bool inWater : {true, false}) {
        UnitCharacter* unit = m_bed.Add(3, 400, 400, false);
        unit->SetInWater(inWater);
        unit->ApplySlow(0.5f, 2.0);
        EXPECT_FLOAT_EQ(0.5f, unit->GetTimeScale());
        EXPECT_EQ(UnitCharacter::kSlowed, unit->GetStatusBits());
        Wait(unit, 0.1);
        EXPECT_EQ(inWater, unit->GetFSM()->GetCurrentState() == StateFreeze::Instance()) << inWater;
        EXPECT_TRUE(unit->GetStatusTween().IsActive()) << "the ice comes";
        EXPECT_NEAR(0.1, unit->GetStatusTime(), 1e-9);
        Wait(unit, 1.0);
        EXPECT_FLOAT_EQ(0.5f, unit->GetTimeScale()) << inWater;
        Wait(unit, 1.0);
        EXPECT_FLOAT_EQ(1.0f, unit->GetTimeScale()) << inWater;
        EXPECT_EQ(0, unit->GetStatusBits()) << inWater;
        if (inWater) {
            EXPECT_EQ(StateCreate::Instance(), unit->GetFSM()->GetCurrentState())
                << "the freeze ends through StateCreate";
        }
    }
}

TEST_F(CharacterModifiersTest, CharacterTwoGrowsInWater)
{
    UnitCharacter* grower = m_bed.Add(2, 400, 400, false);
    UnitCharacter* other = m_bed.Add(3, 500, 400, false);
    for (UnitCharacter* unit : {grower, other})
        unit->SetInWater(1);
    Wait(grower, 0.1);
    Wait(grower, 0.3);
    other->Update();
    // The grown size is 1 + 0.65 * sin(145°), about 1.373. The tolerance covers the shortened
    // value of pi.
    EXPECT_NEAR(1.0 + 0.65 * std::sin(145.0 * 3.14159 / 180.0), grower->GetDrawScale(), 1e-4);
    EXPECT_FLOAT_EQ(1.0f, other->GetDrawScale());
    grower->SetInWater(0);
    Wait(grower, 0.1);
    Wait(grower, 0.3);
    EXPECT_NEAR(1.0f, grower->GetDrawScale(), 1e-4);
}

// An ability works if the pet has its bit and a terrain flag that fits: 1 for angles within 10
// degrees of level, 4 for steeper positive angles, 2 for steeper negative ones, 8 for water. Water
// adds to the angle flags and does not replace them, as the row {1, 0.0f, true} shows.
TEST_F(CharacterModifiersTest, APetAbilityNeedsTheTerrainFlagOfTheBodysAngle)
{
    SelectPet(MinimumGameData::kFirstPet);
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 400, 400, false);
    ASSERT_TRUE(hero->IsPetForm());
    CharacterProperty* pet = GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kFirstPet);
    struct Row {
        int terrain;
        float angle;
        bool inWater;
        bool has;
    };
    // 10 degrees are 0.174532925 radians.
    const Row rows[] = {
        {1, 0.0f, false, true},    {1, 0.17f, false, true},  {1, 0.18f, false, false}, {4, 0.18f, false, true},
        {4, -0.18f, false, false}, {2, -0.18f, false, true}, {2, 0.18f, false, false}, {2, 0.0f, false, false},
        {8, 0.18f, true, true},    {8, 0.18f, false, false}, {1, 0.0f, true, true},
    };
    for (const Row& row : rows) {
        // The record is changed while the hero is already in pet form, and the next query must see
        // the new bits.
        pet->petAbilities = static_cast<int16_t>(UnitCharacter::kRegeneration | row.terrain);
        Tilt(hero, row.angle);
        hero->SetInWater(row.inWater);
        EXPECT_EQ(row.has, hero->HasPetAbility(UnitCharacter::kRegeneration))
            << "terrain " << row.terrain << " at " << row.angle << (row.inWater ? " in water" : "");
        EXPECT_FALSE(hero->HasPetAbility(UnitCharacter::kReflection)) << "an ability the pet lacks";
    }
    // 0x8000 makes the int16_t negative, so the test for this bit must survive the sign.
    pet->petAbilities = static_cast<int16_t>(0x8000 | 1);
    Tilt(hero, 0.0f);
    EXPECT_TRUE(hero->HasPetAbility(UnitCharacter::kHasteAura)) << "the top bit counts too";

    UnitCharacter* army = m_bed.Add(3, 500, 400, false);
    EXPECT_FALSE(army->HasPetAbility(UnitCharacter::kHasteAura)) << "only the pet form has abilities";
}

// Follows one hero through both kinds of regeneration. The pet form heals on its first update and
// then when more than 2 s have passed: with steps of 1.25 s that is at 1.25, 3.75 and 6.25 s, each
// time 50 of 1000.
TEST_F(CharacterModifiersTest, ThePetFormRegeneratesAndSpreadsAurasTheHeroRegeneratesOnItsOwn)
{
    SelectPet(MinimumGameData::kFirstPet);
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 400, 400, false);
    ASSERT_TRUE(hero->IsPetForm());
    hero->SetHp(1000, 500);
    // Pet 50 heals 50 per mille of the maximum on level ground, then waits more than 2 s.
    const int petHealed[] = {550, 550, 600, 600, 650};
    for (int hp : petHealed) {
        Wait(hero, 1.25);
        EXPECT_EQ(hp, hero->GetHp());
    }
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(hero->IsAuraOn(slot)) << slot;
    EXPECT_TRUE(hero->IsPetDefenceOn());

    // 0.3 radians are about 17 degrees, well past the level range. The 2.5 s that follow are long
    // enough for another heal, so unchanged hit points show that the terrain stopped it.
    Tilt(hero, 0.3f);
    Wait(hero, 2.5);
    EXPECT_EQ(650, hero->GetHp()) << "the pet lacks the terrain flag of a steep slope";
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(hero->IsAuraOn(slot)) << slot;

    // Damage beyond the hit points ends the pet form and gives the hero its own form back.
    hero->TakeDamage(10000, false, nullptr, true);
    ASSERT_FALSE(hero->IsPetForm());
    hero->GetStats()->hpRegen = 100;
    // In milliseconds. Updates 1 s apart therefore heal on the first and third: after 1 s the wait
    // is not over, after 2 s it is.
    hero->GetStats()->hpRegenInterval = 1500;
    hero->SetHp(1000, 500);
    // 100 per mille, then more than 1.5 s.
    const int ownHealed[] = {600, 600, 700};
    for (int hp : ownHealed) {
        Wait(hero, 1.0);
        EXPECT_EQ(hp, hero->GetHp());
    }
}

TEST_F(CharacterModifiersTest, TheHeroTakesThePetsFormWithTheHerosFightingStats)
{
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 400, 400, false);
    ASSERT_FALSE(hero->IsPetForm()) << "no pet selected";
    // Distinct marks on the hero's own stats, set before the change of form, to be found again in
    // the pet form.
    hero->GetStats()->defence = 77;
    hero->GetStats()->criticalChance = 33;
    const int heroHp = hero->GetStats()->hp;
    CharacterProperty* pet = GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kFirstPet);
    // Read per mille of the hero's hit points, so 500 stands for half.
    pet->hp = 500;
    // In a pet's record the awakening bonuses place its shots.
    pet->awakenHpBonus = 12;
    pet->awakenAttackBonus = -7;
    SelectPet(MinimumGameData::kFirstPet);
    m_bed.Clock().Frame(5.0);
    hero->TransformToPet();
    ASSERT_TRUE(hero->IsPetForm());
    EXPECT_EQ(8, hero->GetAnimationBase());
    EXPECT_EQ(30, hero->GetStats()->id);
    EXPECT_EQ(77, hero->GetStats()->defence);
    EXPECT_EQ(33, hero->GetStats()->criticalChance);
    EXPECT_EQ(heroHp / 2, hero->GetMaxHp()) << "the pet's hit points are a per-mille share of the hero's";
    EXPECT_EQ(heroHp / 2, hero->GetHp());
    EXPECT_EQ(VtPoint::Make(12, -7), hero->GetProjectileOffset());
    // TakeDamage() returns the hit points left. The clock has not moved since the transformation,
    // so the 10 points fall within the protection and nothing is lost.
    EXPECT_EQ(hero->GetHp(), hero->TakeDamage(10, false, nullptr, true)) << "protected for 3 s";
    ASSERT_FALSE(hero->GetEffects().empty());
    EXPECT_EQ(12, hero->GetEffects().back().animation);
}

// The player can select a pet whose id has no character record. Adding the hero then tries the
// transformation, logs a single line and keeps the hero's own animation base and hit points.
TEST_F(CharacterModifiersTest, AMissingPetRecordLeavesTheHeroInItsOwnFormWithOneLogLine)
{
    SelectPet(77);
    const size_t before = m_bed.Env().Log().Count();
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 400, 400, false);
    EXPECT_FALSE(hero->IsPetForm());
    EXPECT_EQ(0, hero->GetAnimationBase());
    EXPECT_EQ(1000, hero->GetMaxHp());
    EXPECT_EQ(1u, m_bed.Env().Log().Count() - before);
    EXPECT_TRUE(m_bed.Env().Log().Contains("no character record for pet 77"));
    // An explicit request must fail in the same way and leave the form alone.
    hero->TransformToPet();
    EXPECT_FALSE(hero->IsPetForm());
}

} // namespace
