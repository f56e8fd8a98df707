#pragma once
// The hero skill's arrow rain: a volley of 50 arrows over the field ahead of the hero, one
// every 0 to 0.14 s.

#include "game/units/skills/Skill.h"

class SkillMultiArow : public Skill {
  public:
    // `origin`: the hero's position in pixels when the cast ended.
    SkillMultiArow(Scene* scene, const VtPoint& origin);

  protected:
    UnitBasic* MakeUnit(float damage, int spread) override;
};
