/*
 * Tests close and ranged attack states, including those of the hero's pet form, by running a state
 * by hand. Engage tilts the body, lists the target and enters the state; Step moves the clock and
 * executes the current state once, with no physics in between, so that positions and slopes stay
 * as set. Two long steps lead from the entry to the attack itself: the first reaches the wind-up,
 * the second the strike or the release. The tests then read the animation number, the bullets in
 * layer 0 or the target's hit points.
 */
#include "engine/platform/system/VtRand.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/attacks/StateAttackLong.h"
#include "game/units/states/attacks/StateAttackMissile.h"
#include "game/units/states/attacks/StateAttackNear.h"
#include "game/units/states/attacks/StatePetAttack.h"
#include "game/units/states/reactions/StatePetNuckDown.h"
#include "tests/game/units/UnitTestValues.h"
#include "tests/support/app/testbeds/CharacterTestBed.h"
#include "tests/support/tables/MinimumGameData.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace {

// Past every default animation length (500 ms) and the attack interval (1 s).
constexpr double kLongEnough = 1.1;
// 10 degrees in radians: 10 * pi / 180 = 0.1745.
constexpr float kTenDegrees = 0.174532925f;

class StatesAttackTest : public testing::Test {
  protected:
    // `unit` starts `state` with `target` in its sensor, its body at `angle`.
    static void Engage(UnitCharacter* unit, State<UnitCharacter>* state, UnitBasic* target, float angle = 0.0f)
    {
        b2Body* body = unit->GetPhysicsBody();
        body->SetTransform(body->GetPosition(), angle);
        unit->AddTouchingUnit(target);
        unit->GetFSM()->ChangeState(state);
    }

    // Time passes without a physics step; then the state runs once.
    void Step(UnitCharacter* unit, double seconds = 0.0)
    {
        // With 0 seconds the clock stands still and the state just runs again at the same time.
        if (seconds > 0.0)
            m_bed.Clock().Frame(seconds);
        unit->GetFSM()->GetCurrentState()->Execute(unit);
    }

    // The player's pet of the first pet record, selected; its record, which the hero's pet
    // form reads.
    static CharacterProperty* SelectFirstPet()
    {
        PetRecord record;
        record.petType = 1;
        record.petLevel = 1;
        record.dataTableId = testsupport::MinimumGameData::kFirstPet;
        UserDataManager::GetInstance()->SetPet(record);
        // A failed selection gives null, which the tests check with ASSERT_NE before they write to
        // the record.
        if (!UserDataManager::GetInstance()->SelectPet(1))
            return nullptr;
        return GameDataTable::GetInstance()->FindCharacter(testsupport::MinimumGameData::kFirstPet);
    }

    int Shots()
    {
        int shots = 0;
        for (int i = 0; i < m_bed.Scene().GetObjectCount(0); ++i)
            shots += dynamic_cast<UnitBullet*>(m_bed.Scene().GetObject(0, i)) ? 1 : 0;
        return shots;
    }

    testsupport::CharacterTestBed m_bed;
};

TEST_F(StatesAttackTest, ATargetDyingInTheWindUpSendsTheFighterWalkingButAStrikeIsFinishedFirst)
{
    UnitCharacter* fighter = m_bed.Add(1, 300, kGroundY, false);
    UnitCharacter* target = m_bed.Add(12, 330, kGroundY, true);
    Engage(fighter, StateAttackNear::Instance(), target);
    Step(fighter, kLongEnough);
    ASSERT_EQ(2, fighter->GetAnimation());
    // Animation 2 is the wind-up: no blow has landed yet, so losing the target breaks the attack
    // off at the next run.
    target->SetAlive(false);
    Step(fighter);
    EXPECT_EQ(StateMoveWalk::Instance(), fighter->GetFSM()->GetCurrentState());

    UnitCharacter* second = m_bed.Add(13, 330, kGroundY, true);
    Engage(fighter, StateAttackNear::Instance(), second);
    Step(fighter, kLongEnough);
    Step(fighter, kLongEnough);
    ASSERT_EQ(3, fighter->GetAnimation());
    // No time passes here: animation 3 has begun, and the blow lands on the next run of the state.
    Step(fighter);
    EXPECT_TRUE(fighter->IsStrikeDone());
    EXPECT_LT(second->GetHp(), second->GetMaxHp());
    // The blow is done, so the death no longer breaks the attack off: animation 3 plays to its end
    // and the fighter then goes back to animation 0.
    second->SetAlive(false);
    Step(fighter);
    EXPECT_EQ(StateAttackNear::Instance(), fighter->GetFSM()->GetCurrentState());
    EXPECT_EQ(3, fighter->GetAnimation());
    Step(fighter, kLongEnough);
    EXPECT_EQ(0, fighter->GetAnimation());
}

TEST_F(StatesAttackTest, TheSecondStrikeComesInWaterForTwoAndOnASteepUphillForThree)
{
    struct Case {
        int id;
        bool inWater;
        float degrees;
        int strike;
    };
    // Animation 3 is the first strike and 4 the second. Unit 3 changes to the second somewhere
    // between -11 and -12.5 degrees. Unit 1 keeps to the first although it stands both in water
    // and on a steep slope.
    const Case cases[] = {
        {2, true, 0.0f, 4}, {2, false, 0.0f, 3}, {3, false, -12.5f, 4}, {3, false, -11.0f, 3}, {1, true, -20.0f, 3}};
    for (const Case& c : cases) {
        UnitCharacter* fighter = m_bed.Add(c.id, 300, kGroundY, false);
        UnitCharacter* target = m_bed.Add(12, 330, kGroundY, true);
        fighter->SetInWater(c.inWater ? 1 : 0);
        // The divisor is 180 / pi, so -12.5 degrees become about -0.218 radians.
        Engage(fighter, StateAttackNear::Instance(), target, c.degrees / 57.295779578f);
        Step(fighter, kLongEnough);
        Step(fighter, kLongEnough);
        EXPECT_EQ(c.strike, fighter->GetAnimation()) << c.id << " at " << c.degrees;
    }
}

TEST_F(StatesAttackTest, ShotsPerReleaseFollowTheShooterAndTheSlope)
{
    struct Case {
        int id;
        State<UnitCharacter>* state;
        float angle;
        int shots;
    };
    // Unit 4 needs enough slope for its second bullet: 0.1745 rad gives two, 0.1 rad (about 5.7
    // degrees) one. Unit 6 releases five on the level and one at -10 degrees.
    const Case cases[] = {{4, StateAttackLong::Instance(), kTenDegrees, 2},
                          {4, StateAttackLong::Instance(), 0.1f, 1},
                          {6, StateAttackMissile::Instance(), 0.0f, 5},
                          {6, StateAttackMissile::Instance(), -kTenDegrees, 1}};
    for (const Case& c : cases) {
        // Bullets of earlier cases may still be in the layer, so only the growth is compared.
        const int before = Shots();
        UnitCharacter* shooter = m_bed.Add(c.id, 300, kGroundY, false);
        UnitCharacter* target = m_bed.Add(12, 340, kGroundY, true);
        Engage(shooter, c.state, target, c.angle);
        Step(shooter, kLongEnough);
        Step(shooter, kLongEnough);
        EXPECT_EQ(3, shooter->GetAnimation()) << c.id;
        EXPECT_EQ(c.shots, Shots() - before) << c.id << " at " << c.angle;
    }
}

TEST_F(StatesAttackTest, TheHerosPetFormFiresThreeShotsWhereItsTripleShotHoldsAndOneElsewhere)
{
    using testsupport::MinimumGameData;
    constexpr int kTripleShot = 256;
    constexpr int kLevelGround = 1;
    CharacterProperty* pet = SelectFirstPet();
    ASSERT_NE(nullptr, pet);
    struct Case {
        int abilities;
        float angle;
        int shots;
    };
    // The pet's level-ground flag holds at 0 but not on a 10-degree climb; without the
    // ability the pet form shoots once.
    const Case cases[] = {
        {kTripleShot | kLevelGround, 0.0f, 3}, {kTripleShot | kLevelGround, kTenDegrees, 1}, {kLevelGround, 0.0f, 1}};
    for (const Case& c : cases) {
        // The abilities are combined bits, 256 | 1 = 257, and go into the shared record before the
        // hero of this case is added.
        pet->petAbilities = static_cast<int16_t>(c.abilities);
        const int before = Shots();
        UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, kGroundY, false);
        ASSERT_TRUE(hero->IsPetForm());
        UnitCharacter* target = m_bed.Add(12, 340, kGroundY, true);
        Engage(hero, StateAttackLong::Instance(), target, c.angle);
        Step(hero, kLongEnough);
        Step(hero, kLongEnough);
        EXPECT_EQ(c.shots, Shots() - before) << "abilities " << c.abilities << " at " << c.angle;
        // Takes this case's hero out of the fight before the next one is added at the same place.
        hero->SetAlive(false);
    }
}

// The pet form's close hit with the knock ability knocks a survivor down; a target the hit
// kills is left to its death.
TEST_F(StatesAttackTest, ThePetFormsCloseHitKnocksDownOnlyASurvivor)
{
    using testsupport::MinimumGameData;
    constexpr int kKnock = 128;
    constexpr int kLevelGround = 1;
    CharacterProperty* pet = SelectFirstPet();
    ASSERT_NE(nullptr, pet);
    pet->petAbilities = static_cast<int16_t>(kKnock | kLevelGround);
    // Equal bounds and a constant random source leave nothing to chance: the attack value is 1000,
    // which 100000 hit points outlast and 1 does not.
    pet->nearAttackMin = 1000;
    pet->nearAttackMax = 1000;
    VtRand_SetSource([] { return 999; });
    struct Case {
        int hp;
        bool knockedDown;
    };
    for (const Case& c : {Case{100000, true}, Case{1, false}}) {
        UnitCharacter* hero = m_bed.Add(MinimumGameData::kHeroId, 300, kGroundY, false);
        ASSERT_TRUE(hero->IsPetForm());
        UnitCharacter* target = m_bed.Add(12, 330, kGroundY, true);
        target->SetHp(c.hp, c.hp);
        Engage(hero, StatePetAttack::Instance(), target);
        Step(hero, kLongEnough);
        Step(hero, kLongEnough);
        // Makes sure that the hit landed. Without it, the case that expects no knock-down would
        // also pass when nothing was hit.
        ASSERT_LT(target->GetHp(), c.hp) << "hit points " << c.hp;
        EXPECT_EQ(c.knockedDown, target->GetFSM()->GetCurrentState() == StatePetNuckDown::Instance())
            << "hit points " << c.hp;
        hero->SetAlive(false);
    }
}

} // namespace
