#pragma once
// The render-state stack every draw call reads: a fixed stack of 128 saved states plus
// the current one. Every setter stores into the current state and re-applies what it
// changed (GL state through the renderer's GL state cache); transforms set after a push are
// local to that level and compose with the enclosing levels through the model-view stack,
// which is kept here as GL would keep it (GL's own matrices stay the identity: the drawer
// folds the model-view into the vertices).

#include "engine/graphics/VtGraphicMatrix.h"
#include "engine/graphics/VtGraphicRenderState.h"
#include "engine/graphics/VtStackT.h"

class VtGraphicFrameBuffer2D;
class VtGraphicGLState;

class VtGraphicStateStack {
  public:
    static constexpr int kCapacity = 128;

    // Sets up GL's state and saves the base state; the context must be current.
    VtGraphicStateStack(const VtGraphicFrameBuffer2D& frameBuffer, VtGraphicGLState& glState);
    // Sets GL up on a context that has not seen the renderer: the switches that stay on and
    // the current state.
    void Context_Initialize();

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

    // The model-view stack, used as GL's matrix stack is: a push keeps a copy of the current
    // matrix, a pop brings the kept one back (a pop with none kept does nothing).
    const VtGraphicMatrix& ModelView() const { return m_modelView; }
    void Matrix_Push();
    void Matrix_Pop();
    void Matrix_LoadIdentity();

  private:
    // Room for every state level plus the framebuffer part's own pushes.
    static constexpr int kMatrixCapacity = kCapacity + 4;

    // Multiplies with the current value unless absolute mode is on (or nothing was pushed).
    double Combine(double given, double current) const;
    void Lighting_Apply() const;
    void LightColor_Apply() const;
    void LogicOp_Apply() const;

    const VtGraphicFrameBuffer2D& m_frameBuffer;
    VtGraphicGLState& m_glState;
    VtStackT<VtGraphicRenderState, kCapacity> m_stack;
    VtGraphicRenderState m_current;
    VtStackT<VtGraphicMatrix, kMatrixCapacity> m_savedMatrices;
    VtGraphicMatrix m_modelView;
    bool m_suppressApply = false;
};
