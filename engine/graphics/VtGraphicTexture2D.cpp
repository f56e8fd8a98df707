/*
 * Wraps a platform texture that holds the image and does the drawing. The Create methods replace
 * it through NewPlatformTexture, so one object can be filled again and again under the same
 * pointer. The simpler draw calls fill in default source values and meet in DrawTexture. While
 * there is no platform texture, sizes read as 0 and drawing does nothing.
 */
#include "engine/graphics/VtGraphicTexture2D.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/ios/VtGraphicTexture2D_IOS.h"
#include "port/graphics/PngReader.h"

#include <cstdlib>
#include <cstring>
#include <utility>

VtGraphicTexture2D::VtGraphicTexture2D()
{
    VtGraphic2D::GetInstance()->Drawer().Texture_ForgetBound();
}

VtGraphicTexture2D::~VtGraphicTexture2D()
{
    std::free(m_name);
    DeletePlatformTexture();
}

// Safe to call repeatedly: m_platform is null after the first call, and the size and draw methods
// test for that. The drawer is told before the delete, while this texture can still give its GL
// name and size.
void VtGraphicTexture2D::DeletePlatformTexture()
{
    if (!m_platform)
        return;
    // A renderer being deleted (or never made) has no pieces waiting.
    if (VtGraphic2D* graphic = VtGraphic2D::Existing())
        graphic->Drawer().Texture_Release(this);
    delete m_platform;
    m_platform = nullptr;
}

// The old platform texture goes first, so a Create call never adds to the earlier image, it
// replaces it.
VtGraphicTexture2D_IOS* VtGraphicTexture2D::NewPlatformTexture()
{
    DeletePlatformTexture();
    m_platform = new VtGraphicTexture2D_IOS();
    return m_platform;
}

void VtGraphicTexture2D::CreateEmpty(int width, int height)
{
    NewPlatformTexture()->initWithSize(width, height);
}

void VtGraphicTexture2D::CreateFromData(const void* bytes, size_t length)
{
    port::DecodedImage image;
    // Decoding comes before the replacement, but a failure also drops the image held so far. The
    // texture then draws nothing instead of showing old content.
    if (!port::PngReader::Decode(bytes, length, &image)) {
        VtDebug_Log("VtGraphicTexture2D : [%s] undecodable image", m_name ? m_name : "");
        DeletePlatformTexture();
        return;
    }
    NewPlatformTexture()->initWithImage(std::move(image));
}

void VtGraphicTexture2D::CreateFromString(const char* text, const char* fontName, double width, double height,
                                          int alignment, double fontSize, double strokeWidth)
{
    NewPlatformTexture()->initWithString(text, VtPoint::Make(width, height), alignment, fontName,
                                         static_cast<float>(fontSize), static_cast<float>(strokeWidth));
}

void VtGraphicTexture2D::CreateFromPixels(int formatFlag, int width, int height, const void* pixels)
{
    NewPlatformTexture()->initWithBitmapPixelBuffer(formatFlag, width, height, pixels);
}

void VtGraphicTexture2D::SetName(const char* name)
{
    std::free(m_name);
    // The texture keeps its own copy, so the caller's string may go away. strdup allocates with
    // malloc, which is why the name is released with std::free.
    m_name = name ? strdup(name) : nullptr;
}

unsigned VtGraphicTexture2D::GetTextureName() const
{
    // GL never hands out 0 as a generated texture name, so it can stand for no texture.
    return m_platform ? m_platform->name() : 0;
}

double VtGraphicTexture2D::GetWidth() const
{
    return m_platform ? m_platform->GetWidth() : 0;
}

double VtGraphicTexture2D::GetHeight() const
{
    return m_platform ? m_platform->GetHeight() : 0;
}

VtRect VtGraphicTexture2D::GetRect() const
{
    return VtRect::Make(0, 0, GetWidth(), GetHeight());
}

VtPoint VtGraphicTexture2D::GetStringSize() const
{
    return m_platform ? m_platform->StringDrawingSize() : VtPoint();
}

void VtGraphicTexture2D::Draw(double x, double y)
{
    DrawTexture(x, y, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), 0);
}

void VtGraphicTexture2D::DrawClipped(double x, double y, double w, double h)
{
    // Source and target sizes are equal, so this cuts from the image's origin without scaling: w
    // 30 and h 20 show a 30 by 20 part.
    DrawTexture(x, y, w, h, 0, 0, w, h, 0);
}

void VtGraphicTexture2D::DrawPart(double x, double y, double w, double h, double sourceX, double sourceY,
                                  int cornerOrder)
{
    DrawTexture(x, y, w, h, sourceX, sourceY, w, h, cornerOrder);
}

void VtGraphicTexture2D::DrawRegion(double x, double y, double w, double h, double sourceX, double sourceY,
                                    double sourceW, double sourceH)
{
    // Separate source and target sizes allow scaling: a source width of 10 drawn at w 20 comes out
    // twice as wide.
    DrawTexture(x, y, w, h, sourceX, sourceY, sourceW, sourceH, 0);
}

void VtGraphicTexture2D::DrawTexture(double x, double y, double w, double h, double sourceX, double sourceY,
                                     double sourceW, double sourceH, int cornerOrder)
{
    if (!m_platform)
        return;
    // One size of zero or less replaces all four with the full image size. For a 64 by 32 texture,
    // w 0 and h 10 draw it at 64 by 32, and the given height is ignored.
    if (w <= 0 || h <= 0 || sourceW <= 0 || sourceH <= 0) {
        w = sourceW = GetWidth();
        h = sourceH = GetHeight();
    }
    m_platform->DrawTexture(this, x, y, w, h, sourceX, sourceY, sourceW, sourceH, cornerOrder);
}

void VtGraphicTexture2D::DrawVertices(int count, const VtPoint* vertices, const VtPoint* texturePoints, int mode)
{
    if (m_platform)
        m_platform->DrawTextureWithVertex(this, count, vertices, texturePoints, mode);
}
