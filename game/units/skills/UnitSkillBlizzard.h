#pragma once
// An ice shard of the blizzard: it falls spinning from above the screen, hurts and slows each
// enemy its square passes over once (and the enemy base once), and fades after landing: in
// 0.5 s in water, else in 2 s.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"
#include "game/units/skills/SkillAreaHit.h"

class UnitSkillBlizzard : public UnitBox2dObject {
  public:
    // `origin`: the volley's origin in pixels.
    UnitSkillBlizzard(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin, float damage, int spread);

    // The start x of a shard before its random part.
    static int StartBase(double originX, int spread);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    bool IsLanded() const { return m_landed; }
    const Tween& GetFadeTween() const { return m_fadeTween; }

  private:
    // False for a unit that is not a character.
    bool Chill(UnitBasic* unit);

    int m_animationIndex = 10;
    float m_damage;
    Tween m_fadeTween;
    bool m_landed = false;
    double m_spawnTime = 0.0;
    SkillAreaHit m_area;
    float m_angle = 0.0f;
};
