/*
 * Knocks a unit back and up, keeps it upright while it is down and lets it recover once it touches
 * ground again.
 */
#include "game/units/states/StateNuckDown.h"

#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

namespace {

constexpr double kLeastDown = 0.75;

} // namespace

StateNuckDown* StateNuckDown::Instance()
{
    static StateNuckDown instance;
    return &instance;
}

void StateNuckDown::Enter(UnitCharacter* unit)
{
    StateCommon::PushByMass(unit, 2.5f, -13.0f);
    StateCommon::NextAnimation(unit, 0);
    if (StateCommon::IsFlyer(unit))
        StateCommon::FlyerLands(unit);
}

void StateNuckDown::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    StateCommon::KeepUpright(unit);
    // The body may still touch the ground just after the push, so contact counts only once more
    // than 0.75 s have passed.
    if (StateCommon::Now() - unit->GetAnimationStart() <= kLeastDown || !StateCommon::IsTouchingGround(unit))
        return;
    StateCommon::RecoverOnLanding(unit);
}

void StateNuckDown::Exit(UnitCharacter* /*unit*/) {}
