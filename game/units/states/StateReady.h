#pragma once
// The hero's standing state: held where it stands while it touches anything, it turns a
// touching target into a pet attack or a shot. Other units do nothing here.

#include "game/units/State.h"

class UnitCharacter;

class StateReady : public State<UnitCharacter> {
  public:
    static StateReady* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

    // Set once the hero chose an attack; the battle's tutorial watches it.
    bool IsTargetFound() const { return m_targetFound; }
    void SetTargetFound(bool found) { m_targetFound = found; }

  private:
    StateReady() = default;
    bool m_targetFound = false;
};
