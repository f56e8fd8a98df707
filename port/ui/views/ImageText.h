#pragma once
// Draws a text into a copy of an image, the way a bitmap context draws a string into a
// rectangle: from the box's top-left corner, wrapped within its width and cut to its
// height, in the font and colour, blended over the image's pixels; ink that falls outside
// the image is cut. The text goes through the rasteriser that draws every text of the
// view layer. The copy keeps the image's size.
// Contract: any thread.

#include "port/ui/views/Font.h"
#include "port/ui/views/ViewTypes.h"

#include <memory>
#include <string>

namespace port {
namespace ui {

class Image;

class ImageText {
  public:
    static std::shared_ptr<const Image> Draw(const Image& image, const std::string& text, const Font& font,
                                             const Color& color, const Rect& box);
};

} // namespace ui
} // namespace port
