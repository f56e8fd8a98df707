#pragma once
// The hero skill's blizzard: a volley of 50 ice shards that hurt and slow the enemies ahead,
// one every 0 to 0.04 s.

#include "game/units/skills/Skill.h"

class SkillBlizzard : public Skill {
  public:
    // The skill's index in the skill table.
    static constexpr int kSkillIndex = 10;

    // `origin`: the hero's position in pixels when the cast ended.
    SkillBlizzard(Scene* scene, const VtPoint& origin);

  protected:
    UnitBasic* MakeUnit(float damage, int spread) override;
};
