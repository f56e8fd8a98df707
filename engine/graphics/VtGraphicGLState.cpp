#include "engine/graphics/VtGraphicGLState.h"

#include "engine/graphics/VtGraphicSpriteBatch2D.h"
#include "port/gl/GlFramebufferOES.h"

#include <GLES/gl.h>
#include <algorithm>

#include <utility>

namespace {

// Pieces closer than this to the visible area are drawn anyway.
constexpr float kCullMarginPixels = 1.0f;

} // namespace

void VtGraphicGLState::Batch_Flush() const
{
    if (m_batch)
        m_batch->Flush();
}

void VtGraphicGLState::Forget()
{
    Batch_Flush();
    m_known = 0;
}

void VtGraphicGLState::Restore()
{
    Batch_Flush();
    const std::pair<Value, void (VtGraphicGLState::*)() const> values[] = {
        {kViewport, &VtGraphicGLState::Viewport_Apply}, {kScissor, &VtGraphicGLState::Scissor_Apply},
        {kLighting, &VtGraphicGLState::Lighting_Apply}, {kLightColor, &VtGraphicGLState::LightColor_Apply},
        {kLogicOp, &VtGraphicGLState::LogicOp_Apply},
    };
    for (const auto& [value, apply] : values)
        if (m_known & value)
            (this->*apply)();
}

bool VtGraphicGLState::Changes(Value value, bool differs)
{
    if ((m_known & value) && !differs)
        return false;
    Batch_Flush();
    m_known |= value;
    return true;
}

void VtGraphicGLState::Projection_Set(const VtGraphicMatrix& projection)
{
    m_projection = projection;
}

void VtGraphicGLState::Viewport_Set(const VtRect& viewport)
{
    const int box[4] = {static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.width),
                        static_cast<int>(viewport.height)};
    if (!Changes(kViewport, !std::equal(box, box + 4, m_viewport)))
        return;
    std::copy(box, box + 4, m_viewport);
    Viewport_Apply();
}

void VtGraphicGLState::Viewport_Apply() const
{
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

void VtGraphicGLState::Scissor_Set(int x, int y, int width, int height)
{
    const int box[4] = {x, y, width, height};
    if (!Changes(kScissor, !std::equal(box, box + 4, m_scissor)))
        return;
    std::copy(box, box + 4, m_scissor);
    Scissor_Apply();
}

void VtGraphicGLState::Scissor_Apply() const
{
    glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
}

void VtGraphicGLState::Lighting_Set(bool on)
{
    if (!Changes(kLighting, on != m_lighting))
        return;
    m_lighting = on;
    Lighting_Apply();
}

void VtGraphicGLState::Lighting_Apply() const
{
    if (m_lighting) {
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
}

void VtGraphicGLState::LightColor_Set(float r, float g, float b)
{
    const float colour[3] = {r, g, b};
    if (!Changes(kLightColor, !std::equal(colour, colour + 3, m_lightColor)))
        return;
    std::copy(colour, colour + 3, m_lightColor);
    LightColor_Apply();
}

void VtGraphicGLState::LightColor_Apply() const
{
    const GLfloat ambient[4] = {m_lightColor[0], m_lightColor[1], m_lightColor[2], 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void VtGraphicGLState::LogicOpXor_Set(bool on)
{
    if (!Changes(kLogicOp, on != m_logicOpXor))
        return;
    m_logicOpXor = on;
    LogicOp_Apply();
}

void VtGraphicGLState::LogicOp_Apply() const
{
    if (m_logicOpXor) {
        glLogicOp(GL_XOR);
        glEnable(GL_COLOR_LOGIC_OP);
    } else {
        glDisable(GL_COLOR_LOGIC_OP);
    }
}

void VtGraphicGLState::FrameBuffer_Bind(unsigned frameBuffer)
{
    Batch_Flush();
    port::GlFramebufferOES::Bind(frameBuffer);
}

bool VtGraphicGLState::IsOffscreen(const float* clip, int count, int stride) const
{
    if (count <= 0)
        return true;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < count; ++i, clip += stride) {
        const float w = clip[3];
        if (!(w > 0.0f))
            return false;
        const float x =
            (clip[0] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[2]) + static_cast<float>(m_viewport[0]);
        const float y =
            (clip[1] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[3]) + static_cast<float>(m_viewport[1]);
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    const int left = std::max(m_viewport[0], m_scissor[0]);
    const int right = std::min(m_viewport[0] + m_viewport[2], m_scissor[0] + m_scissor[2]);
    const int bottom = std::max(m_viewport[1], m_scissor[1]);
    const int top = std::min(m_viewport[1] + m_viewport[3], m_scissor[1] + m_scissor[3]);
    if (right <= left || top <= bottom)
        return true;
    return maxX < left - kCullMarginPixels || minX > right + kCullMarginPixels || maxY < bottom - kCullMarginPixels ||
           minY > top + kCullMarginPixels;
}
