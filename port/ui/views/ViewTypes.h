#pragma once
// Plain values of the view layer: points, sizes and rectangles in view points (top-left
// origin, the same space as the dialog overlays), RGBA colours with components 0..1, and
// text alignment.

#include "port/ui/DialogOverlays.h"

namespace port {
namespace ui {

using Rect = OverlayRect;

struct Point {
    double x = 0, y = 0;
};

struct Size {
    double width = 0, height = 0;
};

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;

    static Color Rgba(double red, double green, double blue, double alpha) { return {red, green, blue, alpha}; }
    // Components out of 255.
    static Color Rgb255(int red, int green, int blue, double alpha = 1.0)
    {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    static Color Clear() { return {}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color White() { return {1, 1, 1, 1}; }
    // The platform's dark text colour.
    static Color DarkText() { return Black(); }

    bool IsVisible() const { return alpha > 0; }
    bool operator==(const Color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

inline bool SameRect(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace ui
} // namespace port
