#pragma once
// Lets the battle map read the units the battle attaches to its objects.

#include "game/foundation/records/MapUnitState.h"

class UnitBasic;

class StageMapUnits {
  public:
    // Hands the reader to the battle map; at start-up.
    static void Register();
    static MapUnitState Read(const UnitBasic& unit);
};
