#include "game/units/states/attacks/StateAttackFlyThrow.h"

#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"
#include "game/units/states/StateMoveFly.h"

#include <cmath>

namespace {

enum Pose { kCooling = 0, kWindUp = 2, kRelease = 3 };

void Throw(UnitCharacter* unit, UnitBasic* target)
{
    const VtPoint from = unit->GetPosition();
    const VtPoint to = target->GetPosition();
    const auto dx = static_cast<float>(std::fabs(to.x - from.x) / StateCommon::kPixelsPerMetre);
    const auto dy = static_cast<float>((to.y - from.y) / StateCommon::kPixelsPerMetre);
    StateCommon::FireBullet(unit, UnitBullet::kShotSprite, dx, dy, target, 0, 1.0f);
}

} // namespace

StateAttackFlyThrow* StateAttackFlyThrow::Instance()
{
    static StateAttackFlyThrow instance;
    return &instance;
}

void StateAttackFlyThrow::Enter(UnitCharacter* unit)
{
    StateCommon::NextAnimation(unit, kCooling);
}

void StateAttackFlyThrow::Execute(UnitCharacter* unit)
{
    StateCommon::FollowMoveTween(unit);
    UnitBasic* target = unit->FindTarget();
    switch (unit->GetAnimation()) {
    case kCooling:
        StateCommon::CoolThenAim(unit, target);
        break;
    case kWindUp:
        if (!target) {
            unit->GetFSM()->ChangeState(StateMoveFly::Instance());
        } else if (StateCommon::StartTimedOver(unit, kWindUp)) {
            StateCommon::NextAnimation(unit, kRelease);
            Throw(unit, target);
            unit->SetLastAttackTime(StateCommon::Now());
        }
        break;
    case kRelease:
        if (StateCommon::StartTimedOver(unit, kRelease))
            StateCommon::NextAnimation(unit, kCooling);
        break;
    default:
        break;
    }
}

void StateAttackFlyThrow::Exit(UnitCharacter* /*unit*/) {}
