#pragma once
// A texture as engine and game code hold it: an optional name (the key of the renderer's
// texture cache) and the platform texture that owns the GL texture. A texture whose
// platform half could not be made (undecodable bytes, bad format) draws nothing.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

#include <cstddef>
#include <cstdint>

class VtGraphicTexture2D_IOS;

class VtGraphicTexture2D {
  public:
    // Also makes the drawer's bind cache forget its last texture.
    VtGraphicTexture2D();
    ~VtGraphicTexture2D();
    VtGraphicTexture2D(const VtGraphicTexture2D&) = delete;
    VtGraphicTexture2D& operator=(const VtGraphicTexture2D&) = delete;

    // Zero-filled RGBA 8888 texture for off-screen drawing.
    void CreateEmpty(int width, int height);
    // Encoded picture bytes (PNG).
    void CreateFromData(const void* bytes, size_t length);
    void CreateFromString(const char* text, const char* fontName, double width, double height, int alignment,
                          double fontSize, double strokeWidth);
    // 32-bit RGBA pixels, rows of width * 4 bytes; flag 0 keeps 8888, 1 makes 4444.
    void CreateFromPixels(int formatFlag, int width, int height, const void* pixels);

    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    unsigned GetTextureName() const;
    // Content size in texture pixels.
    double GetWidth() const;
    double GetHeight() const;
    VtRect GetRect() const;
    VtPoint GetStringSize() const;
    VtGraphicTexture2D_IOS* GetPlatformTexture() const { return m_platform; }

    void Draw(double x, double y);
    void DrawClipped(double x, double y, double w, double h);
    // Corner order: 0 as is, 1 mirrored left-right, 2 top-bottom, 3 both.
    void DrawPart(double x, double y, double w, double h, double sourceX, double sourceY, int cornerOrder);
    void DrawRegion(double x, double y, double w, double h, double sourceX, double sourceY, double sourceW,
                    double sourceH);
    // A size of 0 or less (w, h, source w or source h) draws the whole content. Textured draws
    // go through the drawer's batch: bound there, and left out when wholly off screen.
    void DrawTexture(double x, double y, double w, double h, double sourceX, double sourceY, double sourceW,
                     double sourceH, int cornerOrder);
    // Texture points in texture pixels; mode 0 fan, 1 around the centre, other: triangles.
    void DrawVertices(int count, const VtPoint* vertices, const VtPoint* texturePoints, int mode);

  private:
    VtGraphicTexture2D_IOS* NewPlatformTexture();
    void DeletePlatformTexture();

    char* m_name = nullptr;
    VtGraphicTexture2D_IOS* m_platform = nullptr;
};
