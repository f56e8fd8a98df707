#pragma once
// A character thrown up spinning by the storm: on its first landing at least 0.5 s later it
// takes the storm's damage, then walks or flies on, or dies 0.15 s after landing.

#include "game/units/State.h"

class UnitCharacter;

class StateStormApply : public State<UnitCharacter> {
  public:
    static StateStormApply* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  private:
    // The animation rows of its poses.
    enum Pose { kInTheAir = 0, kLanded = 1 };

    StateStormApply() = default;
};
