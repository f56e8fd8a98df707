#include "engine/graphics/VtGraphicStateStack.h"

#include "engine/graphics/VtGraphicFrameBuffer2D.h"
#include "engine/platform/device/VtDevice.h"

#include <GLES/gl.h>
#include <algorithm>

namespace {

VtRect WholeLogicalScreen()
{
    const VtRect screen = VtDevice_GetScreenRect();
    return VtRect::Make(0, 0, screen.width, screen.height);
}

} // namespace

VtGraphicStateStack::VtGraphicStateStack(const VtGraphicFrameBuffer2D& frameBuffer) : m_frameBuffer(frameBuffer)
{
    m_current.absoluteColor = 1;
    m_current.pushCount = 0;
    Reset();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    Push();
    m_current.absoluteColor = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
}

void VtGraphicStateStack::Push()
{
    ++m_current.pushCount;
    m_stack.Push(m_current);
    glPushMatrix();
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
    m_current = m_stack.Top();
    glPopMatrix();
    ClipRect_Apply();
    m_stack.Pop();
    Lighting_Apply();
    Filter_Apply();
    LogicOp_Apply();
}

void VtGraphicStateStack::Reset()
{
    // The matrix ends as the identity, so the field-by-field re-applies are skipped.
    m_suppressApply = true;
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
    m_current.filter = 1;
    Filter_Apply();
    m_current.additiveBlend = 0;
    m_current.xorLogicOp = 0;
    LogicOp_Apply();
    glLoadIdentity();
    m_current.absoluteColor = 0;
    m_suppressApply = false;
}

void VtGraphicStateStack::Apply()
{
    if (m_suppressApply)
        return;
    const VtGraphicRenderState& s = m_current;
    glPopMatrix();
    glPushMatrix();
    if (s.translateX != 0 || s.translateY != 0)
        glTranslatef(static_cast<float>(s.translateX), static_cast<float>(s.translateY), 0);
    if (s.scaleX != 1 || s.scaleY != 1) {
        const bool centred = s.scaleCenterX != 0 || s.scaleCenterY != 0;
        if (centred)
            glTranslatef(static_cast<float>(s.scaleCenterX), static_cast<float>(s.scaleCenterY), 0);
        glScalef(static_cast<float>(s.scaleX), static_cast<float>(s.scaleY), 1);
        if (centred)
            glTranslatef(static_cast<float>(-s.scaleCenterX), static_cast<float>(-s.scaleCenterY), 0);
    }
    const bool rotationCentred = s.rotateCenterX != 0 || s.rotateCenterY != 0;
    if (rotationCentred)
        glTranslatef(static_cast<float>(s.rotateCenterX), static_cast<float>(s.rotateCenterY), 0);
    if (s.rotateZ != 0)
        glRotatef(static_cast<float>(-s.rotateZ), 0, 0, 1);
    if (s.rotateY != 0)
        glRotatef(static_cast<float>(-s.rotateY), 0, 1, 0);
    if (s.rotateX != 0)
        glRotatef(static_cast<float>(-s.rotateX), 1, 0, 0);
    if (rotationCentred)
        glTranslatef(static_cast<float>(-s.rotateCenterX), static_cast<float>(-s.rotateCenterY), 0);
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
    if (screen.width <= 0 || screen.height <= 0)
        return;
    const double sx = viewport.width / screen.width;
    const double sy = viewport.height / screen.height;
    const VtRect& clip = m_current.clipRect;
    const bool offscreen = m_frameBuffer.IsOffscreenBound() && m_current.pushCount > 0;
    const double top = offscreen ? clip.y * sy : viewport.height - (clip.y + clip.height) * sy;
    const GLsizei width = static_cast<GLsizei>(std::max(0.0, clip.width * sx));
    const GLsizei height = static_cast<GLsizei>(std::max(0.0, clip.height * sy));
    glScissor(static_cast<GLint>(clip.x * sx), static_cast<GLint>(top), width, height);
}

void VtGraphicStateStack::Lighting_Set(int flag)
{
    m_current.lighting = flag;
    Lighting_Apply();
}

void VtGraphicStateStack::Lighting_Apply() const
{
    if (m_current.lighting == 1) {
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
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
    const GLfloat ambient[4] = {static_cast<GLfloat>(m_current.lightRed), static_cast<GLfloat>(m_current.lightGreen),
                                static_cast<GLfloat>(m_current.lightBlue), 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void VtGraphicStateStack::AdditiveBlend_Set(int flag)
{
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

void VtGraphicStateStack::Filter_Apply() const
{
    const GLint filter = m_current.filter == 1 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void VtGraphicStateStack::LogicOp_Apply() const
{
    if (m_current.xorLogicOp) {
        glLogicOp(GL_XOR);
        glEnable(GL_COLOR_LOGIC_OP);
    } else {
        glDisable(GL_COLOR_LOGIC_OP);
    }
}
