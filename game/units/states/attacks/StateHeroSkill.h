#pragma once
// The hero's pose while it casts a skill: pinned and protected; the battle moves it on.

#include "game/units/State.h"

class UnitCharacter;

class StateHeroSkill : public State<UnitCharacter> {
  public:
    static StateHeroSkill* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateHeroSkill() = default;
};
