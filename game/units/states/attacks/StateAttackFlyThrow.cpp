/*
 * Supplies the strike and recovery steps of the flyer attack: Strike aims at the target and fires
 * a single shot at normal power, and Recover returns to cooling.
 */
#include "game/units/states/attacks/StateAttackFlyThrow.h"

#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

StateAttackFlyThrow* StateAttackFlyThrow::Instance()
{
    static StateAttackFlyThrow instance;
    return &instance;
}

void StateAttackFlyThrow::Strike(UnitCharacter* unit, UnitBasic* target)
{
    StateCommon::FireVolley(unit, kSheetArmy, StateCommon::AimAt(unit, target), target, 0, 0, 1.0f);
}

// Acts only in the strike pose and once its time has run out; other poses are left untouched.
void StateAttackFlyThrow::Recover(UnitCharacter* unit)
{
    if (unit->GetAnimation() == kStrike && StateCommon::StartTimedOver(unit, kStrike))
        StateCommon::NextAnimation(unit, kCooling);
}
