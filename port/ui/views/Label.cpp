/*
 * Holds a text and its style and turns them into draw items on request. DrawnFont is worked out
 * again for each drawing from the current text, font and frame, so no shrunken size is stored and
 * the font that was set stays as given.
 */
#include "port/ui/views/Label.h"

#include "port/ui/views/TextMeasure.h"

#include <algorithm>

#include <cmath>

namespace port {
namespace ui {

Label::Label(const Rect& frame) : View(frame) {}

void Label::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Changed();
}

void Label::SetFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    Changed();
}

void Label::SetTextColor(const Color& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    Changed();
}

void Label::SetAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Changed();
}

void Label::SetNumberOfLines(int lines)
{
    m_numberOfLines = std::max(0, lines);
    Changed();
}

void Label::SetWrapsWords(bool wraps)
{
    m_wrapsWords = wraps;
    Changed();
}

void Label::SetShrinksToFitWidth(bool shrinks)
{
    m_shrinksToFit = shrinks;
    Changed();
}

Font Label::DrawnFont() const
{
    Font font = m_font;
    if (!m_shrinksToFit || m_numberOfLines != 1 || Frame().width <= 0)
        return font;
    const double width = TextMeasure::LineSize(m_text, font).width;
    // Scales by frame width over text width and rounds down to a quarter point, but not below 1:
    // size 17 with a frame 100 wide and a text 110 wide gives 15.45, drawn at 15.25.
    if (width > Frame().width)
        font.size = std::max(1.0, std::floor(font.size * Frame().width / width * 4) / 4);
    return font;
}

void Label::AppendDrawing(DrawList& list, const DrawContext& context) const
{
    AppendBackground(list, context);
    const Font font = DrawnFont();
    double boxHeight = Frame().height;
    // Limits the text box to the height of that many lines; 0 lines leaves it the whole frame
    // height.
    if (m_numberOfLines > 0)
        boxHeight = std::min(boxHeight, TextMeasure::LineHeight(font) * m_numberOfLines);
    AppendText(list, context, m_text, font, m_textColor, m_alignment, boxHeight);
}

} // namespace ui
} // namespace port
