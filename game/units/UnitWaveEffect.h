#pragma once
// The banner that announces an enemy wave: two halves slide in from both sides of the
// screen in 0.75 s, then shake and fade over 3.5 s, and the unit ends. Drawn in screen
// coordinates; only kind 0 shows anything, any other kind ends at once.

#include "game/foundation/ui/Tween.h"
#include "game/units/UnitBasic.h"

class UnitWaveEffect : public UnitBasic {
  public:
    UnitWaveEffect(Scene* scene, SpriteDataManager* sprite, int kind);

    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* /*other*/, bool /*begin*/, bool /*bySensor*/) override {}
    Box2dBodyData* GetBody() const override { return nullptr; }
    void SetPosition(float /*x*/, float /*y*/) override {}
    int GetKind() const override { return 0; }
    int GetId() const override { return kNonCharacterId; }
    int GetHeightOffset() const override { return 0; }
    int QueryFlag(int /*flag*/) const override { return 0; }
    VtPoint GetPosition() const override { return m_positionCache; }

    // x: the left half's x, y: the right half's.
    const Tween& GetSlideTween() const { return m_slideTween; }
    // x: the banner's alpha.
    const Tween& GetAlphaTween() const { return m_alphaTween; }

  private:
    static constexpr int kLeftSymbol = 75;
    static constexpr int kRightSymbol = 76;

    int m_kind;
    Tween m_slideTween;
    Tween m_alphaTween;
    Tween m_shakeTween;
};
