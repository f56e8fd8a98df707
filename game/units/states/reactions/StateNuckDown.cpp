/*
 * Throws the unit once on entry, then waits for a landing before the shared recovery decides what
 * follows. The push and the least time down come from the constructor, so a derived knock-down
 * only changes numbers.
 */
#include "game/units/states/reactions/StateNuckDown.h"

#include "game/foundation/ui/TimeManager.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

StateNuckDown* StateNuckDown::Instance()
{
    // Negative y is up.
    static StateNuckDown instance(2.5f, -13.0f, 0.75);
    return &instance;
}

StateNuckDown::StateNuckDown(float pushX, float pushY, double leastDown)
    : m_pushX(pushX), m_pushY(pushY), m_leastDown(leastDown)
{
}

void StateNuckDown::Enter(UnitCharacter* unit)
{
    StateCommon::PushByMass(unit, m_pushX, m_pushY);
    StateCommon::NextAnimation(unit, 0);
    if (StateCommon::IsFlyer(unit))
        StateCommon::FlyerLands(unit);
}

void StateNuckDown::Execute(UnitCharacter* unit)
{
    if (!unit->IsAlive())
        return;
    StateCommon::KeepUpright(unit);
    // The least time keeps the ground still touched at launch from counting as a landing.
    if (TimeManager::Now() - unit->GetAnimationStart() <= m_leastDown || !StateCommon::IsTouchingGround(unit))
        return;
    StateCommon::RecoverOnLanding(unit);
}

void StateNuckDown::Exit(UnitCharacter* /*unit*/) {}
