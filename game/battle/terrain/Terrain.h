#pragma once
// The battlefield's terrain. In this form it has no bases and no water.

#include "engine/platform/system/VtPoint.h"

class UnitBasic;
class UnitCharacter;

class Terrain {
  public:
    // The units standing on the bases, or null.
    UnitBasic* GetPlayerBaseUnit() const { return nullptr; }
    UnitBasic* GetEnemyBaseUnit() const { return nullptr; }
    // `position` in metres.
    bool IsInWater(const VtPoint& /*position*/) const { return false; }
    // Stores in a walker whether it stands in water, and returns it.
    bool CheckUnitInWater(UnitCharacter* /*unit*/) { return false; }
};
