#pragma once
// Breaks measured text into lines for a box: wraps at spaces, breaks a word wider than the
// box between glyphs, starts a line at each line feed, and when the lines overflow the box
// height keeps the lines that fit and ends the last one with an ellipsis (tail truncation).

#include <cstddef>
#include <vector>

namespace port {

class TextLineLayout {
  public:
    struct Item {
        unsigned int codePoint;
        float advance;
    };
    struct Line {
        size_t begin; // items [begin, end) are drawn; trailing spaces are not counted in width
        size_t end;
        float width;
        bool ellipsis; // an ellipsis follows the items, at x = width - ellipsis advance
    };

    // At least one line, even when the box is lower than one line.
    static std::vector<Line> Break(const std::vector<Item>& items, float boxWidth, float boxHeight, float lineHeight,
                                   float ellipsisAdvance);

    static bool IsSpace(unsigned int codePoint) { return codePoint == ' ' || codePoint == '\t'; }
    static bool IsLineFeed(unsigned int codePoint) { return codePoint == '\n' || codePoint == '\r'; }
};

} // namespace port
