#pragma once
// The attacks of the hero in pet form with its pet's record: a close hit, an area hit with a
// camera shake, or a breath that ticks every 0.4 s during the first 1.2 s of the strike. A
// flyer the pet may not attack sends the hero to shooting.

#include "game/units/State.h"

class CharacterProperty;
class UnitCharacter;
class UnitBasic;

class StatePetAttack : public State<UnitCharacter> {
  public:
    static StatePetAttack* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    // The animation rows of its poses.
    enum Pose { kCooling = 0, kPetWindUp = 6, kPetStrike = 7 };

    StatePetAttack() = default;

    static void WindUp(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock);
    static void CloseHit(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock);
    static void Breathe(UnitCharacter* unit, UnitBasic* target, const CharacterProperty& pet, bool knock);
};
