/*
 * Runs the same course as StateNuckDown.cpp, but with a flatter throw, as strong sideways as
 * upwards, and a shorter least time down.
 */
#include "game/units/states/StatePetNuckDown.h"

#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

namespace {

constexpr double kLeastDown = 0.55;

} // namespace

StatePetNuckDown* StatePetNuckDown::Instance()
{
    static StatePetNuckDown instance;
    return &instance;
}

void StatePetNuckDown::Enter(UnitCharacter* unit)
{
    StateCommon::PushByMass(unit, 5.5f, -5.5f);
    StateCommon::NextAnimation(unit, 0);
    if (StateCommon::IsFlyer(unit))
        StateCommon::FlyerLands(unit);
}

void StatePetNuckDown::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    StateCommon::KeepUpright(unit);
    // Ground contact left over from the moment of the push must not count, hence the wait of more
    // than 0.55 s.
    if (StateCommon::Now() - unit->GetAnimationStart() <= kLeastDown || !StateCommon::IsTouchingGround(unit))
        return;
    StateCommon::RecoverOnLanding(unit);
}

void StatePetNuckDown::Exit(UnitCharacter* /*unit*/) {}
