/*
 * Drives a shooter through cooling, wind-up and release, choosing the step by the unit's current
 * animation row. Execute looks for the target anew on each update, and Fire decides between a
 * projectile volley and an instant hit. Ids 7 and 19 can branch into a flyer pose that repeats
 * through StrikeFlyer until the target is no flyer. The state object holds no data, so timing and
 * pose live in the unit.
 */
#include "game/units/states/attacks/StateAttackLong.h"

#include "engine/platform/system/VtRand.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/SelectedPetRecord.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/UnitKind.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"
#include "game/units/states/StateReady.h"

#include <box2d/box2d.h>

namespace {

constexpr int kTripleShot = 256;
constexpr int kPetFormRows = 7;
constexpr int kObjects = 0x00c0;
constexpr float kObjectAimLift = 0.1f;
constexpr int kLongAttack = 1;

bool StrikesAtOnce(int id)
{
    return id == 7 || id == 19;
}

// The age is in seconds and the length in milliseconds: an age of 0.5 ends a pose of 500.
bool AnimationOver(const UnitCharacter* unit, int number)
{
    return unit->GetAge() * 1000.0 >= StateCommon::AnimationLength(unit, number);
}

// The hero stands ready between fights, while the others walk on.
State<UnitCharacter>* HomeOf(const UnitCharacter* unit)
{
    if (unit->GetId() == UnitCharacter::kHeroId)
        return StateReady::Instance();
    return StateMoveWalk::Instance();
}

// Without a record of the selected pet the power stays neutral at 1.
float PetPower()
{
    const CharacterProperty* record = SelectedPetRecord();
    return record ? record->petPower : 1.0f;
}

} // namespace

StateAttackLong* StateAttackLong::Instance()
{
    static StateAttackLong instance;
    return &instance;
}

void StateAttackLong::Enter(UnitCharacter* unit)
{
    StateCommon::BeginAttack(unit, kCooling);
}

void StateAttackLong::Execute(UnitCharacter* unit)
{
    StateCommon::Pin(unit);
    UnitBasic* target = unit->FindTarget();
    switch (unit->GetAnimation()) {
    case kCooling:
        StateCommon::CoolThenAim(unit, target, HomeOf(unit));
        break;
    case kWindUp:
        // Losing the target during the wind-up cancels the shot, and the attack time is left
        // unchanged.
        if (!target) {
            unit->GetFSM()->ChangeState(HomeOf(unit));
        } else if (AnimationOver(unit, kWindUp)) {
            // The release pose must be set before firing, because Fire replaces it with the flyer
            // pose when ids 7 and 19 hit a flyer. The other way round, that pose would be lost.
            StateCommon::NextAnimation(unit, kRelease);
            Fire(unit, target);
            // The cool-down counts from the shot, so the release pose runs within it.
            unit->SetLastAttackTime(TimeManager::Now());
        }
        break;
    case kRelease:
        if (AnimationOver(unit, kRelease))
            Release(unit);
        break;
    case kFlyerStrike:
        if (StrikesAtOnce(unit->GetId()) && AnimationOver(unit, kFlyerStrike))
            StrikeFlyer(unit);
        break;
    default:
        break;
    }
}

void StateAttackLong::Exit(UnitCharacter* /*unit*/) {}

// The hero with an animation base above 7 and no target goes straight to ready. In other cases the
// cooling pose follows, and its step decides whether to aim again or go home.
void StateAttackLong::Release(UnitCharacter* unit)
{
    if (unit->GetId() == UnitCharacter::kHeroId && unit->GetAnimationBase() > kPetFormRows && !unit->FindTarget()) {
        unit->GetFSM()->ChangeState(StateReady::Instance());
        unit->SetAnimationStart(0.0);
        return;
    }
    StateCommon::NextAnimation(unit, kCooling);
}

// Hits again each time the flyer pose runs out, without asking for the cool-down. A missing target
// or one on the ground ends the series and leads back to cooling.
void StateAttackLong::StrikeFlyer(UnitCharacter* unit)
{
    UnitBasic* target = unit->FindTarget();
    if (target && (target->GetKind() & UNIT_KIND_FLYERS)) {
        unit->SetAnimation(kFlyerStrike);
        HitAtOnce(unit, target, kLongAttack);
        unit->SetLastAttackTime(TimeManager::Now());
        return;
    }
    unit->SetAnimation(kCooling);
}

// The damage is rolled and applied at once, with no projectile in between. A target that is not a
// UnitBox2dObject gets no hit, effect or sound. One of two effect rows is picked at random.
void StateAttackLong::HitAtOnce(UnitCharacter* unit, UnitBasic* target, int attackKind)
{
    auto* hit = dynamic_cast<UnitBox2dObject*>(target);
    if (!hit)
        return;
    hit->TakeHit(unit->RollHit(target, attackKind), true);
    hit->AddEffect(kSheetAttackEffect, VtRand_Next() % 2 != 0 ? 2 : 3, target->GetDirection());
    SoundManager::GetInstance()->PlaySound(unit->GetId() == 7 ? kSoundUnit7Shot : kSoundUnit19Shot);
}

void StateAttackLong::Fire(UnitCharacter* unit, UnitBasic* target)
{
    StateCommon::Aim aim = StateCommon::AimAt(unit, target);
    // For these kinds the vertical aim is cut to a tenth, so a dy of 2 becomes 0.2 and the shot
    // flies flatter.
    if (target->GetKind() & kObjects)
        aim.dy *= kObjectAimLift;
    const int id = unit->GetId();
    if (StrikesAtOnce(id)) {
        // The attack kind follows the target: 1 for flyers, together with the second pose, and 0
        // for the rest.
        const bool flyer = (target->GetKind() & UNIT_KIND_FLYERS) != 0;
        if (flyer)
            unit->SetAnimation(kFlyerStrike);
        HitAtOnce(unit, target, flyer ? kLongAttack : 0);
        return;
    }
    if (id == UnitCharacter::kHeroId) {
        // With the ability, shots 1 to 3 are fired at the pet's power; otherwise one shot goes out
        // at power 1.
        if (unit->HasPetAbility(kTripleShot))
            StateCommon::FireVolley(unit, kSheetCostume, aim, target, 1, 3, PetPower());
        else
            StateCommon::FireVolley(unit, kSheetCostume, aim, target, 0, 0, 1.0f);
        return;
    }
    const b2Body* body = unit->GetPhysicsBody();
    // Id 4 fires shots 1 and 2 when its body is turned to the steep angle or beyond, in the
    // positive direction only. Without a body it fires the single shot below.
    if (id == 4 && body && body->GetAngle() >= StateCommon::kSteepSlope) {
        StateCommon::FireVolley(unit, kSheetArmy, aim, target, 1, 2, 1.0f);
        return;
    }
    StateCommon::FireVolley(unit, kSheetArmy, aim, target, 0, 0, 1.0f);
}
