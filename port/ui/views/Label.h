#pragma once
// A text view: text, font, colour, alignment, a number of lines (0: any), word wrapping
// and shrinking a one-line text to fit the width. The text block is centred vertically
// in the frame, as it is measured by TextMeasure.

#include "port/ui/views/Font.h"
#include "port/ui/views/View.h"

#include <string>

namespace port {
namespace ui {

class Label : public View {
  public:
    Label() = default;
    explicit Label(const Rect& frame);

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    const Font& GetFont() const { return m_font; }
    void SetFont(const Font& font);
    const Color& TextColor() const { return m_textColor; }
    void SetTextColor(const Color& color);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    int NumberOfLines() const { return m_numberOfLines; }
    void SetNumberOfLines(int lines);
    // Kept for callers: text always breaks at spaces when it has room for more lines.
    bool WrapsWords() const { return m_wrapsWords; }
    void SetWrapsWords(bool wraps);
    bool ShrinksToFitWidth() const { return m_shrinksToFit; }
    void SetShrinksToFitWidth(bool shrinks);

    // The font the text is drawn with: the font, made smaller when a one-line text that
    // shrinks to fit is wider than the frame.
    Font DrawnFont() const;

    void AppendDrawing(DrawList& list, const DrawContext& context) const override;

  private:
    std::string m_text;
    Font m_font = Font::System(17);
    Color m_textColor = Color::Black();
    TextAlignment m_alignment = TextAlignment::Left;
    int m_numberOfLines = 1;
    bool m_wrapsWords = false;
    bool m_shrinksToFit = false;
};

} // namespace ui
} // namespace port
