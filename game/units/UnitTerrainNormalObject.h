#pragma once
// A decoration standing on the ground line (plants, crystals and the like) that opens while
// the battle's hero is within reach and closes when the hero falls behind. One showing
// animations 9 and 13 unfolds through 9, then loops 13 and releases a mana orb (battle
// event 5) per loop; one of a single step rises and tilts back instead; any other plays
// forward and back once per approach. Takes no part in combat and has no body.

#include "game/foundation/maps/GroundPoint.h"
#include "game/foundation/ui/Tween.h"
#include "game/units/UnitSimpleObject.h"

struct VtSpriteNAnimation;

class UnitTerrainNormalObject : public UnitSimpleObject {
  public:
    // Stands at x on the ground segment from groundStart to groundEnd, raised by a random
    // 0-29 pixels; a vertical segment stands it at 90 degrees on groundEnd.
    UnitTerrainNormalObject(Scene* scene, SpriteDataManager* sprite, float x, const GroundPoint& groundStart,
                            const GroundPoint& groundEnd, int animation);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) override {}
    Box2dBodyData* GetBody() const override { return nullptr; }
    void SetPosition(float /*x*/, float /*y*/) override {}
    int GetKind() const override { return 0; }
    int GetId() const override { return kNonCharacterId; }
    // The lift: 0 to -29.
    int GetHeightOffset() const override { return static_cast<int>(m_lift); }
    int QueryFlag(int /*flag*/) const override { return 0; }
    VtPoint GetPosition() const override { return m_positionCache; }

    // Degrees: the slope of its ground segment.
    float GetSlopeAngle() const { return m_slopeAngle; }
    bool IsClosed() const { return m_closed; }
    // The step of the current animation drawn, -1 for none.
    int GetStepIndex() const { return m_stepIndex; }
    // x: the tilt back, in degrees.
    const Tween& GetTiltTween() const { return m_tiltTween; }

  private:
    static constexpr int kUnfoldAnimation = 9;
    static constexpr int kManaAnimation = 13;

    const VtSpriteNAnimation* CurrentAnimation() const;
    // Shows the animation; its step count is taken afresh.
    void ShowAnimation(int animation);
    void PlaceOnGround(float x);
    void FollowHero();
    void Close();
    void Open();
    void Step();
    void StepForward(int lastStep);
    void ReleaseManaOrb();

    float m_slopeAngle = 0.0f;
    GroundPoint m_groundStart;
    GroundPoint m_groundEnd;
    float m_slopeT = 0.0f;
    int m_stepCount = 0;
    bool m_closed = true;
    int m_stepIndex = -1;
    Tween m_tiltTween;
    float m_lift = 0.0f;
};
