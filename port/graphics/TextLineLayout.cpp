/*
 * Splits measured items into lines by walking them once. LineBuilder adds up advances and closes a
 * line at a line feed or before a word that would cross the box edge; Break then drops an empty
 * last line, limits the count to the box height and shortens the last kept line for the ellipsis.
 * Lines refer to items by index, so they are only meaningful with the same item list.
 */
#include "port/graphics/TextLineLayout.h"

#include <algorithm>

#include <cmath>

namespace port {

namespace {

// Moves *end back over trailing spaces and line feeds, then sums what is left; a line of spaces
// alone ends up empty with width 0.
float VisibleWidth(const std::vector<TextLineLayout::Item>& items, size_t begin, size_t* end)
{
    while (*end > begin && (TextLineLayout::IsSpace(items[*end - 1].codePoint) ||
                            TextLineLayout::IsLineFeed(items[*end - 1].codePoint)))
        --*end;
    float width = 0.0f;
    for (size_t i = begin; i < *end; ++i)
        width += items[i].advance;
    return width;
}

class LineBuilder {
  public:
    LineBuilder(const std::vector<TextLineLayout::Item>& items, float boxWidth) : m_items(items), m_boxWidth(boxWidth)
    {
    }

    std::vector<TextLineLayout::Line> Build()
    {
        size_t i = 0;
        while (i < m_items.size()) {
            const unsigned int c = m_items[i].codePoint;
            if (TextLineLayout::IsLineFeed(c)) {
                // The line feed belongs to the line it ends, where VisibleWidth trims it off.
                Finish(i + 1);
                ++i;
            } else if (TextLineLayout::IsSpace(c)) {
                m_x += m_items[i].advance;
                ++i;
            } else {
                i = AddWord(i);
            }
        }
        Finish(m_items.size());
        return m_lines;
    }

  private:
    // Places the word starting at begin and returns the index after it. In a box 50 wide with m_x
    // at 30, a word 30 wide starts a new line; a word of seven glyphs 10 wide breaks into five and
    // two.
    size_t AddWord(size_t begin)
    {
        size_t end = begin;
        float width = 0.0f;
        for (; end < m_items.size() && !TextLineLayout::IsSpace(m_items[end].codePoint) &&
               !TextLineLayout::IsLineFeed(m_items[end].codePoint);
             ++end)
            width += m_items[end].advance;
        if (m_x > 0.0f && m_x + width > m_boxWidth)
            Finish(begin);
        if (width <= m_boxWidth) {
            m_x += width;
            return end;
        }
        for (size_t g = begin; g < end; ++g) {
            // The m_x test lets a glyph wider than the box stand alone on a line instead of
            // leaving an empty line before it.
            if (m_x > 0.0f && m_x + m_items[g].advance > m_boxWidth)
                Finish(g);
            m_x += m_items[g].advance;
        }
        return end;
    }

    // Ends the current line before item `next`.
    void Finish(size_t next)
    {
        size_t end = next;
        const float width = VisibleWidth(m_items, m_begin, &end);
        m_lines.push_back({m_begin, end, width, false});
        m_begin = next;
        m_x = 0.0f;
    }

    const std::vector<TextLineLayout::Item>& m_items;
    const float m_boxWidth;
    std::vector<TextLineLayout::Line> m_lines;
    size_t m_begin = 0;
    float m_x = 0.0f;
};

// Drops items from the end until the ellipsis fits. With 10-wide items, a 10-wide ellipsis and a
// box of 35, three items need 40, so one goes and the final width is 30. If nothing fits, the
// ellipsis stands alone.
void Truncate(const std::vector<TextLineLayout::Item>& items, float boxWidth, float ellipsisAdvance,
              TextLineLayout::Line* line)
{
    while (line->end > line->begin && line->width + ellipsisAdvance > boxWidth) {
        --line->end;
        line->width = VisibleWidth(items, line->begin, &line->end);
    }
    line->width += ellipsisAdvance;
    line->ellipsis = true;
}

} // namespace

std::vector<TextLineLayout::Line> TextLineLayout::Break(const std::vector<Item>& items, float boxWidth, float boxHeight,
                                                        float lineHeight, float ellipsisAdvance)
{
    std::vector<Line> lines = LineBuilder(items, boxWidth).Build();
    // A closing line feed leaves no line of its own.
    if (lines.size() > 1 && lines.back().begin == lines.back().end)
        lines.pop_back();
    const float fitting = lineHeight > 0.0f ? std::floor(boxHeight / lineHeight) : 1.0f;
    // A box 50 high with lines of 20 shows two. The upper bound keeps the float small enough to
    // convert to size_t.
    const size_t visible = static_cast<size_t>(std::max(1.0f, std::min(fitting, 1e6f)));
    if (lines.size() > visible) {
        lines.resize(visible);
        Truncate(items, boxWidth, ellipsisAdvance, &lines.back());
    }
    return lines;
}

} // namespace port
