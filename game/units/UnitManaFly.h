#pragma once
// A mana orb released by a terrain object: it flies to the hero in 1.5 s, following the hero
// as it moves, and gives the battle interface its mana on arrival. Without a living hero it
// ends without giving any.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitSimpleObject.h"

#include <cstdint>

class UnitCharacter;

class UnitManaFly : public UnitSimpleObject {
  public:
    // `from`: the start point in pixels; `amount`: the mana given on arrival.
    UnitManaFly(Scene* scene, SpriteDataManager* sprite, const VtPoint& from, uint8_t amount);

    int Update() override;
    void Draw() override;
    void SetPosition(float /*x*/, float /*y*/) override {}
    int GetKind() const override { return 0; }

    uint8_t GetAmount() const { return m_amount; }
    // The orb's drawing position in pixels.
    VtPoint GetFlyPoint() const { return m_flyTween.current; }

  private:
    UnitCharacter* Hero() const;

    Tween m_flyTween;
    VtPoint m_target;
    uint8_t m_amount = 0;
};
