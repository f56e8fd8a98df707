#pragma once
// A mana orb released by a terrain object: it flies to the hero and gives the battle
// interface its mana. In this form the orb ends at its first update without giving any.

#include "game/units/UnitSimpleObject.h"

#include <cstdint>

class UnitManaFly : public UnitSimpleObject {
  public:
    // `from`: the start point in pixels; `amount`: the mana given on arrival.
    UnitManaFly(Scene* scene, SpriteDataManager* sprite, const VtPoint& /*from*/, uint8_t amount)
        : UnitSimpleObject(scene, sprite), m_amount(amount)
    {
    }

    int Update() override
    {
        SetAlive(false);
        return 0;
    }
    void Draw() override {}
    uint8_t GetAmount() const { return m_amount; }

  private:
    uint8_t m_amount;
};
