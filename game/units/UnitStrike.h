#pragma once
// One attack of a character on a target: the damage it rolls from the character's stats
// (attack boost, the selected pet's bonus, the critical roll, the target's shield), the hit
// it makes of it, and the close-combat blow that lands it with its hit effect.

#include "game/units/Hit.h"

class UnitBasic;
class UnitBox2dObject;
class UnitCharacter;

class UnitStrike {
  public:
    explicit UnitStrike(UnitCharacter& striker) : m_striker(striker) {}

    // Kind 0 near, 1 long (any other rolls 0).
    int Damage(UnitBasic* target, int attackKind, bool* critical) const;
    // Damage as the striker's hit, landed as it is.
    Hit Roll(UnitBasic* target, int attackKind) const;
    // A close-combat hit on `target` with its hit effect; nothing for null.
    void Land(UnitBox2dObject* target, int attackKind) const;

  private:
    UnitCharacter& m_striker;
};
