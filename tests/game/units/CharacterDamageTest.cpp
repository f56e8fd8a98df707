/*
 * Checks how a hit becomes lost hit points and what follows from it: the damage roll, defences,
 * protection and blocking, then score, experience, kill counts, camera shake, slow motion and
 * death. Most tests walk a table of rows, set hit points and stats directly, and deal the hit
 * through TakeDamage, StrikeTarget or TakeHit. Random numbers are scripted and time moves only
 * when a test steps the clock, so the results are exact. Several tables carry state from row to
 * row, so their order matters.
 */
#include "game/battle/GameCamera.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCreate.h"
#include "game/units/states/StateReady.h"
#include "game/units/states/reactions/StateEnermyDeath.h"
#include "tests/support/app/standins/ScriptedRand.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MapFileWriter.h"
#include "tests/support/tables/MinimumGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MinimumGameData;
using testsupport::ScriptedRand;

// Attack kinds as CalculateDamage and StrikeTarget take them; the roll table also passes 2, which
// matches no attack and gives 0.
constexpr int kNear = 0;
constexpr int kLong = 1;

// The ASSERT leaves only this helper, so a caller carries on after a failed selection. Call it
// before adding the hero when the hero is to start in pet form.
void SelectPet(int petType, int characterId)
{
    PetRecord pet;
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = 1;
    pet.dataTableId = static_cast<int16_t>(characterId);
    Player()->SetPet(pet);
    ASSERT_TRUE(Player()->SelectPet(petType));
}

class CharacterDamageTest : public testing::Test {
  protected:
    // A stage of that world with the standard map, loaded.
    void PlayWorld(int world)
    {
        StageRecord record;
        record.world = static_cast<uint8_t>(world);
        record.stage = 1;
        record.mapName = "world_" + std::to_string(world);
        StageTable::GetInstance()->AddStage(&record);
        std::string error;
        // The map file has to be in the save folder under the record's map name before LoadStage
        // looks for it.
        ASSERT_TRUE(
            testsupport::MapFileWriter::StandardMap().WriteInto(m_bed.Env().SaveFolder(), record.mapName, &error))
            << error;
        m_bed.LoadStage(world, 1);
    }

    // The hero once its protection at creation has run out.
    UnitCharacter* Hero()
    {
        UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, 400, false);
        // Creation protects the hero for 3 s, so 3.5 s is enough for the next hit to count. A test
        // that hits sooner sees no damage at all.
        m_bed.Clock().Frame(3.5);
        return hero;
    }

    // GoogleTest builds the fixture anew for each test, so units and clock steps do not carry over
    // from one test to another.
    testsupport::CharacterTestBed m_bed;
};

TEST_F(CharacterDamageTest, TheRollTakesTheAttackRangeBoostsCriticalsAndThePlayersDefences)
{
    SelectPet(1, MinimumGameData::kFirstPet);
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 100, 400, false);
    UnitCharacter* army = m_bed.Add(3, 200, 400, false);
    UnitCharacter* guarded = m_bed.Add(4, 300, 400, false);
    UnitCharacter* enemy = m_bed.Add(13, 400, 400, true);
    // Half the defence is enough for the hero: 350 halves a hit on it, while an army unit needs
    // 700 for the same. The enemy gets 700 too, to show that its defence is not applied.
    hero->GetStats()->defence = 350;
    army->GetStats()->defence = 700;
    enemy->GetStats()->defence = 700;
    guarded->GetStats()->defence = 0;
    guarded->SetGuard(0.5f, 10.0);
    struct Row {
        const char* name;
        int attacker;
        int minimum, maximum;
        int criticalChance, criticalDamage;
        float boost;
        bool support;
        UnitCharacter* target;
        int kind;
        std::vector<int> rolls;
        int damage;
        bool critical;
    };
    // The maximum is exclusive and the roll wraps: for 10-20, a roll of 9 gives 10 + 9 = 19 and a
    // roll of 10 gives 10 again. Equal bounds take no range roll, so those rows script only the
    // critical. A critical needs a roll below the chance, 99 but not 100 for a chance of 100. It
    // deals one and a half times the damage, and the bonus is per mille: 500 raises 150 to 200.
    const Row rows[] = {
        {"equal minimum and maximum", 12, 15, 15, 0, 0, 0, false, nullptr, kNear, {999}, 15, false},
        {"10-20, lowest", 12, 10, 20, 0, 0, 0, false, nullptr, kNear, {0, 999}, 10, false},
        {"10-20, highest", 12, 10, 20, 0, 0, 0, false, nullptr, kNear, {9, 999}, 19, false},
        {"10-20, wraps", 12, 10, 20, 0, 0, 0, false, nullptr, kNear, {10, 999}, 10, false},
        {"long attack", 12, 10, 20, 0, 0, 0, false, nullptr, kLong, {0, 999}, 40, false},
        {"no such attack", 12, 10, 20, 0, 0, 0, false, nullptr, 2, {999}, 0, false},
        {"hero defence 350", 12, 100, 100, 0, 0, 0, false, hero, kNear, {999}, 50, false},
        {"army defence 700", 12, 100, 100, 0, 0, 0, false, army, kNear, {999}, 50, false},
        {"enemies keep it all", 3, 100, 100, 0, 0, 0, false, enemy, kNear, {999}, 100, false},
        {"guard of a half", 12, 100, 100, 0, 0, 0, false, guarded, kNear, {999}, 50, false},
        {"critical", 12, 100, 100, 100, 0, 0, false, nullptr, kNear, {99}, 150, true},
        {"critical with bonus", 12, 100, 100, 100, 500, 0, false, nullptr, kNear, {99}, 200, true},
        {"no critical at the chance", 12, 100, 100, 100, 500, 0, false, nullptr, kNear, {100}, 100, false},
        {"attack boost", 12, 100, 100, 0, 0, 0.5f, false, nullptr, kNear, {999}, 150, false},
        {"pet attack support", 3, 100, 100, 0, 0, 0, true, nullptr, kNear, {999}, 101, false},
        {"the hero has no pet support", 30, 100, 100, 0, 0, 0, true, nullptr, kNear, {999}, 100, false},
    };
    float x = 500.0f;
    for (const Row& row : rows) {
        // Ids from 12 to 29 join as enemies; 3 and 30 fight on the player's side, where pet
        // support can apply. Each attacker stands 40 further right than the last.
        UnitCharacter* attacker = m_bed.Add(row.attacker, x += 40.0f, 400, row.attacker >= 12 && row.attacker < 30);
        CharacterProperty* stats = attacker->GetStats();
        stats->nearAttackMin = row.minimum;
        stats->nearAttackMax = row.maximum;
        // Four times the near figures, so a mix-up of the two attacks shows: the long row's lowest
        // roll gives 40, not 10.
        stats->longAttackMin = row.minimum * 4;
        stats->longAttackMax = row.maximum * 4;
        stats->criticalChance = static_cast<int16_t>(row.criticalChance);
        stats->criticalDamage = static_cast<int16_t>(row.criticalDamage);
        if (row.boost > 0)
            attacker->SetAttackBoost(row.boost, 10.0);
        attacker->SetAttackSupport(row.support);
        ScriptedRand rand;
        for (int roll : row.rolls)
            rand.Add({roll});
        // Starts as the opposite of the expected answer, so the call must write the flag in both
        // cases.
        bool critical = !row.critical;
        EXPECT_EQ(row.damage, attacker->CalculateDamage(row.target, row.kind, &critical)) << row.name;
        EXPECT_EQ(row.critical, critical) << row.name;
        // A leftover roll means that CalculateDamage drew fewer numbers than the row describes,
        // even if the damage happens to match.
        EXPECT_EQ(0u, rand.Left()) << row.name << ": one roll for the range, one for the critical";
    }
}

TEST_F(CharacterDamageTest, TheDamageScoreGrowsWithTheWorldFromWorldFour)
{
    struct Row {
        int world;
        bool enemy;
        int score;
    };
    // Each hit is 100, so the score shows the factor directly: 1 in worlds 3, 4 and 9, 2 in worlds
    // 10 and 16, 3 in world 20. Damage to an ally scores nothing.
    const Row rows[] = {{10, true, 200}, {9, true, 100},  {4, true, 100}, {3, true, 100},
                        {16, true, 200}, {20, true, 300}, {10, false, 0}};
    for (const Row& row : rows) {
        PlayWorld(row.world);
        // The expected scores do not add up over the rows, 200 being followed by 100, so each row
        // needs a battle of its own.
        Player()->BeginBattle(row.world, 1);
        UnitCharacter* unit = m_bed.Add(3, 400, 400, row.enemy);
        unit->SetHp(1000, 1000);
        unit->TakeDamage(100, false, nullptr, true);
        EXPECT_EQ(row.score, Player()->GetBattleDamage()) << "world " << row.world << (row.enemy ? " enemy" : " ally");
        // The world's factor touches only the score; the unit loses the plain 100.
        EXPECT_EQ(900, unit->GetHp());
    }
}

TEST_F(CharacterDamageTest, TheHeroIgnoresHitsWhileProtectedOrInItsGuardPose)
{
    UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, 400, false);
    const int full = hero->GetMaxHp();
    // TakeDamage returns the hit points left, so an ignored hit returns the old value.
    EXPECT_EQ(full, hero->TakeDamage(100, false, nullptr, true)) << "protected for 3 s from creation";
    m_bed.Clock().Frame(2.9);
    EXPECT_EQ(full, hero->TakeDamage(100, false, nullptr, true));
    // 2.9 + 0.2 = 3.1 s since creation, just past the protection.
    m_bed.Clock().Frame(0.2);
    EXPECT_EQ(full - 100, hero->TakeDamage(100, false, nullptr, true));
    // Animation 4 is the guard pose, which stops the whole hit even though the protection is over.
    hero->SetAnimation(4);
    EXPECT_EQ(full - 100, hero->TakeDamage(100, false, nullptr, true));
    // Leaving the pose first makes the new protection the only reason for the next hit to fail.
    hero->SetAnimation(0);
    hero->SetProtection(1.0);
    EXPECT_EQ(full - 100, hero->TakeDamage(100, false, nullptr, true));
    EXPECT_EQ(full - 100, hero->GetHp());
}

TEST_F(CharacterDamageTest, AHitShakesTheCameraByItsShareOfTheHerosHitPoints)
{
    GameCamera* camera = GameCamera::GetInstance();
    camera->SetWorld(4000, 2000, 1000, 1000);
    UnitCharacter* hero = Hero();
    ASSERT_EQ(1000, hero->GetMaxHp());
    struct Row {
        int damage;
        int amplitude;
    };
    // The steps lie at 5, 9 and 11 per cent of the 1000 maximum hit points, and the pairs stand on
    // either side of each: 49 and 50, 89 and 90, 109 and 110. Even a hit of 0 shakes by 2, and 5
    // is the most a larger hit reaches.
    const Row rows[] = {{0, 2}, {49, 2}, {50, 3}, {89, 3}, {90, 4}, {109, 4}, {110, 5}, {600, 5}};
    for (const Row& row : rows) {
        // Refilled so that each hit starts from full hit points; the largest, 600, leaves 400 and
        // stays clear of the slow motion below 30 per cent.
        hero->SetHp(1000, 1000);
        hero->TakeDamage(row.damage, false, nullptr, true);
        // The largest displacement of a shake of whole pixels, pointing right and down.
        ScriptedRand rand({5999999, 1, 5999999, 1});
        double x = 0, y = 0, cx = 0, cy = 0;
        // At rest the offset is -600, -760 in this world, so whatever is added to that is the
        // shake.
        camera->GetDrawOffset(&x, &y, &cx, &cy);
        EXPECT_DOUBLE_EQ(-600.0 + row.amplitude, x) << row.damage;
        EXPECT_DOUBLE_EQ(-760.0 + row.amplitude, y) << row.damage;
    }
    m_bed.Clock().Frame(0.5);
    // The same extreme rolls as before, so a shake still running would move x away from its rest
    // value.
    ScriptedRand rand({5999999, 1, 5999999, 1});
    double x = 0, y = 0, cx = 0, cy = 0;
    camera->GetDrawOffset(&x, &y, &cx, &cy);
    EXPECT_DOUBLE_EQ(-600.0, x) << "the shake lasts 0.4 s";
}

TEST_F(CharacterDamageTest, TheFirstHitBelowThirtyPercentSlowsTimeDownToAFraction)
{
    // The option and the game speed multiply to S = 2, which differs from both 1 and 0.3, so the
    // three clock speeds cannot be confused.
    Player()->GetOptions()->optionValue = 1.0f;
    Player()->SetGameSpeed(2.0f);
    UnitCharacter* hero = Hero();
    struct Row {
        int hpBefore;
        int damage;
        // The game clock's speed just after the hit.
        double scale;
    };
    // Before the first slow motion the clock runs at 1; afterwards at S = 1 x 2.
    const Row rows[] = {{500, 100, 1.0}, {400, 150, 0.3}, {250, 150, 2.0}};
    for (const Row& row : rows) {
        hero->SetHp(1000, row.hpBefore);
        hero->TakeDamage(row.damage, false, nullptr, true);
        // A frame of 1 ms samples the speed while the effect is fresh: at 0.3 the game's delta is
        // 0.0003 s.
        m_bed.Clock().Frame(0.001);
        EXPECT_NEAR(row.scale * 0.001, TimeManager::GetInstance()->GetDeltaTime(), 1e-6) << row.hpBefore;
        // Four seconds of frames let the slow motion end before the next row.
        m_bed.Clock().Frames(40, 0.1);
    }
}

TEST_F(CharacterDamageTest, AKillGivesExperienceByLevelUntilNineHundredSecondsAndNoneInTheTutorial)
{
    struct Row {
        int world, stage;
        double playSeconds;
        int expUpgrade;
        int exp;
    };
    // Enemy 12 of level 1 is worth 100 per level, times (1 + level); row 5 adds 10 per mille per
    // upgrade level.
    const Row rows[] = {
        {0, 1, 10.0, 0, 200}, {0, 1, 10.0, 3, 206}, {0, 1, 899.0, 0, 200}, {0, 1, 900.0, 0, 1}, {0, 0, 10.0, 0, 0},
    };
    for (const Row& row : rows) {
        m_bed.LoadStage(row.world, row.stage);
        Player()->BeginBattle(row.world, row.stage);
        Player()->GetPlayerValues()->heroUpgrades[5] = row.expUpgrade;
        // The reset comes before the frame and the update after it, so the play time equals the
        // row's seconds when the enemy dies.
        StageMapData::GetInstance()->ResetPlayTime();
        m_bed.Clock().Frame(row.playSeconds);
        StageMapData::GetInstance()->UpdatePlayTime();
        UnitCharacter* enemy = m_bed.Add(12, 400, 400, true);
        enemy->TakeDamage(10000, false, nullptr, true);
        EXPECT_EQ(row.exp, Player()->GetBattle()->exp)
            << "world " << row.world << ", stage " << row.stage << " after " << row.playSeconds << " s";
    }
}

TEST_F(CharacterDamageTest, AKillIsCountedForOrdinaryEnemiesOnly)
{
    // Begun once, outside the loop, because the infinity score is expected to run on over the
    // rows.
    Player()->BeginBattle(0, 1);
    struct Row {
        int id;
        int killCount;
        int infinityScore;
    };
    // Score entries are 1, 2, ... for enemies 12, 13, ... up to 13 for enemy 24, the last
    // scored one, which has no kill counter; id 1000 carries the bits 0x40 and 0x80.
    const Row rows[] = {{12, 1, 1}, {14, 1, 4}, {1000, 0, 4}, {24, 0, 17}};
    for (const Row& row : rows) {
        UnitCharacter* enemy = m_bed.Add(row.id, 400, 400, true);
        enemy->TakeDamage(10000, false, nullptr, true);
        EXPECT_EQ(row.killCount, Player()->GetKillCount(row.id)) << row.id;
        EXPECT_EQ(row.infinityScore, Player()->GetInfinityScore()) << row.id;
    }
}

TEST_F(CharacterDamageTest, AKilledPetFormHeroTakesItsOwnFormBackWithFullHitPoints)
{
    // Chosen before the hero is created, so that it enters in pet form, with the pet's stats and
    // animation base 8.
    SelectPet(1, MinimumGameData::kFirstPet);
    UnitCharacter* hero = Hero();
    ASSERT_TRUE(hero->IsPetForm());
    EXPECT_EQ(8, hero->GetAnimationBase());
    EXPECT_EQ(30, hero->GetStats()->id);
    // The 50 points beyond the pet form's hit points are lost; they do not carry over to the
    // hero's own form.
    hero->TakeDamage(hero->GetHp() + 50, false, nullptr, true);
    // The hero's record: 1000 hit points and 10 per level above the first.
    const int full = 1000 + 10 * (Player()->GetLevel() - 1);
    EXPECT_FALSE(hero->IsPetForm());
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_EQ(full, hero->GetHp());
    EXPECT_EQ(full, hero->GetMaxHp());
    EXPECT_EQ(0, hero->GetAnimationBase());
    // The hero goes straight back to the ready state instead of entering a death state.
    EXPECT_EQ(StateReady::Instance(), hero->GetFSM()->GetCurrentState());
    ASSERT_FALSE(hero->GetEffects().empty());
    EXPECT_EQ(12, hero->GetEffects().back().animation);
}

TEST_F(CharacterDamageTest, WithoutDyingAllowedAKilledCharacterKeepsItsState)
{
    for (bool dyingAllowed : {false, true}) {
        UnitCharacter* enemy = m_bed.Add(12, 400, 400, true);
        // SetHp takes the maximum first, then the current value: 10 of 100 left, so the hit of 100
        // is far too much and the result stops at 0.
        enemy->SetHp(100, 10);
        EXPECT_EQ(0, enemy->TakeDamage(100, false, nullptr, dyingAllowed));
        if (dyingAllowed) {
            // The death state plays out before the alive flag clears.
            EXPECT_EQ(StateEnermyDeath::Instance(), enemy->GetFSM()->GetCurrentState());
            EXPECT_EQ(0, enemy->GetHp());
            EXPECT_EQ(4, enemy->GetDeathPhase());
        } else {
            // The hit points are used up, yet the unit stays alive in its creation state, because
            // the last argument of TakeDamage forbids dying.
            EXPECT_EQ(StateCreate::Instance(), enemy->GetFSM()->GetCurrentState());
            EXPECT_TRUE(enemy->IsAlive());
        }
    }
}

TEST_F(CharacterDamageTest, BlockersCutHitsBySpecialFactorInTheirPose)
{
    m_bed.ListSounds({kSoundBlock});
    struct Row {
        int id;
        bool enemy;
        int animation;
        bool inWater;
        int hpAfter;
        int effect;
        bool sound;
    };
    // Records 2, 5 and 17 have a special factor of 0.5.
    const Row rows[] = {
        {5, false, 4, false, 50, 15, true}, {17, true, 4, false, 50, 16, true}, {5, false, 1, false, 0, -1, false},
        {2, false, 0, true, 50, -1, false}, {2, false, 0, false, 0, -1, false}, {3, false, 4, false, 0, -1, false},
    };
    for (const Row& row : rows) {
        UnitCharacter* unit = m_bed.Add(row.id, 400, 400, row.enemy);
        unit->SetHp(100, 100);
        unit->SetAnimation(row.animation);
        unit->SetInWater(row.inWater);
        // The count includes blocks heard in earlier rows, so only its growth by one hit is
        // compared.
        const int heardBefore = testsupport::CharacterTestBed::Heard(kSoundBlock);
        // Dying is not allowed here, so the rows that reach 0 do not start a death that could add
        // to the effects.
        unit->TakeDamage(100, false, nullptr, false);
        const std::string name = "id " + std::to_string(row.id) + ", animation " + std::to_string(row.animation);
        EXPECT_EQ(row.hpAfter, unit->GetHp()) << name;
        EXPECT_EQ(row.sound ? heardBefore + 1 : heardBefore, testsupport::CharacterTestBed::Heard(kSoundBlock)) << name;
        if (row.effect >= 0) {
            ASSERT_EQ(1u, unit->GetEffects().size()) << name;
            EXPECT_EQ(kSheetAttackEffect, unit->GetEffects()[0].spriteId);
            EXPECT_EQ(row.effect, unit->GetEffects()[0].animation) << name;
        } else {
            EXPECT_TRUE(unit->GetEffects().empty()) << name;
        }
    }
}

TEST_F(CharacterDamageTest, AStrikeLandsTheRolledDamageAndLeavesTheAttackersHitEffect)
{
    UnitCharacter* attacker = m_bed.Add(1, 300, 400, false);
    UnitCharacter* target = m_bed.Add(13, 340, 400, true);
    attacker->GetStats()->nearAttackMin = 30;
    attacker->GetStats()->nearAttackMax = 30;
    target->SetHp(100, 100);
    // Equal bounds need no range roll: 999 misses the critical and 1 picks the second of the two
    // hit effects, number 3.
    ScriptedRand rand({999, 1});
    attacker->StrikeTarget(target, kNear);
    EXPECT_EQ(70, target->GetHp());
    ASSERT_EQ(1u, target->GetEffects().size());
    EXPECT_EQ(3, target->GetEffects()[0].animation) << "id 1 leaves 2 or 3";
    // A strike without a target must simply do nothing; reaching the end of the test is the check.
    attacker->StrikeTarget(nullptr, kNear);
}

// The hero's own strike carries its bonus against objects; another unit's strike does not.
TEST_F(CharacterDamageTest, TheHerosStrikeOnAnObjectCarriesItsBonus)
{
    // The bonus sits in the hero's table record and is set before any striker is created.
    GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kHeroId)->objectDamageBonus = 2.0f;
    UnitBox2dObject object(&m_bed.Scene(), nullptr);
    ASSERT_TRUE(object.CreateBody(false, UNIT_KIND_SPILLING_OBJECT, 500, 300, 40, 40, 1.0f, 0.5f, 0.0f));
    struct Row {
        int striker;
        int hpAfter;
    };
    // Both strikers deal 30. The hero's is doubled, 200 - 60 = 140, and the other unit's is not,
    // 200 - 30 = 170.
    for (const Row& row : {Row{MinimumGameData::kHeroId, 140}, Row{1, 170}}) {
        UnitCharacter* striker = m_bed.Add(row.striker, 460, 300, false);
        striker->GetStats()->nearAttackMin = 30;
        striker->GetStats()->nearAttackMax = 30;
        // Without a critical chance the strike stays at exactly 30.
        striker->GetStats()->criticalChance = 0;
        // One object serves both strikers, so its hit points are restored before each strike.
        object.SetHp(200, 200);
        ScriptedRand rand({999, 999});
        striker->StrikeTarget(&object, kNear);
        EXPECT_EQ(row.hpAfter, object.GetHp()) << "striker " << row.striker;
    }
}

TEST_F(CharacterDamageTest, AHitsKindChoosesTheTargetsDefenceAndTheHerosBonusAgainstObjects)
{
    // No hero is added in this test, so the bonus comes from the table record alone.
    GameDataTable::GetInstance()->FindCharacter(MinimumGameData::kHeroId)->objectDamageBonus = 2.0f;
    UnitCharacter* enemy = m_bed.Add(13, 300, 400, true);
    UnitCharacter* army = m_bed.Add(3, 400, 400, false);
    army->GetStats()->defence = 700;
    UnitBox2dObject object(&m_bed.Scene(), nullptr);
    ASSERT_TRUE(object.CreateBody(false, UNIT_KIND_SPILLING_OBJECT, 500, 300, 40, 40, 1.0f, 0.5f, 0.0f));
    struct Row {
        const char* name;
        HitKind kind;
        UnitBox2dObject* target;
        float damage;
        int dealt;
    };
    // Fractions are dropped at different points. A hero shot loses its fraction before the bonus,
    // 30.5 to 30 to 60, while a hero blow loses it afterwards, 30.5 x 2 = 61. Defence 700 halves
    // shots at the army unit but not direct hits, and the enemy's share is never reduced. A skill
    // on the base doubles even against a character, where a hero blow stays at 30.
    const Row rows[] = {
        {"direct, whole", HitKind::kDirect, army, 100.9f, 100},
        {"direct, no bonus", HitKind::kDirect, &object, 30.0f, 30},
        {"shot, army defence", HitKind::kShot, army, 100.0f, 50},
        {"shot, enemies keep it all", HitKind::kShot, enemy, 100.7f, 100},
        {"shot, no bonus", HitKind::kShot, &object, 30.0f, 30},
        {"hero shot, defence", HitKind::kHeroShot, army, 100.0f, 50},
        {"hero shot, bonus", HitKind::kHeroShot, &object, 30.5f, 60},
        {"hero blow, bonus", HitKind::kHeroBlow, &object, 30.5f, 61},
        {"hero blow, not on characters", HitKind::kHeroBlow, enemy, 30.0f, 30},
        {"skill on the base, any kind", HitKind::kSkillOnBase, enemy, 30.0f, 60},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.dealt, row.target->DamageOf(Hit{row.damage, false, nullptr, row.kind})) << row.name;

    // The same rule through the whole path: a shot of 100 is halved by the defence and leaves 50
    // of 100.
    army->SetHp(100, 100);
    EXPECT_EQ(50, army->TakeHit(Hit{100.0f, false, enemy, HitKind::kShot}, true));
}

} // namespace
