#pragma once
// A font of the view layer: the system face (DejaVu Sans) or its bold face, at a size in
// points. Characters the face lacks come from the rasteriser's CJK fallback.

namespace port {
namespace ui {

struct Font {
    bool bold = false;
    double size = 17;

    static Font System(double size) { return {false, size}; }
    static Font BoldSystem(double size) { return {true, size}; }

    // The fontconfig pattern the rasteriser opens.
    const char* Pattern() const { return bold ? "DejaVu Sans:bold" : "DejaVu Sans"; }
    bool operator==(const Font& other) const { return bold == other.bold && size == other.size; }
    bool operator!=(const Font& other) const { return !(*this == other); }
};

} // namespace ui
} // namespace port
