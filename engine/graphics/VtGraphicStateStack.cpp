/*
 * Holds the current render state and the model-view matrix, and saves and restores both in step.
 * Transform setters store their values and call Apply, which rebuilds the matrix from the copy
 * kept by the last push. Clip, lighting, light colour and logic op go on to GL through m_glState,
 * while colour, alpha, blend and filter are only stored for the draw calls to read. Pushes and
 * pops must pair up, since a level's transforms build on the matrix saved beneath it.
 */
#include "engine/graphics/VtGraphicStateStack.h"

#include "engine/graphics/VtGraphicFrameBuffer2D.h"
#include "engine/graphics/VtGraphicGLState.h"
#include "engine/platform/device/VtDevice.h"

#include <GLES/gl.h>
#include <algorithm>

namespace {

// Only the screen's size is used: clip rectangles count from (0, 0), wherever the screen rectangle
// itself lies.
VtRect WholeLogicalScreen()
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtRect::Make(0, 0, screen.width, screen.height);
}

} // namespace

// Reset gives the fields their starting values before anything is saved. Matrix_Push then keeps an
// identity at the bottom, and Push saves the base state and raises pushCount to 1, from which
// point Combine multiplies.
VtGraphicStateStack::VtGraphicStateStack(const VtGraphicFrameBuffer2D& frameBuffer, VtGraphicGLState& glState)
    : m_frameBuffer(frameBuffer), m_glState(glState)
{
    m_current.absoluteColor = 1;
    m_current.pushCount = 0;
    Reset();
    Matrix_LoadIdentity();
    Matrix_Push();
    Push();
    m_current.absoluteColor = 0;
    Context_Initialize();
}

void VtGraphicStateStack::Context_Initialize()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Blending is the standing state: the sprite batch turns it off only around an opaque run and
    // then on again.
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    ClipRect_Apply();
    Lighting_Apply();
    LightColor_Apply();
    LogicOp_Apply();
}

void VtGraphicStateStack::Matrix_Push()
{
    m_savedMatrices.Push(m_modelView);
}

void VtGraphicStateStack::Matrix_Pop()
{
    if (m_savedMatrices.GetTopIndex() < 0)
        return;
    m_modelView = m_savedMatrices.Top();
    m_savedMatrices.Pop();
}

void VtGraphicStateStack::Matrix_LoadIdentity()
{
    m_modelView = VtGraphicMatrix();
}

// Opens a level that draws exactly as the enclosing one did until something is set. The full
// model-view is saved and the transforms go back to neutral, so the final Apply gives that same
// matrix again. Colour, alpha, clip and switches carry over unchanged.
void VtGraphicStateStack::Push()
{
    ++m_current.pushCount;
    m_stack.Push(m_current);
    Matrix_Push();
    // Without this, each of the five setters below would rebuild the matrix from a half-cleared
    // state.
    m_suppressApply = true;
    Rotate_Set(0, 0, 0);
    RotateCenter_Set(0, 0);
    ScaleCenter_Set(0, 0);
    Scale_Set(1, 1);
    Translate_Set(0, 0);
    m_suppressApply = false;
    Apply();
}

void VtGraphicStateStack::Pop()
{
    // The state has to be back before the apply calls, which read m_current. The matrix needs no
    // Apply, because the saved copy already includes the outer level's own transforms.
    m_current = m_stack.Top();
    Matrix_Pop();
    ClipRect_Apply();
    m_stack.Pop();
    Lighting_Apply();
    LogicOp_Apply();
}

void VtGraphicStateStack::Reset()
{
    // The matrix ends as the identity, so the field-by-field re-applies are skipped.
    m_suppressApply = true;
    // Absolute mode makes the colour setters below store 1 instead of multiplying 1 into the old
    // value, which would leave it unchanged. It is switched off again at the end.
    m_current.absoluteColor = 1;
    Color_Set(1, 1, 1);
    Alpha_Set(1);
    Rotate_Set(0, 0, 0);
    RotateCenter_Set(0, 0);
    ScaleCenter_Set(0, 0);
    Translate_Set(0, 0);
    Scale_Set(1, 1);
    ClipRect_Set(WholeLogicalScreen());
    Lighting_Set(0);
    LightColor_Set(1, 1, 1);
    // The filter reaches each texture when it is drawn.
    m_current.filter = 1;
    m_current.additiveBlend = 0;
    m_current.xorLogicOp = 0;
    LogicOp_Apply();
    // The saved matrices are left alone, so the next transform setter rebuilds from the top one
    // and not from this identity.
    Matrix_LoadIdentity();
    m_current.absoluteColor = 0;
    m_suppressApply = false;
}

void VtGraphicStateStack::Apply()
{
    if (m_suppressApply)
        return;
    const VtGraphicRenderState& s = m_current;
    // The matrix kept by the last push, as GL's pop and push again would give it.
    VtGraphicMatrix& m = m_modelView;
    // Starting from the saved matrix keeps setters from piling up: Translate_Set(5, 0) followed by
    // Translate_Set(7, 0) moves by 7, not 12.
    m = m_savedMatrices.GetTopIndex() >= 0 ? m_savedMatrices.Top() : VtGraphicMatrix();
    if (s.translateX != 0 || s.translateY != 0)
        m.Translate(static_cast<float>(s.translateX), static_cast<float>(s.translateY), 0);
    // As each step multiplies on the right, a point is rotated first, then scaled, then
    // translated. With scale 2 about centre 10, x = 12 becomes 2, then 4, then 14.
    if (s.scaleX != 1 || s.scaleY != 1) {
        const bool centred = s.scaleCenterX != 0 || s.scaleCenterY != 0;
        if (centred)
            m.Translate(static_cast<float>(s.scaleCenterX), static_cast<float>(s.scaleCenterY), 0);
        m.Scale(static_cast<float>(s.scaleX), static_cast<float>(s.scaleY), 1);
        if (centred)
            m.Translate(static_cast<float>(-s.scaleCenterX), static_cast<float>(-s.scaleCenterY), 0);
    }
    const bool rotationCentred = s.rotateCenterX != 0 || s.rotateCenterY != 0;
    if (rotationCentred)
        m.Translate(static_cast<float>(s.rotateCenterX), static_cast<float>(s.rotateCenterY), 0);
    // Angles are negated, so a stored 90 takes (1, 0) to (0, -1). A point turns about x first,
    // then y, then z.
    if (s.rotateZ != 0)
        m.Rotate(static_cast<float>(-s.rotateZ), VtGraphicMatrix::kAxisZ);
    if (s.rotateY != 0)
        m.Rotate(static_cast<float>(-s.rotateY), VtGraphicMatrix::kAxisY);
    if (s.rotateX != 0)
        m.Rotate(static_cast<float>(-s.rotateX), VtGraphicMatrix::kAxisX);
    if (rotationCentred)
        m.Translate(static_cast<float>(-s.rotateCenterX), static_cast<float>(-s.rotateCenterY), 0);
}

void VtGraphicStateStack::Translate_Set(double x, double y)
{
    m_current.translateX = x;
    m_current.translateY = y;
    Apply();
}

void VtGraphicStateStack::Translate_Add(double x, double y)
{
    Translate_Set(m_current.translateX + x, m_current.translateY + y);
}

void VtGraphicStateStack::Translate_Get(double* x, double* y) const
{
    *x = m_current.translateX;
    *y = m_current.translateY;
}

void VtGraphicStateStack::Scale_Set(double x, double y)
{
    m_current.scaleX = x;
    m_current.scaleY = y;
    Apply();
}

void VtGraphicStateStack::ScaleCenter_Set(double x, double y)
{
    m_current.scaleCenterX = x;
    m_current.scaleCenterY = y;
    Apply();
}

void VtGraphicStateStack::Rotate_Set(double x, double y, double z)
{
    m_current.rotateX = x;
    m_current.rotateY = y;
    m_current.rotateZ = z;
    Apply();
}

void VtGraphicStateStack::RotateCenter_Set(double x, double y)
{
    m_current.rotateCenterX = x;
    m_current.rotateCenterY = y;
    Apply();
}

// Colours fade relative to what is already set, also within one level: with alpha at 0.5,
// Alpha_Set(0.5) leaves 0.25, and a second such call leaves 0.125.
double VtGraphicStateStack::Combine(double given, double current) const
{
    if (m_current.absoluteColor || m_current.pushCount <= 0)
        return given;
    return given * current;
}

void VtGraphicStateStack::Color_Set(double r, double g, double b)
{
    m_current.red = Combine(r, m_current.red);
    m_current.green = Combine(g, m_current.green);
    m_current.blue = Combine(b, m_current.blue);
}

void VtGraphicStateStack::Color_Get(double* r, double* g, double* b) const
{
    *r = m_current.red;
    *g = m_current.green;
    *b = m_current.blue;
}

void VtGraphicStateStack::Alpha_Set(double a)
{
    m_current.alpha = Combine(a, m_current.alpha);
}

double VtGraphicStateStack::Alpha_Get() const
{
    return m_current.alpha;
}

void VtGraphicStateStack::AbsoluteColor_Set(int flag)
{
    // The flag is part of the saved state, so a push inherits it and a pop brings the earlier one
    // back.
    m_current.absoluteColor = flag;
}

void VtGraphicStateStack::ClipRect_Set(const VtRect& rect)
{
    m_current.clipRect = rect;
    ClipRect_Apply();
}

VtRect VtGraphicStateStack::ClipRect_Get() const
{
    return m_current.clipRect;
}

void VtGraphicStateStack::ClipRect_Apply() const
{
    const VtRect viewport = VtDevice_GetViewport();
    const VtRect screen = VtDevice_GetScreenRect();
    // A screen without size would make the scales below divide by zero; the previous scissor box
    // then stays.
    if (screen.width <= 0 || screen.height <= 0)
        return;
    const double sx = viewport.width / screen.width;
    const double sy = viewport.height / screen.height;
    const VtRect& clip = m_current.clipRect;
    const bool offscreen = m_frameBuffer.IsOffscreenBound() && m_current.pushCount > 0;
    // GL counts the scissor box from the bottom, logical y from the top, so the window case flips
    // it. With a viewport 640 high, a screen 320 high and a clip at y 10 of height 50, the box
    // starts at 640 - 60 * 2 = 520; offscreen it starts at 20.
    const double top = offscreen ? clip.y * sy : viewport.height - (clip.y + clip.height) * sy;
    // GL rejects a negative scissor size, so such a rectangle becomes an empty box that lets
    // nothing through.
    const int width = static_cast<int>(std::max(0.0, clip.width * sx));
    const int height = static_cast<int>(std::max(0.0, clip.height * sy));
    m_glState.Scissor_Set(static_cast<int>(clip.x * sx), static_cast<int>(top), width, height);
}

void VtGraphicStateStack::Lighting_Set(int flag)
{
    m_current.lighting = flag;
    Lighting_Apply();
}

void VtGraphicStateStack::Lighting_Apply() const
{
    // Only the value 1 turns lighting on; another non-zero flag leaves it off.
    m_glState.Lighting_Set(m_current.lighting == 1);
}

void VtGraphicStateStack::LightColor_Set(double r, double g, double b)
{
    m_current.lightRed = Combine(r, m_current.lightRed);
    m_current.lightGreen = Combine(g, m_current.lightGreen);
    m_current.lightBlue = Combine(b, m_current.lightBlue);
    LightColor_Apply();
}

void VtGraphicStateStack::LightColor_Apply() const
{
    m_glState.LightColor_Set(static_cast<float>(m_current.lightRed), static_cast<float>(m_current.lightGreen),
                             static_cast<float>(m_current.lightBlue));
}

void VtGraphicStateStack::AdditiveBlend_Set(int flag)
{
    // Nothing goes to GL here.
    m_current.additiveBlend = flag ? 1 : 0;
}

int VtGraphicStateStack::AdditiveBlend_Get() const
{
    return m_current.additiveBlend;
}

uint8_t VtGraphicStateStack::Filter_Get() const
{
    return m_current.filter;
}

void VtGraphicStateStack::LogicOp_Apply() const
{
    m_glState.LogicOpXor_Set(m_current.xorLogicOp != 0);
}
