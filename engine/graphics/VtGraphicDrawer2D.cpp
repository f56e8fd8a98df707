#include "engine/graphics/VtGraphicDrawer2D.h"

#include "engine/graphics/VtGraphicGLState.h"
#include "engine/graphics/VtGraphicMatrix.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicStateStack.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/ios/VtGraphicTexture2D_IOS.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cmath>

namespace {

constexpr double kFullTurn = 6.28318530718;
constexpr int kClipFloats = 4;

template <typename T> T* Grown(std::vector<T>& buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer.data();
}

} // namespace

VtGraphicDrawer2D::VtGraphicDrawer2D(VtGraphicStateStack& stateStack, VtGraphicResourceManager2D& resourceManager,
                                     VtGraphicGLState& glState)
    : m_stateStack(stateStack), m_resourceManager(resourceManager), m_glState(glState)
{
    m_glState.Batch_Set(&m_batch);
}

VtGraphicDrawer2D::~VtGraphicDrawer2D()
{
    m_glState.Batch_Set(nullptr);
}

void VtGraphicDrawer2D::Texture_Bind(VtGraphicTexture2D* texture)
{
    if (texture == m_lastBound)
        return;
    m_batch.Flush();
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetTextureName() : 0);
    m_lastBound = texture;
}

void VtGraphicDrawer2D::Texture_ForgetBound()
{
    m_batch.Flush();
    m_lastBound = nullptr;
}

void VtGraphicDrawer2D::Texture_Release(const VtGraphicTexture2D* texture)
{
    if (texture == m_lastBound)
        Texture_ForgetBound();
}

void VtGraphicDrawer2D::Batch_Flush()
{
    m_batch.Flush();
}

void VtGraphicDrawer2D::Primitive_Begin() const
{
    const VtGraphicRenderState& s = m_stateStack.Current();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(static_cast<float>(s.red), static_cast<float>(s.green), static_cast<float>(s.blue),
              static_cast<float>(s.alpha));
}

void VtGraphicDrawer2D::Primitive_End() const
{
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

float* VtGraphicDrawer2D::PointBuffer(int count)
{
    return Grown(m_points, static_cast<size_t>(count) * 2);
}

float* VtGraphicDrawer2D::ClipBuffer(int count)
{
    return Grown(m_clip, static_cast<size_t>(count) * kClipFloats);
}

void VtGraphicDrawer2D::Points_Draw(unsigned mode, int count, double offsetX, double offsetY)
{
    VtGraphicMatrix modelView = m_stateStack.ModelView();
    modelView.Translate(static_cast<float>(offsetX), static_cast<float>(offsetY), 0);
    const VtGraphicMatrix toClip = m_glState.Projection() * modelView;
    float* clip = ClipBuffer(count);
    for (int i = 0; i < count; ++i)
        toClip.TransformPoint(m_points[i * 2], m_points[i * 2 + 1], 0, clip + i * kClipFloats);
    m_batch.Flush();
    m_glState.Scissor_Sync();
    Primitive_Begin();
    glVertexPointer(kClipFloats, GL_FLOAT, 0, clip);
    glDrawArrays(mode, 0, count);
    Primitive_End();
}

void VtGraphicDrawer2D::Rect_Fill(double x, double y, double w, double h)
{
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float corners[] = {0, fh, fw, fh, 0, 0, fw, 0};
    std::copy(corners, corners + 8, PointBuffer(4));
    Points_Draw(GL_TRIANGLE_STRIP, 4, x, y);
}

void VtGraphicDrawer2D::Rect_Draw(double x, double y, double w, double h, double lineWidth)
{
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float corners[] = {fw, 0, 0, 0, 0, fh, fw, fh};
    std::copy(corners, corners + 8, PointBuffer(4));
    glLineWidth(static_cast<float>(lineWidth));
    Points_Draw(GL_LINE_LOOP, 4, x, y);
    glLineWidth(1);
}

void VtGraphicDrawer2D::Line_Draw(double x1, double y1, double x2, double y2, double lineWidth)
{
    const float ends[] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                          static_cast<float>(y2)};
    std::copy(ends, ends + 4, PointBuffer(2));
    glLineWidth(static_cast<float>(lineWidth));
    Points_Draw(GL_LINES, 2);
    glLineWidth(1);
}

void VtGraphicDrawer2D::Polygon_Draw(const VtPoint* points, int count, int fill)
{
    if (!points || count <= 0)
        return;
    float* out = PointBuffer(count);
    for (int i = 0; i < count; ++i) {
        out[i * 2] = static_cast<float>(points[i].x);
        out[i * 2 + 1] = static_cast<float>(points[i].y);
    }
    Points_Draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, count);
}

void VtGraphicDrawer2D::Circle_Draw(double x, double y, double radius, int segmentCount, int fill)
{
    if (segmentCount <= 0)
        return;
    float* out = PointBuffer(segmentCount);
    double angle = 0;
    for (int i = 0; i < segmentCount; ++i) {
        out[i * 2] = std::cos(static_cast<float>(angle)) * static_cast<float>(radius) + static_cast<float>(x);
        out[i * 2 + 1] = std::sin(static_cast<float>(angle)) * static_cast<float>(radius) + static_cast<float>(y);
        angle += kFullTurn / segmentCount;
    }
    Points_Draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, segmentCount);
}

void VtGraphicDrawer2D::Clear(double r, double g, double b)
{
    ClearAlpha(r, g, b, 1);
}

void VtGraphicDrawer2D::ClearAlpha(double r, double g, double b, double a)
{
    m_batch.Flush();
    m_glState.Scissor_Sync();
    glClearColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VtGraphicDrawer2D::Image_Draw(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX,
                                   double sourceY, int cornerOrder)
{
    if (texture)
        texture->DrawPart(x, y, w, h, sourceX, sourceY, cornerOrder);
}

void VtGraphicDrawer2D::ImageFile_DrawPart(const char* fileName, double x, double y, double w, double h, double sourceX,
                                           double sourceY, int cornerOrder)
{
    Image_Draw(m_resourceManager.Image_Load(fileName), x, y, w, h, sourceX, sourceY, cornerOrder);
}

void VtGraphicDrawer2D::Image_DrawVertices(VtGraphicTexture2D* texture, int count, const VtPoint* vertices,
                                           const VtPoint* texturePoints, int mode)
{
    if (texture)
        texture->DrawVertices(count, vertices, texturePoints, mode);
}

void VtGraphicDrawer2D::Triangles_Draw(VtGraphicTexture2D* texture, const VtGraphicSpriteBatch2D::Blend& blend,
                                       int count, const TAG_Texture2D_VertexPoint* vertices,
                                       const TAG_Texture2D_TexturePoint* texturePoints)
{
    // As GL would, a list of triangles ignores the vertices of a last, unfinished one.
    count -= count % 3;
    // No alpha leaves every pixel as it was, whichever blend function (not so the XOR logic op).
    const bool invisible = !(blend.colour[3] > 0.0f) && !m_stateStack.Current().xorLogicOp;
    if (count <= 0 || invisible)
        return;
    const VtGraphicMatrix toClip = m_glState.Projection() * m_stateStack.ModelView();
    float* clip = ClipBuffer(count);
    for (int i = 0; i < count; ++i)
        toClip.TransformPoint(vertices[i].x, vertices[i].y, vertices[i].z, clip + i * kClipFloats);
    if (m_glState.IsOffscreen(clip, count, kClipFloats))
        return;
    m_glState.Scissor_SyncFor(clip, count, kClipFloats);
    Texture_Bind(texture);
    VtGraphicSpriteBatch2D::Key key;
    key.blendSource = blend.source;
    key.blendDestination = blend.destination;
    key.filter = m_stateStack.Filter_Get();
    m_batch.Key_Set(key);
    for (int i = 0; i < count; ++i)
        m_batch.Vertex_Add(clip + i * kClipFloats, texturePoints[i].u, texturePoints[i].v, blend.colour);
}
