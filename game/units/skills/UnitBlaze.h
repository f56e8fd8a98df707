#pragma once
// A patch of fire the hero's fire-trail skill leaves on the ground: it fades in over 1 s,
// burns walkers standing on the ground within its width every skill interval for the skill's
// duration, and fades out over 1 s. Water puts it out at once; flyers never burn.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"

class UnitBlaze : public UnitBox2dObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitBlaze(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) override {}
    int GetPhase() const { return m_phase; }

  private:
    enum Phase { kStart = 0, kFadeOut = 1, kFadeIn = 2, kBurning = 3, kOut = 10 };

    bool InWater() const;
    void Burn();
    void Step();

    float m_width = 0.0f;
    Tween m_fadeTween;
    int m_phase = kStart;
    float m_damage = 0.0f;
    float m_burnTime = 0.0f;
    double m_tickInterval = 0.0;
    double m_nextTick = 0.0;
};
