#pragma once
// A survivor of an area smash, knocked back and up: after 0.75 s it recovers on touching
// ground (or dies there); one that never lands stays knocked down.

#include "game/units/State.h"

class UnitCharacter;

class StateNuckDown : public State<UnitCharacter> {
  public:
    static StateNuckDown* Instance();

    void Enter(UnitCharacter* unit) override;
    void Execute(UnitCharacter* unit) override;
    void Exit(UnitCharacter* unit) override;

  protected:
    // The push by mass on entering and the least time down before a landing counts.
    StateNuckDown(float pushX, float pushY, double leastDown);

  private:
    float m_pushX;
    float m_pushY;
    double m_leastDown;
};
