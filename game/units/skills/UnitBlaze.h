#pragma once
// A patch of fire the hero's fire-trail skill leaves on the ground. In this form it leaves
// the battle on its first update.

#include "game/units/UnitSimpleObject.h"

class UnitBlaze : public UnitSimpleObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitBlaze(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin) : UnitSimpleObject(scene, sprite)
    {
        SetPosition(static_cast<float>(origin.x), static_cast<float>(origin.y));
    }

    int Update() override
    {
        SetAlive(false);
        return 0;
    }
};
