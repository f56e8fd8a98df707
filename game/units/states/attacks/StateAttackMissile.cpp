/*
 * Cycles a walker through cooling, wind-up and release, and launches its missiles at the change
 * from wind-up to release. Execute holds the unit, finds the target and acts on the current
 * animation row. Launch chooses between the volley and the single missile by the body's angle.
 */
#include "game/units/states/attacks/StateAttackMissile.h"

#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveWalk.h"

#include <box2d/box2d.h>

namespace {

constexpr int kVolley = 5;

// Milliseconds since the pose began, scaled by the game speed: half a second at speed 2 counts as
// 1000, so poses shorten as the game runs faster.
double Elapsed(const UnitCharacter* unit)
{
    return (TimeManager::Now() - unit->GetAnimationStart()) * 1000.0 * StateCommon::GameSpeed();
}

} // namespace

StateAttackMissile* StateAttackMissile::Instance()
{
    static StateAttackMissile instance;
    return &instance;
}

void StateAttackMissile::Enter(UnitCharacter* unit)
{
    StateCommon::BeginAttack(unit, kCooling);
}

void StateAttackMissile::Execute(UnitCharacter* unit)
{
    StateCommon::Hold(unit);
    UnitBasic* target = unit->FindTarget();
    switch (unit->GetAnimation()) {
    case kCooling:
        StateCommon::CoolThenAim(unit, target, StateMoveWalk::Instance());
        break;
    case kWindUp:
        // Without a target the wind-up is broken off and the unit walks on. Once released, the
        // pose plays out whether or not a target remains.
        if (!target)
            unit->GetFSM()->ChangeState(StateMoveWalk::Instance());
        else if (Elapsed(unit) > StateCommon::AnimationLength(unit, kWindUp))
            Launch(unit, target);
        break;
    case kRelease:
        if (Elapsed(unit) >= StateCommon::AnimationLength(unit, kRelease)) {
            StateCommon::NextAnimation(unit, kCooling);
            unit->SetLastAttackTime(TimeManager::Now());
        }
        break;
    default:
        break;
    }
}

void StateAttackMissile::Exit(UnitCharacter* /*unit*/) {}

// A tilt in either direction counts as a slope, and there the missile gets the default aim instead
// of one at the target. A unit without a body is treated as level and fires missiles 1 to 5.
void StateAttackMissile::Launch(UnitCharacter* unit, UnitBasic* target)
{
    StateCommon::NextAnimation(unit, kRelease);
    const b2Body* body = unit->GetPhysicsBody();
    const float angle = body ? body->GetAngle() : 0.0f;
    if (angle <= -StateCommon::kSteepSlope || angle >= StateCommon::kSteepSlope) {
        StateCommon::FireVolley(unit, kSheetArmy, StateCommon::Aim{}, target, 0, 0, 1.0f);
        return;
    }
    StateCommon::FireVolley(unit, kSheetArmy, StateCommon::AimAt(unit, target), target, 1, kVolley, 1.0f);
}
