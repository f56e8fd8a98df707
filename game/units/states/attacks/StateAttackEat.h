#pragma once
// A flyer swallowing its target whole: the target vanishes without a death animation and
// its rewards drop. DropRewards is the defeated enemy's drop of blue and items.

#include "game/units/states/attacks/StateFlyerAttack.h"

class StateAttackEat : public StateFlyerAttack {
  public:
    static StateAttackEat* Instance();

    // Nothing after 900 s of play; an item only below the battle's item limit (at the limit
    // no blue either); blue in 10 pieces with a bonus multiplier, else in 1 to 4 by amount.
    static void DropRewards(UnitCharacter* unit);

  private:
    StateAttackEat() = default;

    void Strike(UnitCharacter* unit, UnitBasic* target) override;
    void Recover(UnitCharacter* unit) override;
};
