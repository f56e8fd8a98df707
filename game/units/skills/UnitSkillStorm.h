#pragma once
// The whirlwind a hero skill sends along the ground, throwing enemies up. In this form it leaves
// the battle on its first update.

#include "game/units/UnitSimpleObject.h"

class UnitSkillStorm : public UnitSimpleObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitSkillStorm(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin) : UnitSimpleObject(scene, sprite)
    {
        SetPosition(static_cast<float>(origin.x), static_cast<float>(origin.y));
    }

    int Update() override
    {
        SetAlive(false);
        return 0;
    }
};
