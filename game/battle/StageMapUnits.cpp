/*
 * Installs a reader through which the battle map gets a unit's position, height, hp and maxHp as
 * one MapUnitState value.
 */
#include "game/battle/StageMapUnits.h"

#include "game/foundation/maps/StageMapData.h"
#include "game/units/UnitBasic.h"

void StageMapUnits::Register()
{
    StageMapData::SetUnitReader(&StageMapUnits::Read);
}

MapUnitState StageMapUnits::Read(const UnitBasic& unit)
{
    MapUnitState state;
    state.position = unit.GetPosition();
    state.height = unit.GetHeight();
    state.hp = unit.GetHp();
    state.maxHp = unit.GetMaxHp();
    return state;
}
