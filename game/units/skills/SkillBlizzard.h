#pragma once
// The hero skill's ice storm that slows and hurts the enemies ahead. In this form it ends at
// once without a storm.

#include "engine/platform/system/VtPoint.h"
#include "game/units/skills/Skill.h"

class SkillBlizzard : public Skill {
  public:
    // `origin`: the hero's position in pixels.
    SkillBlizzard(Scene* scene, const VtPoint& origin) : Skill(scene), m_origin(origin) {}

    const VtPoint& GetOrigin() const { return m_origin; }

  private:
    VtPoint m_origin;
};
