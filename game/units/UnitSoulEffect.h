#pragma once
// An icon that flies in 0.85 s from a point of the screen to a counter of the currency bar
// (mode 0 leaf, 1 blue, 2 stamina) and makes that counter flash on arrival, then ends. Drawn
// in screen coordinates; it needs no scene.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBasic.h"

class UnitSoulEffect : public UnitBasic {
  public:
    enum Mode { kLeaf = 0, kBlue = 1, kStamina = 2 };
    enum State { kNew = -1, kStart = 0, kFlying = 1, kArrived = 2, kDone = 3 };

    // Sits at `from` until its first updates; only to.y is used, the end x comes from the
    // mode. The animation is replaced by SetMode's.
    UnitSoulEffect(Scene* scene, SpriteDataManager* sprite, const VtPoint& from, const VtPoint& to, int animation);

    // Animation 0 for the blue counter, 1 for the leaf counter, 2 for any other; a mode
    // outside 0-2 leaves the mode as it was.
    void SetMode(int mode);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) override {}
    Box2dBodyData* GetBody() const override { return nullptr; }
    void SetPosition(float /*x*/, float /*y*/) override {}
    int GetKind() const override { return 0; }
    int GetId() const override { return kNonCharacterId; }
    int GetHeightOffset() const override { return 0; }
    int QueryFlag(int /*flag*/) const override { return 0; }
    // Where it is drawn.
    VtPoint GetPosition() const override;

    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    int GetAnimation() const { return m_animation; }

  private:
    void StartFlight();
    void FlashCounter() const;

    int m_mode = kLeaf;
    int m_state = kNew;
    VtPoint m_from;
    VtPoint m_to;
    Tween m_yTween;
    Tween m_xTween;
    int m_animation;
};
