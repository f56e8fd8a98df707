#pragma once
// An arrow of the arrow rain: it falls from above the screen, pointing along its flight, hits
// the first enemy it touches once and vanishes, or lies on the ground and fades in 2 s.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"

class UnitSkillBullet : public UnitBox2dObject {
  public:
    // `origin`: the volley's origin in pixels; arrows start from 60 pixels past
    // origin x - spread (at least 25) up to spread pixels further.
    UnitSkillBullet(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin, float damage, int spread);

    // The start x of an arrow before its random part.
    static int StartBase(double originX, int spread);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    bool IsLanded() const { return m_landed; }

  private:
    void Strike();

    float m_damage;
    Tween m_fadeTween;
    bool m_landed = false;
    double m_drawTime = 0.0;
    UnitBasic* m_target = nullptr;
    float m_angle = 0.0f;
};
