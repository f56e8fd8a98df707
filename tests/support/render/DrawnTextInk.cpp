/*
 * Rasterizes a unit's text again into a grey bitmap and turns the inked texels that a draw took
 * into screen points. Points gets the bitmap from Drawn, which keeps a process-wide map and calls
 * Draw the first time a key is asked for. The draw's texture coordinates then select a window of
 * texels, and that window is stretched over the draw's rectangle.
 */
#include "tests/support/render/DrawnTextInk.h"

#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/ios/VtTexturePixels.h"
#include "port/graphics/TextRasterizer.h"

#include <algorithm>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace testsupport {

namespace {

// A texel this inked shows a stroke.
constexpr uint8_t kInkedTexel = 128;

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
};

using TextKey = std::tuple<std::string, double, double, double, int>;

// The texture the platform makes of the unit's text: its box in a power-of-two bitmap; units drawn
// for a frame carry no stroke.
Texture Draw(const VtSystemFontUnit& unit)
{
    Texture texture;
    int halvings = 0;
    const VtRect& box = unit.GetRect();
    VtTexturePixels::FitSize(static_cast<int>(box.width), static_cast<int>(box.height), &texture.width, &texture.height,
                             &halvings);
    if (texture.width <= 0 || texture.height <= 0)
        return Texture();
    texture.grey.assign(static_cast<size_t>(texture.width) * texture.height, 0);
    port::TextRasterRequest request;
    request.utf8 = unit.GetText();
    request.fontName = VtSystemFont::kFontName;
    request.fontSize = static_cast<float>(unit.GetFontSize());
    request.bitmap = texture.grey.data();
    request.bitmapWidth = texture.width;
    request.bitmapHeight = texture.height;
    request.boxWidth = static_cast<float>(std::min<double>(box.width, texture.width));
    request.boxHeight = static_cast<float>(std::min<double>(box.height, texture.height));
    request.alignment = unit.GetAlign();
    port::TextRasterizer::Draw(request);
    return texture;
}

// The key holds the text, size, box and alignment that Draw reads from the unit, so equal units
// share one bitmap, and an empty result is kept too. Entries are never erased and map nodes do not
// move, so the returned reference stays valid after the lock is released.
const Texture& Drawn(const VtSystemFontUnit& unit)
{
    static std::mutex mutex;
    static std::map<TextKey, Texture>* drawn = new std::map<TextKey, Texture>();
    const VtRect& box = unit.GetRect();
    const TextKey key{unit.GetText() ? unit.GetText() : "", unit.GetFontSize(), box.width, box.height, unit.GetAlign()};
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = drawn->find(key);
    return found != drawn->end() ? found->second : (*drawn)[key] = Draw(unit);
}

} // namespace

std::vector<VtPoint> DrawnTextInk::Points(const VtSystemFontUnit& unit, const TexturedDraw& draw,
                                          double pixelsPerPointX, double pixelsPerPointY)
{
    const Texture& texture = Drawn(unit);
    std::vector<VtPoint> points;
    // A size mismatch means the draw used another texture than this bitmap, so its coordinates
    // would pick the wrong texels.
    if (texture.width != draw.textureWidth || texture.height != draw.textureHeight)
        return points;
    // Adding a half before the cast rounds to the nearest texel edge: 0.25 of 128 texels gives 32,
    // and a product of 31.99 also gives 32, not 31.
    const int left = static_cast<int>(draw.u0 * texture.width + 0.5f);
    const int right = static_cast<int>(draw.u1 * texture.width + 0.5f);
    const int top = static_cast<int>(draw.v0 * texture.height + 0.5f);
    const int bottom = static_cast<int>(draw.v1 * texture.height + 0.5f);
    if (right <= left || bottom <= top)
        return points;
    // Logical points per texel: a draw 200 surface pixels wide at 2 pixels per point, showing 50
    // texels, gives 2.
    const double across = (draw.right - draw.left) / pixelsPerPointX / (right - left);
    const double down = (draw.bottom - draw.top) / pixelsPerPointY / (bottom - top);
    // The clamps limit only which texels are read; positions still count from the unclamped left
    // and top, so ink does not shift.
    for (int y = std::max(0, top); y < std::min(bottom, texture.height); ++y)
        for (int x = std::max(0, left); x < std::min(right, texture.width); ++x)
            if (texture.grey[static_cast<size_t>(y) * texture.width + x] >= kInkedTexel)
                points.push_back(VtPoint::Make(draw.left / pixelsPerPointX + (x - left + 0.5) * across,
                                               draw.top / pixelsPerPointY + (y - top + 0.5) * down));
    return points;
}

} // namespace testsupport
