#pragma once
// Text sizes in points, measured by the rasteriser that draws the text, so a measured
// width and the drawn ink agree. Empty text measures (0, 0).

#include "port/ui/views/Font.h"
#include "port/ui/views/ViewTypes.h"

#include <string>

namespace port {
namespace ui {

class TextMeasure {
  public:
    // The text on one line (only line feeds break it).
    static Size LineSize(const std::string& text, const Font& font);
    // The text wrapped within `width`; only the lines that fit `height` count (at least one).
    static Size WrappedSize(const std::string& text, const Font& font, double width, double height);
    // One line's height.
    static double LineHeight(const Font& font);
};

} // namespace ui
} // namespace port
