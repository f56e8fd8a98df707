#pragma once
// A projectile shot by a character. In this form it leaves the battle on its first update
// without hitting anything.

#include "game/units/UnitBox2dObject.h"

class UnitCharacter;

class UnitBullet : public UnitBox2dObject {
  public:
    // (dx, dy): the aim the shooter's state gives; `target`: the unit aimed at, or null; `mode`:
    // the volley number or shot kind; `factor`: the damage multiplier of the hero's shots.
    UnitBullet(Scene* scene, SpriteDataManager* sprite, UnitCharacter* shooter, float dx, float dy, UnitBasic* target,
               int mode, float factor);

    int Update() override;
};
