#pragma once
// The renderer's primitive drawer: untextured rectangles, lines, polygons and circles in
// the current render state's colour and alpha, clears, textured draws, and the one-entry
// texture bind cache every textured draw goes through. Every vertex is taken into clip space
// here (the projection and model-view folded in the way GL folds them). Textured pieces wait
// in the sprite batch, so consecutive pieces on one texture go out in one draw call; a piece
// wholly off screen, or with an alpha that rounds to 0, is dropped before it binds anything.
// Each piece tells the batch where it lies and, from its texture's opaque texels, which of its
// pixels it paints opaque. Scratch buffers only grow.

#include "engine/graphics/VtGraphicSpriteBatch2D.h"
#include "engine/platform/system/VtPoint.h"

#include <vector>

class VtGraphicGLState;
class VtGraphicResourceManager2D;
class VtGraphicStateStack;
class VtGraphicTexture2D;
class VtGraphicTexture2D_IOS;
class VtTextureOpacity;
struct TAG_Texture2D_TexturePoint;
struct TAG_Texture2D_VertexPoint;

class VtGraphicDrawer2D {
  public:
    VtGraphicDrawer2D(VtGraphicStateStack& stateStack, VtGraphicResourceManager2D& resourceManager,
                      VtGraphicGLState& glState);
    ~VtGraphicDrawer2D();
    VtGraphicDrawer2D(const VtGraphicDrawer2D&) = delete;
    VtGraphicDrawer2D& operator=(const VtGraphicDrawer2D&) = delete;

    // Pieces from here on are drawn with the texture (bound when they are drawn).
    void Texture_Bind(VtGraphicTexture2D* texture);
    // Called by every new texture, which may reuse an address or a GL name.
    void Texture_ForgetBound();
    // Called before a texture's GL texture is deleted or replaced: waiting pieces are drawn.
    void Texture_Release(const VtGraphicTexture2D* texture);
    // Draws the waiting pieces: before anything reads pixels or calls GL itself.
    void Batch_Flush();

    void Rect_Fill(double x, double y, double w, double h);
    void Rect_Draw(double x, double y, double w, double h, double lineWidth);
    void Line_Draw(double x1, double y1, double x2, double y2, double lineWidth);
    // fill: 0 outline, 1 filled.
    void Polygon_Draw(const VtPoint* points, int count, int fill);
    void Circle_Draw(double x, double y, double radius, int segmentCount, int fill);
    void Clear(double r, double g, double b);
    void ClearAlpha(double r, double g, double b, double a);

    void Image_Draw(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX, double sourceY,
                    int cornerOrder);
    // Loads the file from the application bundle through the texture cache; a missing file draws nothing.
    void ImageFile_DrawPart(const char* fileName, double x, double y, double w, double h, double sourceX,
                            double sourceY, int cornerOrder);
    void Image_DrawVertices(VtGraphicTexture2D* texture, int count, const VtPoint* vertices,
                            const VtPoint* texturePoints, int mode);
    // `count` / 3 textured triangles in the current model-view's space, texture points as
    // fractions of the texture: dropped when wholly off screen or without alpha, else bound and
    // batched.
    void Triangles_Draw(VtGraphicTexture2D* texture, const VtGraphicSpriteBatch2D::Blend& blend, int count,
                        const TAG_Texture2D_VertexPoint* vertices, const TAG_Texture2D_TexturePoint* texturePoints);

  private:
    // Where the piece lies and which of its pixels it paints opaque; `opacity` is null when the
    // piece cannot paint opaque pixels (its alpha, blend function or logic op).
    void Footprint_Find(const float* clip, int count, const TAG_Texture2D_TexturePoint* texturePoints,
                        const VtTextureOpacity* opacity, const VtGraphicTexture2D_IOS* platform,
                        VtGraphicSpriteBatch2D::Footprint* footprint) const;
    static bool QuadCorners(const float* clip, const TAG_Texture2D_TexturePoint* texturePoints, int corners[4]);
    void OpaqueArea_Find(const float* clip, const TAG_Texture2D_TexturePoint* texturePoints, const float texels[4],
                         const VtTextureOpacity& opacity, float textureWidth, float textureHeight,
                         VtGraphicSpriteBatch2D::Footprint* footprint) const;
    void Primitive_Begin() const;
    void Primitive_End() const;
    // Takes the first `count` points of the point buffer (x, y pairs in the current model-view's
    // space, moved by the offset) into clip space and draws them.
    void Points_Draw(unsigned mode, int count, double offsetX = 0, double offsetY = 0);
    float* PointBuffer(int count);
    float* ClipBuffer(int count);

    VtGraphicStateStack& m_stateStack;
    VtGraphicResourceManager2D& m_resourceManager;
    VtGraphicGLState& m_glState;
    VtGraphicSpriteBatch2D m_batch;
    VtGraphicTexture2D* m_lastBound = nullptr;
    std::vector<float> m_points;
    std::vector<float> m_clip;
};
