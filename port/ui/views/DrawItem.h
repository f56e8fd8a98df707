#pragma once
// One entry of the flat draw list that the view layer publishes for the drawing thread:
// a fill, an image (or an image animation, whose frame the drawer picks by the clock),
// a text block or a spinner, at an absolute frame in view points, already faded by the
// alpha of the view and its ancestors and cut to the clip of the scroll views above it.
// An image of a surface (a web page's picture) replaces the surface's previous picture.

#include "port/ui/views/Font.h"
#include "port/ui/views/ViewTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace port {
namespace ui {

class Image;

struct DrawItem {
    enum class Kind { Fill, Image, Text, Spinner };

    Kind kind = Kind::Fill;
    Rect frame;
    bool clipped = false;
    Rect clip;
    // Fill colour, text colour, spinner colour, or the image's tint (white, faded).
    Color color;

    std::shared_ptr<const Image> image;
    // An image animation: the frames, when it started (monotonic seconds), the length of
    // one cycle and the number of cycles (0: without end); `image` shows once it ends.
    std::vector<std::shared_ptr<const Image>> animationImages;
    double animationStart = 0;
    double animationDuration = 0;
    int animationRepeatCount = 0;
    // Non-zero: the picture of a surface that changes (a web page). The drawer keeps one
    // texture per surface and uploads it again when the image is a new one.
    uint64_t surfaceId = 0;

    std::string text;
    Font font;
    TextAlignment alignment = TextAlignment::Left;
    Color shadowColor;
    Point shadowOffset;
};

using DrawList = std::vector<DrawItem>;

} // namespace ui
} // namespace port
