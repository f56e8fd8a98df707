#pragma once
// The renderer's primitive drawer: untextured rectangles, lines, polygons and circles in
// the current render state's colour and alpha, clears, textured draws, and the one-entry
// texture bind cache every textured draw goes through. The vertex scratch buffer only grows.

#include "engine/platform/system/VtPoint.h"

#include <vector>

class VtGraphicResourceManager2D;
class VtGraphicStateStack;
class VtGraphicTexture2D;

class VtGraphicDrawer2D {
  public:
    VtGraphicDrawer2D(VtGraphicStateStack& stateStack, VtGraphicResourceManager2D& resourceManager);

    // Binds the texture unless it was the last one bound through here.
    void Texture_Bind(VtGraphicTexture2D* texture);
    // Called by every new texture, which may reuse an address or a GL name.
    void Texture_ForgetBound() { m_lastBound = nullptr; }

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

  private:
    void Primitive_Begin() const;
    void Primitive_End() const;
    // Draws the first `count` points of the scratch buffer, two floats each.
    void Points_Draw(unsigned mode, int count) const;
    float* Scratch(int floatCount);

    VtGraphicStateStack& m_stateStack;
    VtGraphicResourceManager2D& m_resourceManager;
    VtGraphicTexture2D* m_lastBound = nullptr;
    std::vector<float> m_scratch;
};
