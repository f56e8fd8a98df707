#pragma once
// The hero's death: it slides back during its death animation, then fades out in 0.7 s;
// then its alive flag clears and the scene removes it.

#include "game/units/State.h"

class UnitCharacter;

class StateHeroDeath : public State<UnitCharacter> {
  public:
    static StateHeroDeath* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    StateHeroDeath() = default;
};
