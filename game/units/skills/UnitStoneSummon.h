#pragma once
// The stone a hero skill drops from above the screen onto the enemies: until the skill's
// duration ends it presses and hurts each living enemy under it once (and the enemy base
// once); its first landing slows the battle down and shakes the camera, once; then it fades
// out in 2 s.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/skills/SkillAreaHit.h"

class UnitStoneSummon : public UnitBox2dObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitStoneSummon(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    bool HasLanded() const { return m_landing == kLanded; }

  private:
    enum Landing { kFalling = -1, kJustLanded = 0, kLanded = 1 };

    // False for an enemy already dying.
    bool Press(UnitBasic* unit);
    void FadeOut();
    void MarkLanding();

    float m_damage = 0.0f;
    double m_endTime = 0.0;
    Tween m_fadeTween;
    bool m_fading = false;
    SkillAreaHit m_area;
    int m_landing = kFalling;
};
