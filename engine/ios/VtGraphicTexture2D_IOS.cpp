/*
 * Turns decoded pictures, raw RGBA buffers and rasterised text into OpenGL ES textures and draws
 * them as rectangles or polygons. The init functions pick a texture size, convert the pixels and
 * end in initWithData, most of them by way of UploadPicture when the picture may be smaller than
 * its texture. initWithData resets the opacity map and the premultiplied flag, so callers set
 * these, and the ready flag, after it returns. Both draws check that flag, turn texel positions
 * into texture coordinates and pass plain triangle lists to the shared drawer. Polygons go through
 * two reusable vertex groups: group 0 takes the outline, group 1 the triangles cut from it.
 */
#include "engine/ios/VtGraphicTexture2D_IOS.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/ios/VtTexturePixels.h"
#include "engine/platform/system/VtDebug.h"
#include "port/graphics/PngReader.h"
#include "port/graphics/TextRasterizer.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Total signed area below which a polygon counts as flat and its centroid is not divided out. It
// also serves texture coordinates, where one texel of a 2048 x 2048 texture is about 2.4e-7, still
// well above it.
constexpr double kMinimumArea = 1e-9;

struct GlPixelFormat {
    GLenum format;
    GLenum type;
};

// Maps a PixelFormat value to the format and type pair that GL needs. An unknown value returns
// false and leaves `out` untouched, which is how initWithData rejects it before any GL call.
bool GlFormatOf(int pixelFormat, GlPixelFormat* out)
{
    switch (pixelFormat) {
    case VtGraphicTexture2D_IOS::kRGBA8888:
        *out = {GL_RGBA, GL_UNSIGNED_BYTE};
        return true;
    case VtGraphicTexture2D_IOS::kRGB565:
        *out = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case VtGraphicTexture2D_IOS::kA8:
        *out = {GL_ALPHA, GL_UNSIGNED_BYTE};
        return true;
    case VtGraphicTexture2D_IOS::kRGBA4444:
        *out = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        return true;
    default:
        return false;
    }
}

// The default covers the two packed 16-bit formats, 565 and 4444. An unknown format would also
// give 2, so call this after GlFormatOf has accepted the format, as UploadPicture does.
int BytesPerPixel(int pixelFormat)
{
    switch (pixelFormat) {
    case VtGraphicTexture2D_IOS::kRGBA8888:
        return 4;
    case VtGraphicTexture2D_IOS::kA8:
        return 1;
    default:
        return 2;
    }
}

// Reads the top of the renderer's state stack at the moment of the draw, so alpha and additive
// changes made after the texture was created still count.
const VtGraphicRenderState& RenderState()
{
    return VtGraphic2D::GetInstance()->StateStack().Current();
}

// The old points survive the resize, but the block may move, so pointers taken from the list
// before the call must not be used afterwards. A null list works as a first allocation.
template <typename Point> void Grow(Point** list, int count)
{
    *list = static_cast<Point*>(std::realloc(*list, sizeof(Point) * static_cast<size_t>(count)));
}

// Area of the triangle (m, a, b), positive or negative by its winding. With m = (0,0), a = (2,0),
// b = (0,2) it is 2; swapping a and b gives -2.
double SignedArea(double ax, double ay, double bx, double by, double mx, double my)
{
    return ((ax - mx) * (by - my) - (ay - my) * (bx - mx)) / 2;
}

// Zeros over a `width` x `height` band of the bound texture at (x, y), sent a strip at a time.
void ClearBand(int x, int y, int width, int height, const GlPixelFormat& gl, int bytesPerPixel)
{
    // An empty band is normal, as when the picture spans the full texture width. Returning here
    // also keeps rowBytes from being zero in the division below and the clamp's upper bound from
    // falling under its lower one.
    if (width <= 0 || height <= 0)
        return;
    constexpr size_t kStripBytes = 256 * 1024;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    // As many rows as fit in 256 KB, but at least one and no more than the band has. A 512-wide
    // RGBA band has 2048-byte rows, so up to 128 rows go at once; a band 56 rows high uses 56.
    const int rowsPerStrip = static_cast<int>(std::clamp<size_t>(kStripBytes / rowBytes, 1, height));
    const std::vector<uint8_t> zeros(rowBytes * rowsPerStrip, 0);
    // The last strip may be shorter, so its height is cut to the rows left; going past the
    // texture's edge would make GL reject the call.
    for (int top = y; top < y + height; top += rowsPerStrip)
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, top, width, std::min(rowsPerStrip, y + height - top), gl.format, gl.type,
                        zeros.data());
}

// Sends the picture's top-left `width` x `height` pixels to the bound texture's corner and zeros
// to the rest of it: linear filtering at the picture's edges reads the zeros next to them. No
// copy of the picture at the texture's size is made, so a load holds the picture and the
// texture at most.
void SendPicture(const uint8_t* picture, int pictureWidth, int width, int height, const GlPixelFormat& gl,
                 int bytesPerPixel, int textureWidth, int textureHeight)
{
    // When the width is not cropped the packed rows lie back to back as GL expects, and one call
    // sends them. Rows past `height` are simply not read.
    if (pictureWidth == width) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, gl.format, gl.type, picture);
    } else {
        // ES 1.1 has no unpack row length, so a picture wider than the texture goes row by row,
        // stepping by the full picture row while sending just its first `width` pixels.
        const size_t pictureRowBytes = static_cast<size_t>(pictureWidth) * bytesPerPixel;
        for (int y = 0; y < height; ++y)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 1, gl.format, gl.type, picture + y * pictureRowBytes);
    }
    // The two bands cover the rest without overlap. A 300 x 200 picture in a 512 x 256 texture
    // leaves a 212 x 200 band at (300, 0) and a 512 x 56 band at (0, 200).
    ClearBand(width, 0, textureWidth - width, height, gl, bytesPerPixel);
    ClearBand(0, height, textureWidth, textureHeight - height, gl, bytesPerPixel);
}

// Binds a texture for the scope and binds back what was bound before.
class TextureBinding {
  public:
    explicit TextureBinding(GLuint name)
    {
        // The old binding has to be read before the new one is made, since the destructor puts it
        // back. Uploads therefore don't disturb what other drawing code had bound on this texture
        // unit.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_before);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    ~TextureBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_before)); }
    TextureBinding(const TextureBinding&) = delete;
    TextureBinding& operator=(const TextureBinding&) = delete;

  private:
    GLint m_before = 0;
};

} // namespace

VtGraphicTexture2D_IOS::VtGraphicTexture2D_IOS()
{
    VertexBuffer_Initialize();
}

// Needs the GL context that owns the texture to be current. A name of 0 means no texture was ever
// generated.
VtGraphicTexture2D_IOS::~VtGraphicTexture2D_IOS()
{
    if (_name)
        glDeleteTextures(1, &_name);
    VertexBuffer_Finalize();
}

// `data` may be null: GL then reserves storage with undefined contents, and the caller must fill
// it, as UploadPicture does. Success does not set m_ready; the calling init function does that
// once its own fields are in place.
bool VtGraphicTexture2D_IOS::initWithData(const void* data, int pixelFormat, unsigned pixelsWide, unsigned pixelsHigh,
                                          VtPoint contentSize)
{
    VertexBuffer_Initialize();
    // The opacity map describes the previous pixels, so it goes before anything can fail.
    m_opacity.reset();
    GlPixelFormat gl{};
    if (!GlFormatOf(pixelFormat, &gl)) {
        VtDebug_Log("VtGraphicTexture2D_IOS : unknown pixel format %d", pixelFormat);
        m_ready = false;
        return false;
    }
    // A second init reuses the same name, so the new storage replaces the old and no texture is
    // leaked.
    if (!_name)
        glGenTextures(1, &_name);
    while (glGetError() != GL_NO_ERROR) {
    }
    {
        const TextureBinding binding(_name);
        // GL's default minifying filter expects mipmaps. None are uploaded here, so without this
        // line the texture would be incomplete and would not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, gl.format, gl.type, data);
    }
    _size[0] = static_cast<float>(contentSize.x);
    _size[1] = static_cast<float>(contentSize.y);
    _width = pixelsWide;
    _height = pixelsHigh;
    _format = pixelFormat;
    // The share of the texture that holds content: 100 wide in a 128-wide texture gives 0.78125.
    _maxS = static_cast<float>(contentSize.x / pixelsWide);
    _maxT = static_cast<float>(contentSize.y / pixelsHigh);
    hasPremultipliedAlpha_ = false;
    return true;
}

// `picture` must hold packed rows of `pixelFormat`. Storage is made first, then filled, and the
// opacity map is built last because initWithData clears it.
bool VtGraphicTexture2D_IOS::UploadPicture(const uint8_t* picture, int pictureWidth, int pictureHeight, int pixelFormat,
                                           int textureWidth, int textureHeight, VtPoint contentSize)
{
    const int width = std::min(pictureWidth, textureWidth);
    const int height = std::min(pictureHeight, textureHeight);
    // Widths must match exactly because rows are packed, but extra picture rows at the bottom do
    // no harm: GL reads just the first textureHeight rows. In this case a single upload does all
    // the work.
    const bool fillsTexture = pictureWidth == textureWidth && height == textureHeight;
    // Packed rows need not be multiples of 4 bytes. A 565 picture 3 pixels wide has 6-byte rows,
    // which GL's default alignment of 4 would read as 8, skewing the picture. The default is put
    // back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool uploaded =
        initWithData(fillsTexture ? picture : nullptr, pixelFormat, static_cast<unsigned>(textureWidth),
                     static_cast<unsigned>(textureHeight), contentSize);
    if (uploaded && !fillsTexture) {
        GlPixelFormat gl{};
        GlFormatOf(pixelFormat, &gl);
        const TextureBinding binding(_name);
        SendPicture(picture, pictureWidth, width, height, gl, BytesPerPixel(pixelFormat), textureWidth, textureHeight);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // 565 has no alpha, so the whole texture counts as opaque. For 8888 the map reads the alpha
    // bytes, starting at byte 3 and stepping 4, with the uncropped picture width as row pitch.
    // 4444 gets no map.
    if (uploaded && pixelFormat == kRGB565)
        m_opacity = VtTextureOpacity::Opaque(textureWidth, textureHeight);
    else if (uploaded && pixelFormat == kRGBA8888)
        m_opacity = VtTextureOpacity::FromAlpha(picture + 3, 4, static_cast<size_t>(pictureWidth) * 4, width, height,
                                                textureWidth, textureHeight);
    return uploaded;
}

// Takes the image by value because premultiplying and halving rewrite its pixels in place. An
// empty image is refused before any field changes.
bool VtGraphicTexture2D_IOS::initWithImage(port::DecodedImage image)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.empty())
        return false;
    int textureWidth = 0, textureHeight = 0, halvings = 0;
    VtTexturePixels::FitSize(image.width, image.height, &textureWidth, &textureHeight, &halvings);
    int width = image.width;
    int height = image.height;
    std::vector<uint8_t>& rgba = image.rgba;
    // Premultiplying comes before the halvings, so the smaller picture is made from colours
    // already scaled by their alpha.
    if (image.hasAlpha)
        VtTexturePixels::Premultiply(&rgba);
    // Halve updates the local width and height; image.width and image.height keep the original
    // size for the fields and the content size below.
    for (int i = 0; i < halvings; ++i)
        VtTexturePixels::Halve(&rgba, &width, &height);
    // 2 to the power of -halvings: two halvings give 0.25. The content size may be fractional, as
    // 3001 pixels halved once give 1500.5.
    const double shrink = std::ldexp(1.0, -halvings);
    m_nImageWidth = image.width;
    m_nImageHeight = image.height;
    const VtPoint content = VtPoint::Make(image.width * shrink, image.height * shrink);
    // The 565 pixels live in a temporary that lasts to the end of this full expression, long
    // enough for the upload. The pointer must not be kept beyond it.
    const bool uploaded =
        image.hasAlpha ? UploadPicture(rgba.data(), width, height, kRGBA8888, textureWidth, textureHeight, content)
                       : UploadPicture(VtTexturePixels::ToRGB565(rgba).data(), width, height, kRGB565, textureWidth,
                                       textureHeight, content);
    if (!uploaded)
        return false;
    // Has to follow the upload, since initWithData sets the flag to false. Blending_Apply picks
    // its blend function by it.
    hasPremultipliedAlpha_ = image.hasAlpha;
    m_ready = true;
    return true;
}

// The content size is the full texture, not the requested size, so GetWidth can be larger than
// ImageWidth. The zeros make the surface start transparent, where null data would leave it
// undefined.
bool VtGraphicTexture2D_IOS::initWithSize(int width, int height)
{
    int textureWidth = 0, textureHeight = 0, halvings = 0;
    VtTexturePixels::FitSize(width, height, &textureWidth, &textureHeight, &halvings);
    const std::vector<uint8_t> zeros(static_cast<size_t>(textureWidth) * textureHeight * 4, 0);
    m_nImageWidth = width;
    m_nImageHeight = height;
    m_ready = initWithData(zeros.data(), kRGBA8888, static_cast<unsigned>(textureWidth),
                           static_cast<unsigned>(textureHeight), VtPoint::Make(textureWidth, textureHeight));
    return m_ready;
}

// Does not scale: the halving count from FitSize is ignored and a buffer larger than the texture
// is cropped to its top-left part. The pixels are taken as already premultiplied and are blended
// that way.
bool VtGraphicTexture2D_IOS::initWithBitmapPixelBuffer(int formatFlag, int width, int height, const void* pixels)
{
    if (!pixels || width <= 0 || height <= 0 || (formatFlag != 0 && formatFlag != 1)) {
        VtDebug_Log("VtGraphicTexture2D_IOS : bad pixel buffer (flag %d, %d x %d)", formatFlag, width, height);
        return false;
    }
    int textureWidth = 0, textureHeight = 0, halvings = 0;
    VtTexturePixels::FitSize(width, height, &textureWidth, &textureHeight, &halvings);
    m_nImageWidth = width;
    m_nImageHeight = height;
    // The visible content can't exceed the texture, so a cropped side reports the texture's size.
    const VtPoint content = VtPoint::Make(std::min(width, textureWidth), std::min(height, textureHeight));
    const uint8_t* rgba = static_cast<const uint8_t*>(pixels);
    const bool uploaded =
        formatFlag == 1
            ? UploadPicture(
                  VtTexturePixels::ToRGBA4444(std::vector<uint8_t>(rgba, rgba + size_t(width) * height * 4)).data(),
                  width, height, kRGBA4444, textureWidth, textureHeight, content)
            : UploadPicture(rgba, width, height, kRGBA8888, textureWidth, textureHeight, content);
    if (!uploaded)
        return false;
    hasPremultipliedAlpha_ = true;
    m_ready = true;
    return true;
}

// Rasterises into a zeroed one-byte-per-pixel bitmap and uploads it as alpha. The premultiplied
// flag stays false, so text blends with straight alpha. The image size fields hold the texture
// size here, not the requested box.
bool VtGraphicTexture2D_IOS::initWithString(const char* text, VtPoint dimensions, int alignment, const char* fontName,
                                            float fontSize, float fontStrokeWidth)
{
    int textureWidth = 0, textureHeight = 0, halvings = 0;
    VtTexturePixels::FitSize(static_cast<int>(dimensions.x), static_cast<int>(dimensions.y), &textureWidth,
                             &textureHeight, &halvings);
    m_nImageWidth = textureWidth;
    m_nImageHeight = textureHeight;
    std::vector<uint8_t> grey;
    if (text && dimensions.x > 0 && dimensions.y > 0) {
        // A failed allocation leaves the bitmap empty, so it ends in the same log and false return
        // as null text or an empty box.
        try {
            grey.assign(static_cast<size_t>(textureWidth) * textureHeight, 0);
        } catch (const std::bad_alloc&) {
            grey.clear();
        }
    }
    if (grey.empty()) {
        // The text may hold an account id or a token: only its length is logged.
        VtDebug_Log("initWithString Error!!! CGBitmapContext is null!");
        VtDebug_Log("      string : %zu bytes, width : %d, height : %d, data : %d, rect : %f,%f, fontSize : %f",
                    text ? std::strlen(text) : static_cast<size_t>(0), textureWidth, textureHeight, 0, dimensions.x,
                    dimensions.y, fontSize);
        return false;
    }
    port::TextRasterRequest request;
    request.utf8 = text;
    request.fontName = fontName;
    request.fontSize = fontSize;
    request.bitmap = grey.data();
    request.bitmapWidth = textureWidth;
    request.bitmapHeight = textureHeight;
    // The text box is the requested size, capped at the bitmap. For a 100 x 20 box in a 128 x 32
    // texture, layout uses 100 x 20, and this also becomes the content size.
    request.boxWidth = static_cast<float>(std::min<double>(dimensions.x, textureWidth));
    request.boxHeight = static_cast<float>(std::min<double>(dimensions.y, textureHeight));
    request.alignment = alignment;
    request.strokeWidth = fontStrokeWidth;
    const port::TextRasterSize drawn = port::TextRasterizer::Draw(request);
    // The size the rasteriser reports for the drawn text, which is kept apart from the box size
    // given by GetWidth and GetHeight.
    m_stringDrawingSize = VtPoint::Make(drawn.width, drawn.height);
    if (!initWithData(grey.data(), kA8, static_cast<unsigned>(textureWidth), static_cast<unsigned>(textureHeight),
                      VtPoint::Make(request.boxWidth, request.boxHeight)))
        return false;
    m_ready = true;
    return true;
}

// Additive wins over the premultiplied flag. In that case and for straight alpha, the source
// factor applies the state's alpha, so the colour channels keep Blend's defaults.
VtGraphicSpriteBatch2D::Blend VtGraphicTexture2D_IOS::Blending_Apply() const
{
    const VtGraphicRenderState& state = RenderState();
    const float alpha = static_cast<float>(state.alpha);
    VtGraphicSpriteBatch2D::Blend blend;
    blend.colour[3] = alpha;
    if (state.additiveBlend) {
        blend.source = GL_SRC_ALPHA;
        blend.destination = GL_ONE;
    } else if (hasPremultipliedAlpha_) {
        // With a source factor of GL_ONE nothing else scales the colour, so fading must scale it
        // here. At alpha 0.5 red, green and blue are halved too; otherwise a fading picture would
        // stay too bright.
        blend.colour[0] = blend.colour[1] = blend.colour[2] = alpha;
        blend.source = GL_ONE;
        blend.destination = GL_ONE_MINUS_SRC_ALPHA;
    } else {
        blend.source = GL_SRC_ALPHA;
        blend.destination = GL_ONE_MINUS_SRC_ALPHA;
    }
    return blend;
}

// Source values are in texels, destination values in the drawer's units. For a 256-wide texture,
// sourceX 64 and sourceW 32 give left 0.25 and right 0.375.
void VtGraphicTexture2D_IOS::DrawTexture(VtGraphicTexture2D* texture, double x, double y, double w, double h,
                                         double sourceX, double sourceY, double sourceW, double sourceH,
                                         int cornerOrder)
{
    // Also guards the divisions below, since the texture size is zero until an upload has
    // succeeded.
    if (!m_ready)
        return;
    const float left = static_cast<float>(sourceX / _width);
    const float top = static_cast<float>(sourceY / _height);
    const float right = left + static_cast<float>(sourceW / _width);
    const float bottom = top + static_cast<float>(sourceH / _height);
    const float x0 = static_cast<float>(x);
    const float y0 = static_cast<float>(y);
    const float x1 = static_cast<float>(x + w);
    const float y1 = static_cast<float>(y + h);
    const TAG_Texture2D_VertexPoint strip[4] = {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}};
    const TAG_Texture2D_TexturePoint corners[4][4] = {
        {{left, top}, {right, top}, {left, bottom}, {right, bottom}},
        {{right, top}, {left, top}, {right, bottom}, {left, bottom}},
        {{left, bottom}, {right, bottom}, {left, top}, {right, top}},
        {{right, bottom}, {left, bottom}, {right, top}, {left, top}},
    };
    // Bit 0 of cornerOrder mirrors left to right and bit 1 top to bottom, so 3 does both, a half
    // turn. The mask keeps larger or negative values inside the table.
    const TAG_Texture2D_TexturePoint* strippedCorners = corners[cornerOrder & 3];
    // The strip's two triangles, in the order GL takes them from a strip.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    TAG_Texture2D_VertexPoint triangles[6];
    TAG_Texture2D_TexturePoint texturePoints[6];
    for (int i = 0; i < 6; ++i) {
        triangles[i] = strip[order[i]];
        texturePoints[i] = strippedCorners[order[i]];
    }
    VtGraphic2D::GetInstance()->Drawer().Triangles_Draw(texture, Blending_Apply(), 6, triangles, texturePoints);
}

// Mode 0 draws the points as a fan from the first one, mode 1 as triangles around their centre; in
// any other mode they are taken as a finished triangle list. Texture points are in texels.
void VtGraphicTexture2D_IOS::DrawTextureWithVertex(VtGraphicTexture2D* texture, int count, const VtPoint* vertices,
                                                   const VtPoint* texturePoints, int mode)
{
    if (!m_ready || count <= 0 || !vertices || !texturePoints)
        return;
    // A fan needs three points; fewer would make the triangle count in VertexBuffer_DividePolygon
    // zero or negative.
    if (mode == 0 && count < 3)
        return;
    // Starting from group 0 makes the single swap below land on group 1, whatever the last draw
    // left here.
    m_bufferDrawIndex = 0;
    VertexBuffer_Alloc(0, count);
    TAG_Texture2D_Buffer& polygon = m_bufferGroupList[0];
    for (int i = 0; i < count; ++i) {
        polygon.pVertexList[i] = {static_cast<float>(vertices[i].x), static_cast<float>(vertices[i].y), 0};
        polygon.pTextureList[i] = {static_cast<float>(texturePoints[i].x / _width),
                                   static_cast<float>(texturePoints[i].y / _height)};
    }
    polygon.countAssigned = count;
    if (mode == 0 || mode == 1) {
        // From here the draw index names group 1, which VertexBuffer_DividePolygon fills. Without
        // the swap the raw outline would be drawn as if it were triangles.
        VertexBuffer_Swap();
        VertexBuffer_DividePolygon(mode);
    }
    const TAG_Texture2D_Buffer& drawn = m_bufferGroupList[m_bufferDrawIndex];
    VtGraphic2D::GetInstance()->Drawer().Triangles_Draw(texture, Blending_Apply(), drawn.countAssigned,
                                                        drawn.pVertexList, drawn.pTextureList);
}

// Forgets the points but keeps the allocated lists for reuse, so it can run on each new upload.
void VtGraphicTexture2D_IOS::VertexBuffer_Initialize()
{
    for (TAG_Texture2D_Buffer& group : m_bufferGroupList)
        group.countAssigned = 0;
    m_bufferDrawIndex = 0;
}

// Makes room for `count` points in both lists of a group, which share one capacity. It never
// shrinks them and leaves countAssigned to the caller.
void VtGraphicTexture2D_IOS::VertexBuffer_Alloc(int group, int count)
{
    TAG_Texture2D_Buffer& buffer = m_bufferGroupList[group];
    if (count <= buffer.countAlloced)
        return;
    Grow(&buffer.pVertexList, count);
    Grow(&buffer.pTextureList, count);
    buffer.countAlloced = count;
}

void VtGraphicTexture2D_IOS::VertexBuffer_Swap()
{
    m_bufferDrawIndex = 1 - m_bufferDrawIndex;
}

void VtGraphicTexture2D_IOS::VertexBuffer_DividePolygon(int mode)
{
    const TAG_Texture2D_Buffer& polygon = m_bufferGroupList[0];
    TAG_Texture2D_Buffer& triangles = m_bufferGroupList[1];
    const int n = polygon.countAssigned;
    // A fan over n points has n - 2 triangles, the centred form n. Five points give 3 triangles (9
    // vertices) or 5 triangles (15 vertices).
    const int triangleCount = mode == 0 ? n - 2 : n;
    VertexBuffer_Alloc(1, triangleCount * 3);
    TAG_Texture2D_VertexPoint centre{};
    TAG_Texture2D_TexturePoint textureCentre{};
    if (mode == 1)
        VertexBuffer_ComputeCenter(polygon, &centre, &textureCentre);
    int out = 0;
    for (int i = 0; i < triangleCount; ++i) {
        // Index -1 stands for the computed centre. With four points, fan step 1 takes corners 0,
        // 2, 3, while the last centred step takes the centre, 3 and 0, the modulo closing the
        // ring.
        const int corners[3] = {mode == 0 ? 0 : -1, mode == 0 ? i + 1 : i, mode == 0 ? i + 2 : (i + 1) % n};
        for (int corner : corners) {
            triangles.pVertexList[out] = corner < 0 ? centre : polygon.pVertexList[corner];
            triangles.pTextureList[out] = corner < 0 ? textureCentre : polygon.pTextureList[corner];
            ++out;
        }
    }
    triangles.countAssigned = out;
}

// Finds the area centroid by splitting the polygon into triangles around the plain mean and
// weighting each triangle's own centroid by its signed area. Positions and texture coordinates are
// weighted separately, each by areas in its own space. Needs at least one point.
void VtGraphicTexture2D_IOS::VertexBuffer_ComputeCenter(const TAG_Texture2D_Buffer& polygon,
                                                        TAG_Texture2D_VertexPoint* centre,
                                                        TAG_Texture2D_TexturePoint* textureCentre) const
{
    const int n = polygon.countAssigned;
    double mean[5] = {};
    for (int i = 0; i < n; ++i) {
        mean[0] += polygon.pVertexList[i].x;
        mean[1] += polygon.pVertexList[i].y;
        mean[2] += polygon.pVertexList[i].z;
        mean[3] += polygon.pTextureList[i].u;
        mean[4] += polygon.pTextureList[i].v;
    }
    // The mean alone is pulled towards crowded points. For (0,0), (2,0), (4,0), (4,2), (0,2) it
    // gives y = 0.8, while the weighted result below is y = 1, the rectangle's true middle.
    for (double& m : mean)
        m /= n;
    double areaSum = 0, textureAreaSum = 0;
    double weighted[5] = {};
    for (int j = 0; j < n; ++j) {
        const TAG_Texture2D_VertexPoint& a = polygon.pVertexList[j];
        const TAG_Texture2D_VertexPoint& b = polygon.pVertexList[(j + 1) % n];
        const TAG_Texture2D_TexturePoint& ta = polygon.pTextureList[j];
        const TAG_Texture2D_TexturePoint& tb = polygon.pTextureList[(j + 1) % n];
        const double area = SignedArea(a.x, a.y, b.x, b.y, mean[0], mean[1]);
        const double textureArea = SignedArea(ta.u, ta.v, tb.u, tb.v, mean[3], mean[4]);
        areaSum += area;
        textureAreaSum += textureArea;
        weighted[0] += area * (mean[0] + a.x + b.x) / 3;
        weighted[1] += area * (mean[1] + a.y + b.y) / 3;
        weighted[2] += area * (mean[2] + a.z + b.z) / 3;
        weighted[3] += textureArea * (mean[3] + ta.u + tb.u) / 3;
        weighted[4] += textureArea * (mean[4] + ta.v + tb.v) / 3;
    }
    // Points on one line, or areas that cancel out, sum to about zero and can't be divided by. The
    // plain mean is used then, decided separately for positions and texture coordinates.
    const bool flat = std::fabs(areaSum) < kMinimumArea;
    const bool textureFlat = std::fabs(textureAreaSum) < kMinimumArea;
    *centre = {static_cast<float>(flat ? mean[0] : weighted[0] / areaSum),
               static_cast<float>(flat ? mean[1] : weighted[1] / areaSum),
               static_cast<float>(flat ? mean[2] : weighted[2] / areaSum)};
    *textureCentre = {static_cast<float>(textureFlat ? mean[3] : weighted[3] / textureAreaSum),
                      static_cast<float>(textureFlat ? mean[4] : weighted[4] / textureAreaSum)};
}

// Clearing each group after freeing it leaves null lists and zero capacity, so a repeated call is
// harmless and a later VertexBuffer_Alloc would start afresh.
void VtGraphicTexture2D_IOS::VertexBuffer_Finalize()
{
    for (TAG_Texture2D_Buffer& group : m_bufferGroupList) {
        std::free(group.pVertexList);
        std::free(group.pTextureList);
        group = TAG_Texture2D_Buffer{};
    }
}
