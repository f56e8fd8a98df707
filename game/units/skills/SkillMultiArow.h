#pragma once
// The hero skill's volley of arrows over the field ahead of the hero. In this form it ends at
// once without a volley.

#include "engine/platform/system/VtPoint.h"
#include "game/units/skills/Skill.h"

class SkillMultiArow : public Skill {
  public:
    // `origin`: the hero's position in pixels.
    SkillMultiArow(Scene* scene, const VtPoint& origin) : Skill(scene), m_origin(origin) {}

    const VtPoint& GetOrigin() const { return m_origin; }

  private:
    VtPoint m_origin;
};
