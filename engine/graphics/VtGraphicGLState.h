#pragma once
// The GL state the renderer's parts share, as GL holds it: the viewport, the scissor box,
// lighting and its ambient colour and the logic op, plus the projection, which is kept here
// (the drawer folds it into every vertex; GL's own matrices stay the identity). A change to a
// value GL already holds costs nothing; any other change, and every framebuffer bind, first
// draws the sprite batch waiting under the old state. Forget() on a context GL has not been
// set up on (the next change of each value then reaches GL whatever it is); Restore() where GL
// may have been changed behind the renderer's back (a new frame): the values held go to GL
// again. A scissor box asked for while the batch waits reaches GL only when a draw needs it:
// a piece whose pixels both boxes leave alone joins the batch under the box GL holds.

#include "engine/graphics/VtGraphicMatrix.h"
#include "engine/platform/system/VtRect.h"

class VtGraphicSpriteBatch2D;

class VtGraphicGLState {
  public:
    // How far GL's own vertex positions may stray from the ones computed here.
    static constexpr float kEdgeSlackPixels = 1.0f / 16;

    // The batch drawn before a change (the drawer's own); null while there is none.
    void Batch_Set(VtGraphicSpriteBatch2D* batch);
    // Draws the waiting sprite batch.
    void Batch_Flush() const;
    void Forget();
    void Restore();

    void Projection_Set(const VtGraphicMatrix& projection);
    const VtGraphicMatrix& Projection() const { return m_projection; }
    // In pixels.
    void Viewport_Set(const VtRect& viewport);
    void Scissor_Set(int x, int y, int width, int height);
    // Sends the scissor box asked for to GL (drawing the batch first) unless GL holds it.
    void Scissor_Sync();
    // The same, unless triangles with these clip-space vertices (as IsOffscreen takes them)
    // cover only pixels inside both the box GL holds and the box asked for.
    void Scissor_SyncFor(const float* clip, int count, int stride);
    void Lighting_Set(bool on);
    void LightColor_Set(float r, float g, float b);
    void LogicOpXor_Set(bool on);
    // Always reaches GL (a deleted framebuffer's name may come back for a new one).
    void FrameBuffer_Bind(unsigned frameBuffer);

    // Whether triangles with these clip-space vertices (x, y, z, w each, `stride` floats
    // apart) lie wholly outside the scissored viewport, more than a pixel away from it.
    bool IsOffscreen(const float* clip, int count, int stride) const;
    // The window position (pixels, y up) of a clip-space vertex; false when it lies behind the eye.
    bool WindowPoint(const float* clip, float* x, float* y) const;
    // The window-space bounds (x0, y0, x1, y1) of clip-space vertices; false when one lies behind
    // the eye.
    bool WindowBounds(const float* clip, int count, int stride, float bounds[4]) const;

  private:
    enum Value { kViewport = 1, kScissor = 2, kLighting = 4, kLightColor = 8, kLogicOp = 16 };

    void Viewport_Apply() const;
    void Scissor_Apply() const;
    // Tells the batch the box its pieces may change: the viewport cut by the scissor box GL
    // holds, or none while either is unknown.
    void ClipBox_Send() const;
    void Lighting_Apply() const;
    void LightColor_Apply() const;
    void LogicOp_Apply() const;

    // Whether the value must reach GL (unknown or different); if so, draws the batch first and
    // counts the value as known.
    bool Changes(Value value, bool differs);

    VtGraphicSpriteBatch2D* m_batch = nullptr;
    // Values GL is known to hold.
    int m_known = 0;
    VtGraphicMatrix m_projection;
    int m_viewport[4] = {0, 0, 0, 0};
    // The box asked for (what culling sees) and the box GL holds.
    int m_scissor[4] = {0, 0, 0, 0};
    int m_heldScissor[4] = {0, 0, 0, 0};
    bool m_lighting = false;
    float m_lightColor[3] = {1, 1, 1};
    bool m_logicOpXor = false;
};
