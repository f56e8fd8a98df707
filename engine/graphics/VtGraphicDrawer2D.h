#pragma once
// The renderer's primitive drawer: untextured rectangles, lines, polygons and circles in
// the current render state's colour and alpha, clears, textured draws, and the one-entry
// texture bind cache every textured draw goes through. Every vertex is taken into clip space
// here (the projection and model-view folded in the way GL folds them). Textured pieces wait
// in the sprite batch, so consecutive pieces on one texture go out in one draw call; a piece
// wholly off screen, or without alpha, is dropped before it binds anything. Scratch buffers
// only grow.

#include "engine/graphics/VtGraphicSpriteBatch2D.h"
#include "engine/platform/system/VtPoint.h"

#include <vector>

class VtGraphicGLState;
class VtGraphicResourceManager2D;
class VtGraphicStateStack;
class VtGraphicTexture2D;
struct TAG_Texture2D_TexturePoint;
struct TAG_Texture2D_VertexPoint;

class VtGraphicDrawer2D {
  public:
    VtGraphicDrawer2D(VtGraphicStateStack& stateStack, VtGraphicResourceManager2D& resourceManager,
                      VtGraphicGLState& glState);
    ~VtGraphicDrawer2D();
    VtGraphicDrawer2D(const VtGraphicDrawer2D&) = delete;
    VtGraphicDrawer2D& operator=(const VtGraphicDrawer2D&) = delete;

    // Binds the texture unless it was the last one bound through here; pieces waiting on the
    // texture bound before are drawn first.
    void Texture_Bind(VtGraphicTexture2D* texture);
    // Called by every new texture, which may reuse an address or a GL name.
    void Texture_ForgetBound();
    // Called before a texture's GL texture is deleted or replaced: pieces waiting on it are drawn.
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
