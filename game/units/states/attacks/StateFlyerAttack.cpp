/*
 * Advances one pose a frame, with the unit's animation number as the progress marker, so the state
 * object holds nothing per unit. Derived attacks supply Strike, called once per wind-up with a
 * target present, and Recover, which has to lead the unit out of the later poses.
 */
#include "game/units/states/attacks/StateFlyerAttack.h"

#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"

void StateFlyerAttack::Enter(UnitCharacter* unit)
{
    StateCommon::NextAnimation(unit, kCooling);
}

void StateFlyerAttack::Execute(UnitCharacter* unit)
{
    StateCommon::FollowMoveTween(unit);
    UnitBasic* target = unit->FindTarget();
    switch (unit->GetAnimation()) {
    case kCooling:
        StateCommon::CoolThenAim(unit, target, StateMoveFly::Instance());
        break;
    case kWindUp:
        if (!target) {
            unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        } else if (StateCommon::StartTimedOver(unit, kWindUp)) {
            StateCommon::NextAnimation(unit, kStrike);
            Strike(unit, target);
            // Stamped at the strike, so time spent in the recovery poses counts toward the next
            // attack.
            unit->SetLastAttackTime(TimeManager::Now());
        }
        break;
    default:
        Recover(unit);
        break;
    }
}

void StateFlyerAttack::Exit(UnitCharacter* /*unit*/) {}
