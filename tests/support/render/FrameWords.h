#pragma once
// The words a frame shows, read from what it drew (DrawnSymbols): each label and caption the sample
// sheets write on a drawn symbol, and each number a number font writes glyph by glyph (digits and marks
// drawn one after another side by side make one word), with where its letters stand and the share of
// their strokes that pictures drawn later hide where they are opaque. A picture over the whole word, or many
// times the size of the word's own, lays a layer over it (a popup, a panel over the screen): what it
// hides is behind that layer, not hidden on it; neither do the glyphs of a number hide those of one beside it (a count
// and its maximum). A text the system font drew is one word of its whole string, where its letters stand, and
// hides what it is drawn over only where its letters are. A control drawn over a word hides it, however
// large the control.

#include "engine/platform/system/VtRect.h"
#include "tests/support/render/DrawnSymbols.h"

#include <string>
#include <vector>

namespace testsupport {

struct ShownWord {
    std::string text;
    // Where its letters stand, in logical points.
    VtRect rect;
    // The symbol that shows it: a number's first glyph.
    std::string setFile;
    int index = -1;
    // The symbol's own rectangle: a number's glyphs together.
    VtRect symbolRect;
    // Digits, with the marks numbers are written with.
    bool number = false;
    // A system-font text (no set), not a sheet's label or a number font's glyphs.
    bool drawnText = false;
    // Share of its letters' strokes that smaller pictures drawn later hide, 0 to 1, and the first of
    // them ("" for a picture of no set).
    double hidden = 0;
    std::string hiddenBy;
    // Share of its letters' strokes behind a layer, 0 to 1.
    double behindLayer = 0;
};

class FrameWords {
  public:
    // A picture this many times the area of a word's symbol is a layer over it.
    static constexpr double kLayerAreaRatio = 4.0;

    // `controls` are the rectangles of the buttons the frame shows, in logical points.
    static std::vector<ShownWord> Read(const std::vector<DrawnSymbol>& drawn,
                                       const std::vector<VtRect>& controls = std::vector<VtRect>());
};

} // namespace testsupport
