/*
 * Shadows the GL values the renderer shares, so that a setter can tell whether GL must change and
 * the waiting batch must be drawn first. The viewport, lighting and logic op setters share one
 * path: Changes decides and flushes, the setter stores the value, and its Apply method sends it.
 * The scissor box can lag behind, held back until a draw needs it. Viewport and scissor also give
 * the batch its clip box and IsOffscreen its visible area.
 */
#include "engine/graphics/VtGraphicGLState.h"

#include "engine/graphics/VtGraphicSpriteBatch2D.h"
#include "port/gl/GlFramebufferOES.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cmath>
#include <utility>

namespace {

// Pieces closer than this to the visible area are drawn anyway.
constexpr float kCullMarginPixels = 1.0f;

// Whether the scissor box (x, y, width, height) holds every pixel of the inclusive range
// (left, bottom, right, top); an empty range fits in any box.
bool BoxHolds(const int box[4], const int range[4])
{
    if (range[0] > range[2] || range[1] > range[3])
        return true;
    // The box's far edges are exclusive: x 10 with width 5 holds pixels 10 to 14, so a range
    // ending at 15 fails.
    return range[0] >= box[0] && range[2] < box[0] + box[2] && range[1] >= box[1] && range[3] < box[1] + box[3];
}

} // namespace

void VtGraphicGLState::Batch_Set(VtGraphicSpriteBatch2D* batch)
{
    m_batch = batch;
    ClipBox_Send();
}

void VtGraphicGLState::ClipBox_Send() const
{
    if (!m_batch)
        return;
    if ((m_known & (kViewport | kScissor)) != (kViewport | kScissor)) {
        m_batch->ClipBox_Clear();
        return;
    }
    const int left = std::max(m_viewport[0], m_heldScissor[0]);
    const int bottom = std::max(m_viewport[1], m_heldScissor[1]);
    const int right = std::min(m_viewport[0] + m_viewport[2], m_heldScissor[0] + m_heldScissor[2]);
    const int top = std::min(m_viewport[1] + m_viewport[3], m_heldScissor[1] + m_heldScissor[3]);
    // Boxes that do not meet give a size of 0: a viewport ending at 100 and a scissor box starting
    // at 120 would otherwise give -20.
    const int box[4] = {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
    m_batch->ClipBox_Set(box);
}

void VtGraphicGLState::Batch_Flush() const
{
    if (m_batch)
        m_batch->Flush();
}

void VtGraphicGLState::Forget()
{
    Batch_Flush();
    m_known = 0;
    ClipBox_Send();
}

void VtGraphicGLState::Restore()
{
    Batch_Flush();
    const std::pair<Value, void (VtGraphicGLState::*)() const> values[] = {
        {kViewport, &VtGraphicGLState::Viewport_Apply}, {kScissor, &VtGraphicGLState::Scissor_Apply},
        {kLighting, &VtGraphicGLState::Lighting_Apply}, {kLightColor, &VtGraphicGLState::LightColor_Apply},
        {kLogicOp, &VtGraphicGLState::LogicOp_Apply},
    };
    // This goes round Changes, which would see equal values and send nothing. Values not known are
    // skipped, and the scissor sent is the held box, not the one asked for.
    for (const auto& [value, apply] : values)
        if (m_known & value)
            (this->*apply)();
}

bool VtGraphicGLState::Changes(Value value, bool differs)
{
    // An unknown value counts as changed even when the stored one matches, so Lighting_Set(false)
    // after Forget still reaches GL.
    if ((m_known & value) && !differs)
        return false;
    Batch_Flush();
    // The bit is set before GL has the value, so callers must store and send it at once.
    m_known |= value;
    return true;
}

void VtGraphicGLState::Projection_Set(const VtGraphicMatrix& projection)
{
    // No flush is needed: waiting vertices were already taken into clip space with the old
    // projection.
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
    ClipBox_Send();
}

void VtGraphicGLState::Scissor_Set(int x, int y, int width, int height)
{
    const int box[4] = {x, y, width, height};
    std::copy(box, box + 4, m_scissor);
    // Holding the box back means one that is changed and then put back before the next draw costs
    // no flush, as Scissor_Sync then finds both boxes equal.
    const bool batchWaits = m_batch && !m_batch->IsEmpty();
    if (!batchWaits || !(m_known & kScissor))
        Scissor_Sync();
}

void VtGraphicGLState::Scissor_Sync()
{
    if (!Changes(kScissor, !std::equal(m_scissor, m_scissor + 4, m_heldScissor)))
        return;
    std::copy(m_scissor, m_scissor + 4, m_heldScissor);
    Scissor_Apply();
}

void VtGraphicGLState::Scissor_SyncFor(const float* clip, int count, int stride)
{
    float bounds[4];
    if (!(m_known & kScissor) || !WindowBounds(clip, count, stride, bounds)) {
        Scissor_Sync();
        return;
    }
    // The pixels whose centres the triangles may cover, within the viewport; a centre on an
    // edge counts as covered.
    const int covered[4] = {
        std::max(m_viewport[0], static_cast<int>(std::ceil(bounds[0] - 0.5f - kEdgeSlackPixels))),
        std::max(m_viewport[1], static_cast<int>(std::ceil(bounds[1] - 0.5f - kEdgeSlackPixels))),
        std::min(m_viewport[0] + m_viewport[2] - 1, static_cast<int>(std::floor(bounds[2] - 0.5f + kEdgeSlackPixels))),
        std::min(m_viewport[1] + m_viewport[3] - 1, static_cast<int>(std::floor(bounds[3] - 0.5f + kEdgeSlackPixels))),
    };
    // Bounds from 10.2 to 20.4 cover pixels 10 to 19. With a held box 100 wide and one of 50 asked
    // for, both from 0, that piece needs no change; one reaching pixel 60 does.
    if (!(BoxHolds(m_heldScissor, covered) && BoxHolds(m_scissor, covered)))
        Scissor_Sync();
}

void VtGraphicGLState::Scissor_Apply() const
{
    glScissor(m_heldScissor[0], m_heldScissor[1], m_heldScissor[2], m_heldScissor[3]);
    ClipBox_Send();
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
        // The material follows the current colour, so the ambient light scales it: 0.8 under 0.5
        // gives 0.4.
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
    // Waiting pieces belong to the framebuffer bound so far. The viewport is left alone, so a
    // caller changing target must set it too.
    Batch_Flush();
    port::GlFramebufferOES::Bind(frameBuffer);
}

bool VtGraphicGLState::WindowPoint(const float* clip, float* x, float* y) const
{
    const float w = clip[3];
    // This form of the test also rejects a NaN. With w 1, x 0.5 and a viewport 320 wide from 0, x
    // becomes 1.5 * 0.5 * 320 = 240.
    if (!(w > 0.0f))
        return false;
    *x = (clip[0] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[2]) + static_cast<float>(m_viewport[0]);
    *y = (clip[1] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[3]) + static_cast<float>(m_viewport[1]);
    return true;
}

bool VtGraphicGLState::WindowBounds(const float* clip, int count, int stride, float bounds[4]) const
{
    for (int i = 0; i < count; ++i, clip += stride) {
        float x = 0.0f, y = 0.0f;
        if (!WindowPoint(clip, &x, &y))
            return false;
        bounds[0] = i == 0 ? x : std::min(bounds[0], x);
        bounds[1] = i == 0 ? y : std::min(bounds[1], y);
        bounds[2] = i == 0 ? x : std::max(bounds[2], x);
        bounds[3] = i == 0 ? y : std::max(bounds[3], y);
    }
    return true;
}

bool VtGraphicGLState::IsOffscreen(const float* clip, int count, int stride) const
{
    if (count <= 0)
        return true;
    float bounds[4];
    // A vertex behind the eye leaves no usable bounds, so the piece is kept rather than lost.
    if (!WindowBounds(clip, count, stride, bounds))
        return false;
    const float minX = bounds[0], minY = bounds[1], maxX = bounds[2], maxY = bounds[3];
    // Culling uses the box asked for, not the held one, since the piece must look as if drawn
    // under it.
    const int left = std::max(m_viewport[0], m_scissor[0]);
    const int right = std::min(m_viewport[0] + m_viewport[2], m_scissor[0] + m_scissor[2]);
    const int bottom = std::max(m_viewport[1], m_scissor[1]);
    const int top = std::min(m_viewport[1] + m_viewport[3], m_scissor[1] + m_scissor[3]);
    if (right <= left || top <= bottom)
        return true;
    // With a left edge of 0, a piece ending at -0.5 is kept and one ending at -1.5 is dropped.
    return maxX < left - kCullMarginPixels || minX > right + kCullMarginPixels || maxY < bottom - kCullMarginPixels ||
           minY > top + kCullMarginPixels;
}
