#pragma once
// What a frame drew, read back from the draws GlDrawTap saw: every draw, where it
// landed in logical points and, when it shows a whole symbol of a set the sprite cache holds
// (same texture, same rectangle of it), that symbol, its picture and the label the sample
// bundle's sheet shows on it (in the words of the language whose copy of the sheet was drawn),
// followed by an entry for each caption the sample sheet writes on the symbol (the caption's box
// and text); a text the system font drew shows its string and where its letters stand. Texts,
// fills, pictures of other sources and parts of a symbol name no set.
// Frame thread's data: read between frames.

#include "engine/platform/system/VtRect.h"
#include "tests/support/render/GlDrawTap.h"

#include <string>
#include <vector>

namespace testsupport {

class MainRoadApp;

struct DrawnSymbol {
    // The set's file name ("ui2.vt"); "" for a draw that is no symbol of a set.
    std::string setFile;
    int index = -1;
    // Logical points.
    VtRect rect;
    // "" for a symbol that carries none.
    std::string label;
    // Where the label's letters stand, in logical points; empty for no label.
    VtRect labelRect;
    // The draw it shows, in drawing order: a symbol's captions share its draw.
    size_t draw = 0;
    // The sheet's picture file and the rectangle of it the draw took, in its pixels; "" for a draw
    // that is no symbol of a set.
    std::string picture;
    VtRect source;
    float alpha = 1;
    // The string a system-font text shows, "" for any other draw, and the points its letters ink, in
    // logical points.
    std::string text;
    std::vector<VtPoint> textInk;
};

class DrawnSymbols {
  public:
    // `bundle` is the folder of the sets; `pixelsPerPoint` turns surface pixels into logical points.
    static std::vector<DrawnSymbol> Resolve(const std::vector<TexturedDraw>& draws, const std::string& bundle,
                                            double pixelsPerPointX, double pixelsPerPointY);
    // Runs the road's next frame and resolves what it drew, at the window's size.
    static std::vector<DrawnSymbol> OfNextFrame(MainRoadApp& road);
};

} // namespace testsupport
