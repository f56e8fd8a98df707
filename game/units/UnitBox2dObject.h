#pragma once
// A unit that owns a physics body and keeps the units its sensor touches.

#include "game/units/UnitBasic.h"

#include <vector>

class UnitBox2dObject : public UnitBasic {
  public:
    // Appends unless the same unit is listed already.
    void AddTouchingUnit(UnitBasic* other);
    // Removes every occurrence.
    void RemoveTouchingUnit(UnitBasic* other);
    const std::vector<UnitBasic*>& GetTouchingUnits() const { return m_touchingUnits; }

  private:
    std::vector<UnitBasic*> m_touchingUnits;
};
