#include "engine/graphics/VtGraphicDrawer2D.h"

#include "engine/graphics/VtGraphicGLState.h"
#include "engine/graphics/VtGraphicMatrix.h"
#include "engine/graphics/VtGraphicResourceManager2D.h"
#include "engine/graphics/VtGraphicStateStack.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtTextureOpacity.h"
#include "engine/ios/VtGraphicTexture2D_IOS.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cmath>

namespace {

constexpr double kFullTurn = 6.28318530718;
constexpr int kClipFloats = 4;
// An alpha under half an 8-bit step rounds to 0: whatever the blend function, the piece leaves
// every pixel as it was.
constexpr float kLeastVisibleAlpha = 0.5f / 255.0f;
// Window coordinates standing for "anywhere" when a vertex lies behind the eye.
constexpr float kAnywhere = 1.0e6f;
constexpr int kRectangleVertices = 6;
// How far a drawn rectangle's fourth corner may lie from where its other three put it.
constexpr float kParallelSlackPixels = 1.0f / 64;

// Whether blending a source of alpha 1 leaves the source as it is (as with blending off).
bool CopiesOpaqueSource(const VtGraphicSpriteBatch2D::Blend& blend)
{
    return blend.colour[3] == 1.0f && blend.destination == GL_ONE_MINUS_SRC_ALPHA &&
           (blend.source == GL_ONE || blend.source == GL_SRC_ALPHA);
}

// The box (u0, v0, u1, v1) of the texture points, in texels of a texture of that size.
void TexelBounds(const TAG_Texture2D_TexturePoint* points, int count, float width, float height, float box[4])
{
    box[0] = box[2] = points[0].u * width;
    box[1] = box[3] = points[0].v * height;
    for (int i = 1; i < count; ++i) {
        box[0] = std::min(box[0], points[i].u * width);
        box[2] = std::max(box[2], points[i].u * width);
        box[1] = std::min(box[1], points[i].v * height);
        box[3] = std::max(box[3], points[i].v * height);
    }
}

int FloorOf(float value)
{
    return static_cast<int>(std::floor(value));
}

int CeilOf(float value)
{
    return static_cast<int>(std::ceil(value));
}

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
    m_batch.Texture_Set(texture ? texture->GetTextureName() : 0);
    m_lastBound = texture;
}

void VtGraphicDrawer2D::Texture_ForgetBound()
{
    m_batch.Flush();
    m_batch.Texture_Forget();
    m_lastBound = nullptr;
}

void VtGraphicDrawer2D::Texture_Release(const VtGraphicTexture2D* texture)
{
    // Waiting pieces may be drawn with it, whichever texture came last.
    m_batch.Flush();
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
    const bool logicOp = m_stateStack.Current().xorLogicOp;
    // Not so with the XOR logic op, which changes pixels whatever the alpha.
    const bool invisible = !(blend.colour[3] >= kLeastVisibleAlpha) && !logicOp;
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
    VtGraphicSpriteBatch2D::Footprint footprint;
    VtGraphicSpriteBatch2D::Key key;
    key.blendSource = blend.source;
    key.blendDestination = blend.destination;
    key.filter = m_stateStack.Filter_Get();
    const VtGraphicTexture2D_IOS* platform = texture ? texture->GetPlatformTexture() : nullptr;
    const VtTextureOpacity* opacity = platform ? platform->Opacity() : nullptr;
    Footprint_Find(clip, count, texturePoints, !logicOp && CopiesOpaqueSource(blend) ? opacity : nullptr, platform,
                   &footprint);
    m_batch.Key_Set(key);
    m_batch.Piece_Begin(footprint);
    for (int i = 0; i < count; ++i)
        m_batch.Vertex_Add(clip + i * kClipFloats, texturePoints[i].u, texturePoints[i].v, blend.colour);
}

void VtGraphicDrawer2D::Footprint_Find(const float* clip, int count, const TAG_Texture2D_TexturePoint* texturePoints,
                                       const VtTextureOpacity* opacity, const VtGraphicTexture2D_IOS* platform,
                                       VtGraphicSpriteBatch2D::Footprint* footprint) const
{
    float* bounds = footprint->bounds;
    if (!m_glState.WindowBounds(clip, count, kClipFloats, bounds)) {
        bounds[0] = bounds[1] = -kAnywhere;
        bounds[2] = bounds[3] = kAnywhere;
    }
    if (!opacity)
        return;
    float texels[4];
    TexelBounds(texturePoints, count, static_cast<float>(platform->PixelsWide()),
                static_cast<float>(platform->PixelsHigh()), texels);
    // Linear filtering reads a texel beyond the ones the texture points reach, each side.
    footprint->allOpaque =
        opacity->IsOpaque(FloorOf(texels[0]) - 1, FloorOf(texels[1]) - 1, CeilOf(texels[2]) + 1, CeilOf(texels[3]) + 1);
    if (count == kRectangleVertices)
        OpaqueArea_Find(clip, texturePoints, texels, *opacity, static_cast<float>(platform->PixelsWide()),
                        static_cast<float>(platform->PixelsHigh()), footprint);
}

// The four corners, in order round, of two triangles that share a side (as a drawn rectangle's
// two are, whether as a strip or a fan): false when they share no side.
bool VtGraphicDrawer2D::QuadCorners(const float* clip, const TAG_Texture2D_TexturePoint* texturePoints, int corners[4])
{
    const auto same = [clip, texturePoints](int a, int b) {
        return std::equal(clip + a * kClipFloats, clip + (a + 1) * kClipFloats, clip + b * kClipFloats) &&
               texturePoints[a].u == texturePoints[b].u && texturePoints[a].v == texturePoints[b].v;
    };
    int shared[2];
    int sharedCount = 0, ownFirst = -1, ownSecond = -1;
    for (int a = 0; a < 3; ++a) {
        int partner = -1;
        for (int b = 3; b < 6 && partner < 0; ++b)
            partner = same(a, b) ? b : -1;
        if (partner < 0) {
            ownFirst = a;
        } else if (sharedCount < 2) {
            shared[sharedCount++] = a;
        }
    }
    if (sharedCount != 2 || ownFirst < 0)
        return false;
    for (int b = 3; b < 6; ++b) {
        if (!same(shared[0], b) && !same(shared[1], b))
            ownSecond = b;
    }
    if (ownSecond < 0)
        return false;
    // The side they share is a diagonal: the others' corners lie either side of it.
    corners[0] = ownFirst;
    corners[1] = shared[0];
    corners[2] = ownSecond;
    corners[3] = shared[1];
    return true;
}

// For a parallelogram (two triangles sharing a side, as a drawn rectangle is under any turn,
// scale or mirror) whose texture is an upright texel box: the pixels whose texture samples read
// opaque texels only, half a texel in from the sides of an opaque box (all its pixels when every
// texel the piece reads is opaque), less GL's slack.
void VtGraphicDrawer2D::OpaqueArea_Find(const float* clip, const TAG_Texture2D_TexturePoint* texturePoints,
                                        const float texels[4], const VtTextureOpacity& opacity, float textureWidth,
                                        float textureHeight, VtGraphicSpriteBatch2D::Footprint* footprint) const
{
    int corners[4];
    if (!QuadCorners(clip, texturePoints, corners))
        return;
    float window[4][2], texel[4][2];
    for (int i = 0; i < 4; ++i) {
        if (!m_glState.WindowPoint(clip + corners[i] * kClipFloats, &window[i][0], &window[i][1]))
            return;
        texel[i][0] = texturePoints[corners[i]].u * textureWidth;
        texel[i][1] = texturePoints[corners[i]].v * textureHeight;
    }
    // Both sides from corner 0 run along a texture axis, one along each.
    const float side[2][2] = {{texel[1][0] - texel[0][0], texel[1][1] - texel[0][1]},
                              {texel[3][0] - texel[0][0], texel[3][1] - texel[0][1]}};
    const float texelArea = side[0][0] * side[1][1] - side[0][1] * side[1][0];
    if (side[0][0] * side[0][1] != 0.0f || side[1][0] * side[1][1] != 0.0f || texelArea == 0.0f)
        return;
    // The corner opposite corner 0 closes the parallelogram.
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(window[0][axis] + window[2][axis] - window[1][axis] - window[3][axis]) > kParallelSlackPixels ||
            texel[0][axis] + texel[2][axis] != texel[1][axis] + texel[3][axis])
            return;
    }
    // Window = window[0] + map * (texel - texel[0]); the map's columns are a texel's step along u and v.
    const float edge[2][2] = {{window[1][0] - window[0][0], window[1][1] - window[0][1]},
                              {window[3][0] - window[0][0], window[3][1] - window[0][1]}};
    float map[2][2];
    for (int row = 0; row < 2; ++row) {
        map[row][0] = (edge[0][row] * side[1][1] - edge[1][row] * side[0][1]) / texelArea;
        map[row][1] = (edge[1][row] * side[0][0] - edge[0][row] * side[1][0]) / texelArea;
    }
    const float pixelArea = std::fabs(map[0][0] * map[1][1] - map[0][1] * map[1][0]);
    if (!(pixelArea > 0.0f))
        return;
    float inset = 0.0f;
    if (!footprint->allOpaque) {
        if (!opacity.IsOpaque(FloorOf(texels[0]), FloorOf(texels[1]), CeilOf(texels[2]), CeilOf(texels[3])))
            return;
        inset = 0.5f;
    }
    // GL's slack, in texels: the distance between the sides along one axis per texel of the other.
    const float slackU = VtGraphicGLState::kEdgeSlackPixels * std::hypot(map[0][1], map[1][1]) / pixelArea;
    const float slackV = VtGraphicGLState::kEdgeSlackPixels * std::hypot(map[0][0], map[1][0]) / pixelArea;
    const float core[4] = {texels[0] + inset + slackU, texels[1] + inset + slackV, texels[2] - inset - slackU,
                           texels[3] - inset - slackV};
    if (!(core[0] < core[2] && core[1] < core[3]))
        return;
    const float around[4][2] = {{core[0], core[1]}, {core[2], core[1]}, {core[2], core[3]}, {core[0], core[3]}};
    for (int i = 0; i < 4; ++i) {
        const float du = around[i][0] - texel[0][0], dv = around[i][1] - texel[0][1];
        footprint->opaqueArea[i * 2] = window[0][0] + map[0][0] * du + map[0][1] * dv;
        footprint->opaqueArea[i * 2 + 1] = window[0][1] + map[1][0] * du + map[1][1] * dv;
    }
    footprint->hasOpaqueArea = true;
}
