#pragma once
// The whirlwind a hero skill sends along the ground: it grows in place for 1.2 s, drifts right
// at 2 m/s throwing up each enemy it passes over (at most one new one per update, never one
// left of its start, never one twice), and shrinks away after the skill's duration.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBox2dObject.h"

#include <vector>

class UnitSkillStorm : public UnitBox2dObject {
  public:
    // `origin`: where it starts, in pixels.
    UnitSkillStorm(Scene* scene, SpriteDataManager* sprite, const VtPoint& origin);
    ~UnitSkillStorm() override;

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) override {}
    // Serials of the units caught so far.
    const std::vector<int>& GetCaught() const { return m_caught; }

  private:
    void CatchNext(float stormX);

    float m_startX = 0.0f;
    double m_endTime = 0.0;
    Tween m_growTween;
    bool m_running = true;
    bool m_soundStarted = false;
    std::vector<int> m_caught;
};
