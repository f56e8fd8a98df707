#include "game/units/states/attacks/StateAttackFlyThrow.h"

#include "game/foundation/resources/SpriteSheet.h"
#include "game/units/UnitBullet.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateCommon.h"

#include <cmath>

StateAttackFlyThrow* StateAttackFlyThrow::Instance()
{
    static StateAttackFlyThrow instance;
    return &instance;
}

void StateAttackFlyThrow::Strike(UnitCharacter* unit, UnitBasic* target)
{
    const VtPoint from = unit->GetPosition();
    const VtPoint to = target->GetPosition();
    const auto dx = static_cast<float>(std::fabs(to.x - from.x) / StateCommon::kPixelsPerMetre);
    const auto dy = static_cast<float>((to.y - from.y) / StateCommon::kPixelsPerMetre);
    StateCommon::FireBullet(unit, kSheetArmy, dx, dy, target, 0, 1.0f);
}

void StateAttackFlyThrow::Recover(UnitCharacter* unit)
{
    if (unit->GetAnimation() == kStrike && StateCommon::StartTimedOver(unit, kStrike))
        StateCommon::NextAnimation(unit, kCooling);
}
