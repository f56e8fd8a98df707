#pragma once
// The in-battle interface. In this form it only takes what the hero reports to it.

class InterfaceGame {
  public:
    // The red flash of a hero in danger.
    void FlashDamage() {}
    void SetHeroMaxHp(float /*maxHp*/) {}
};
