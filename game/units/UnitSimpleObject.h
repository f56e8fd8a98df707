#pragma once
// The first concrete unit: a symbol, a frame or an animation of its sprite set drawn at a
// point (base + position), without a body. It can end itself once its animation has played.

#include "game/units/UnitBasic.h"

class UnitSimpleObject : public UnitBasic {
  public:
    // What Draw shows.
    enum DrawMode { kDrawNothing = 0, kDrawSymbol = 1, kDrawFrame = 2, kDrawAnimation = 3 };

    UnitSimpleObject(Scene* scene, SpriteDataManager* sprite);

    // With remove-at-end set, ends the unit once its animation has played once.
    int Update() override;
    void Draw() override;
    void OnContact(UnitBasic* other, bool begin, bool bySensor) override;
    Box2dBodyData* GetBody() const override { return nullptr; }
    void SetPosition(float x, float y) override;
    int GetKind() const override;
    int GetId() const override { return kNonCharacterId; }
    int GetHeightOffset() const override { return 0; }
    int QueryFlag(int /*flag*/) const override { return 0; }
    VtPoint GetPosition() const override;

    // Mode (DrawMode) and the symbol, frame or animation number; -1 draws nothing.
    void SetSprite(int mode, int index);
    void SetScale(float x, float y) { m_scale.Set(x, y); }
    // Degrees.
    void SetAngle(float degrees) { m_angle = degrees; }
    void SetBase(float x, float y) { m_base.Set(x, y); }
    void SetRemoveAtEnd(bool remove) { m_removeAtEnd = remove; }

    int GetDrawMode() const { return m_drawMode; }
    int GetDrawIndex() const { return m_drawIndex; }

  protected:
    // Draws the selected symbol, frame (moved down by `frameOffset`) or animation at (x, y).
    void DrawSprite(double x, double y, double angle, double scaleX, double scaleY, double frameOffset);

  private:
    bool m_removeAtEnd = false;
    VtPoint m_base;
    VtPoint m_position;
    int m_drawIndex = -1;
    int m_drawMode = kDrawNothing;
    VtPoint m_scale{1.0, 1.0};
    float m_angle = 0.0f;
};
