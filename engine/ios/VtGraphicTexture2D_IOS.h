#pragma once
// The platform half of a texture: decoded pictures, pixel buffers and system-font text
// uploaded to OpenGL ES 1.1 at power-of-two sizes (at most 2048 a side), and the textured
// draws. A texture that could not be made stays not ready and draws nothing. The two
// polygon vertex buffer groups only grow.

#include "engine/graphics/VtGraphicSpriteBatch2D.h"
#include "engine/graphics/VtTextureOpacity.h"
#include "engine/platform/system/VtPoint.h"

#include <cstdint>
#include <optional>

class VtGraphicTexture2D;

namespace port {
struct DecodedImage;
}

struct TAG_Texture2D_VertexPoint {
    float x, y, z;
};

struct TAG_Texture2D_TexturePoint {
    float u, v;
};

struct TAG_Texture2D_Buffer {
    int32_t countAlloced;
    int32_t countAssigned;
    TAG_Texture2D_VertexPoint* pVertexList;
    TAG_Texture2D_TexturePoint* pTextureList;
};

class VtGraphicTexture2D_IOS {
  public:
    enum PixelFormat { kRGBA8888 = 1, kRGB565 = 2, kA8 = 3, kRGBA4444 = 4 };

    VtGraphicTexture2D_IOS();
    ~VtGraphicTexture2D_IOS();
    VtGraphicTexture2D_IOS(const VtGraphicTexture2D_IOS&) = delete;
    VtGraphicTexture2D_IOS& operator=(const VtGraphicTexture2D_IOS&) = delete;

    // Uploads pixels of the given format and texture size; the common end of every constructor.
    bool initWithData(const void* data, int pixelFormat, unsigned pixelsWide, unsigned pixelsHigh, VtPoint contentSize);
    // Straight-alpha RGBA: with alpha becomes premultiplied 8888, without 565. The pixels are
    // changed in place, so a caller that is done with the image moves it in.
    bool initWithImage(port::DecodedImage image);
    // Zero-filled 8888 for off-screen drawing.
    bool initWithSize(int width, int height);
    // 32-bit RGBA rows; flag 0 keeps 8888, flag 1 packs 4444.
    bool initWithBitmapPixelBuffer(int formatFlag, int width, int height, const void* pixels);
    // White text in an A 8 texture of the dimensions' power-of-two size.
    bool initWithString(const char* text, VtPoint dimensions, int alignment, const char* fontName, float fontSize,
                        float fontStrokeWidth);

    // The draws hand their triangles to the renderer's drawer, bound as `texture` (this
    // texture's portable half).
    void DrawTexture(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX,
                     double sourceY, double sourceW, double sourceH, int cornerOrder);
    void DrawTextureWithVertex(VtGraphicTexture2D* texture, int count, const VtPoint* vertices,
                               const VtPoint* texturePoints, int mode);
    // Colour and blend function of a textured draw, from the render state's alpha and additive flag.
    VtGraphicSpriteBatch2D::Blend Blending_Apply() const;

    unsigned name() const { return _name; }
    float GetWidth() const { return _size[0]; }
    float GetHeight() const { return _size[1]; }
    unsigned PixelsWide() const { return _width; }
    unsigned PixelsHigh() const { return _height; }
    int Format() const { return _format; }
    float MaxS() const { return _maxS; }
    float MaxT() const { return _maxT; }
    bool HasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }
    bool IsReady() const { return m_ready; }
    int ImageWidth() const { return m_nImageWidth; }
    int ImageHeight() const { return m_nImageHeight; }
    VtPoint StringDrawingSize() const { return m_stringDrawingSize; }
    // Its opaque texels, known for pictures and 8888 pixel buffers; null for the others.
    const VtTextureOpacity* Opacity() const { return m_opacity ? &*m_opacity : nullptr; }

  private:
    // Texture storage of the texture size with the picture (packed rows of the format) in its top-left
    // corner, cropped to the texture; padding that filtering never reads is left as GL gives it.
    bool UploadPicture(const uint8_t* picture, int pictureWidth, int pictureHeight, int pixelFormat, int textureWidth,
                       int textureHeight, VtPoint contentSize);
    void VertexBuffer_Initialize();
    void VertexBuffer_Alloc(int group, int count);
    void VertexBuffer_Swap();
    // Fills group 1 from group 0: mode 0 a fan, mode 1 triangles around the centre.
    void VertexBuffer_DividePolygon(int mode);
    void VertexBuffer_ComputeCenter(const TAG_Texture2D_Buffer& polygon, TAG_Texture2D_VertexPoint* centre,
                                    TAG_Texture2D_TexturePoint* textureCentre) const;
    void VertexBuffer_Finalize();

    unsigned _name = 0;
    float _size[2] = {0, 0};
    unsigned _width = 0;
    unsigned _height = 0;
    int _format = 0;
    float _maxS = 0;
    float _maxT = 0;
    bool hasPremultipliedAlpha_ = false;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    bool m_ready = false;
    VtPoint m_stringDrawingSize;
    TAG_Texture2D_Buffer m_bufferGroupList[2] = {};
    int m_bufferDrawIndex = 0;
    std::optional<VtTextureOpacity> m_opacity;
};
