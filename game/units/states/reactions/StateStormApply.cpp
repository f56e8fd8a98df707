/*
 * Plays a unit's reaction to being thrown by the storm, as a state whose single instance is shared
 * by the units in it. Enter throws and spins the unit, Execute waits for the landing, applies the
 * damage once and then hands over to StateCommon's recovery, and Exit undoes the spin and the
 * bullet flag. What differs between units is kept on the unit: the pose says which step comes
 * next, and its animation start is what both delays are measured from.
 */
#include "game/units/states/reactions/StateStormApply.h"

#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/SkillProperty.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

#include <box2d/box2d.h>

namespace {

constexpr int kStormSkill = 2;
constexpr double kAirborneSeconds = 0.5;
constexpr double kDyingDelay = 0.15;

// One turn from 0 to 360. The tween runs out by itself, so Execute calls this again whenever it
// finds it inactive.
void StartSpin(UnitCharacter* unit)
{
    unit->GetRotationTween().Start(0.0f, 0.0f, 360.0f, 0.0f, 0.3f, 0);
}

// Skill 2's power at the player's level: the first level adds nothing.
int32_t StormDamage()
{
    const SkillProperty* record = GameDataTable::GetInstance()->GetSkill(kStormSkill);
    if (!record)
        return 0;
    // A skill the player has no slot for counts as level 1. With a base power of 40 and 5 per
    // level, level 1 gives 40 and level 3 gives 40 + 5 * 2 = 50.
    const SkillSlot* owned = UserDataManager::GetInstance()->GetSkill(kStormSkill);
    const int level = owned ? owned->level : 1;
    return static_cast<int32_t>(static_cast<float>(record->basePower + record->powerPerLevel * (level - 1)));
}

} // namespace

StateStormApply* StateStormApply::Instance()
{
    static StateStormApply instance;
    return &instance;
}

void StateStormApply::Enter(UnitCharacter* unit)
{
    unit->SetAnimation(kInTheAir);
    // The old motion is cleared before the push, so that the throw does not add to it.
    StateCommon::SetVelocity(unit, 0.0f, 0.0f);
    StartSpin(unit);
    StateCommon::PushByMass(unit, 6.2f, -20.0f);
    unit->SetAnimationStart(0.0);
    // Box2D then checks the fast body continuously against other moving bodies too, so it does not
    // tunnel through them. Exit clears the flag.
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetBullet(true);
    if (StateCommon::IsFlyer(unit))
        StateCommon::FlyerLands(unit);
}

void StateStormApply::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    StateCommon::KeepUpright(unit);
    Tween& rotation = unit->GetRotationTween();
    rotation.Update();
    if (!rotation.IsActive())
        StartSpin(unit);
    const double sinceThrow = TimeManager::Now() - unit->GetAnimationStart();
    switch (unit->GetAnimation()) {
    case kInTheAir:
        // The time check keeps a unit still touching the ground just after the throw from counting
        // as landed.
        if (sinceThrow >= kAirborneSeconds && StateCommon::IsTouchingGround(unit)) {
            const int32_t damage = StormDamage();
            unit->TakeDamage(damage, false, nullptr, false);
            UserDataManager::GetInstance()->AddSkillDamage(damage);
            // Leaving the kInTheAir pose is what keeps the damage from being applied again on the
            // next Execute.
            StateCommon::NextAnimation(unit, kLanded);
        }
        break;
    case kLanded:
        // A survivor recovers at the first Execute in this pose; one without hit points stays
        // until kDyingDelay has passed.
        if (unit->GetHp() >= 1 || sinceThrow >= kDyingDelay)
            StateCommon::RecoverOnLanding(unit);
        break;
    default:
        break;
    }
}

void StateStormApply::Exit(UnitCharacter* unit)
{
    Tween& rotation = unit->GetRotationTween();
    rotation.Stop();
    // Stopping the tween alone could leave the unit at a partial angle, so the rotation is put
    // back to zero.
    rotation.SetCurrent(0.0, 0.0);
    if (b2Body* body = unit->GetPhysicsBody())
        body->SetBullet(false);
}
