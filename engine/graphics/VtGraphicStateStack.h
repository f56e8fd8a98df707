#pragma once
// The render-state stack every draw call reads: a fixed stack of 128 saved states plus
// the current one. Every setter stores into the current state and re-applies what it
// changed to GL; transforms set after a push are local to that level and compose with
// the enclosing levels through GL's model-view stack.

#include "engine/graphics/VtGraphicRenderState.h"
#include "engine/graphics/VtStackT.h"

class VtGraphicFrameBuffer2D;

class VtGraphicStateStack {
  public:
    static constexpr int kCapacity = 128;

    // Sets up GL's state and saves the base state; the context must be current.
    explicit VtGraphicStateStack(const VtGraphicFrameBuffer2D& frameBuffer);

    void Push();
    void Pop();
    void Reset();
    // Rebuilds the model-view matrix of the current level from the current state.
    void Apply();

    void Translate_Set(double x, double y);
    void Translate_Add(double x, double y);
    void Translate_Get(double* x, double* y) const;
    void Scale_Set(double x, double y);
    void ScaleCenter_Set(double x, double y);
    void Rotate_Set(double x, double y, double z);
    void RotateCenter_Set(double x, double y);
    void Color_Set(double r, double g, double b);
    void Color_Get(double* r, double* g, double* b) const;
    void Alpha_Set(double a);
    double Alpha_Get() const;
    void AbsoluteColor_Set(int flag);
    void ClipRect_Set(const VtRect& rect);
    VtRect ClipRect_Get() const;
    // Applies the clip rectangle as the GL scissor box.
    void ClipRect_Apply() const;
    void Lighting_Set(int flag);
    void LightColor_Set(double r, double g, double b);
    void AdditiveBlend_Set(int flag);
    int AdditiveBlend_Get() const;
    uint8_t Filter_Get() const;

    const VtGraphicRenderState& Current() const { return m_current; }
    int GetTopIndex() const { return m_stack.GetTopIndex(); }

  private:
    // Multiplies with the current value unless absolute mode is on (or nothing was pushed).
    double Combine(double given, double current) const;
    void Lighting_Apply() const;
    void LightColor_Apply() const;
    void Filter_Apply() const;
    void LogicOp_Apply() const;

    const VtGraphicFrameBuffer2D& m_frameBuffer;
    VtStackT<VtGraphicRenderState, kCapacity> m_stack;
    VtGraphicRenderState m_current;
    bool m_suppressApply = false;
};
