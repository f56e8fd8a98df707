#pragma once
// The stone a hero skill drops from above the screen onto the enemies. In this form it leaves
// the battle on its first update.

#include "game/units/UnitSimpleObject.h"

class UnitStoneSummon : public UnitSimpleObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitStoneSummon(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin) : UnitSimpleObject(scene, sprite)
    {
        SetPosition(static_cast<float>(origin.x), static_cast<float>(origin.y));
    }

    int Update() override
    {
        SetAlive(false);
        return 0;
    }
};
