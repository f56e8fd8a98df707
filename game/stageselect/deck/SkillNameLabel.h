#pragma once
// The selected skill's name over its description, both rendered once into cached texts and
// placed on the skill page's name plate.

#include "engine/platform/system/VtRect.h"

class SpriteDataManager;
class StringUnit;

class SkillNameLabel {
  public:
    SkillNameLabel() = default;
    ~SkillNameLabel();
    SkillNameLabel(const SkillNameLabel&) = delete;
    SkillNameLabel& operator=(const SkillNameLabel&) = delete;

    // Renders the texts of skill `skillIndex` on the plate of `sprites`; -1 builds nothing
    // and succeeds. False without a skill record or when the name does not render.
    bool Build(int skillIndex, SpriteDataManager* sprites);
    void Draw() const;
    void Release();

  private:
    VtRect m_rect;
    StringUnit* m_nameText = nullptr;
    StringUnit* m_descriptionText = nullptr;
};
