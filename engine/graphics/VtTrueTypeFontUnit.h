#pragma once
// One text laid out glyph by glyph with FreeType and composed into one premultiplied RGBA
// texture. The text may carry inline marks: "@##" for "@#", "@#CRrrrGgggBbbb" for a
// colour, "@#I" to toggle italics and "@#R" to reset both. Layout wraps at the box width
// (mode 0) or sizes the box to the text (mode 1).

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/system/VtRect.h"

#include <cstdint>
#include <vector>

class VtGraphicTexture2D;
class VtTrueTypeFont_TTFFileData;

class VtTrueTypeFontUnit {
  public:
    struct Mark {
        int32_t charIndex;
        char kind; // 'C' colour, 'I' italic, 'R' reset
        double red, green, blue;
    };

    VtTrueTypeFontUnit() = default;
    ~VtTrueTypeFontUnit();
    VtTrueTypeFontUnit(const VtTrueTypeFontUnit&) = delete;
    VtTrueTypeFontUnit& operator=(const VtTrueTypeFontUnit&) = delete;

    // Newline mode 0: a line feed starts a line, 1: it is a space, other: skipped.
    // Auto-size mode 0: wrap and stop at the box, 1: the box becomes the text's size.
    void Layout(VtTrueTypeFont_TTFFileData* font, const VtRect& box, double fontSize, int32_t alignment,
                const VtGraphic_Color& color, const char* text, int32_t newlineMode, int32_t autoSizeMode);

    // Removes the marks from the code points and returns them in order; never reads past the end.
    static std::vector<unsigned int> ParseMarkup(const std::vector<unsigned int>& codePoints, std::vector<Mark>* marks);

    VtGraphicTexture2D* GetTexture() const { return m_texture; }
    const VtRect& GetInkRect() const { return m_inkRect; }
    const VtRect& GetRect() const { return m_box; }
    const char* GetText() const { return m_text; }
    int32_t GetAlign() const { return m_alignment; }
    double GetFontSize() const { return m_fontSize; }
    int32_t GetLineCount() const { return m_lineCount; }
    int32_t GetSlot() const { return m_slot; }
    void SetSlot(int32_t slot) { m_slot = slot; }

  private:
    struct Glyph;
    struct Pen;

    void ReplaceText(const char* text);
    int32_t LineLimit() const;
    void LayoutCodePoints(const std::vector<unsigned int>& codePoints, const std::vector<Mark>& marks,
                          std::vector<Glyph>* glyphs);
    bool AddGlyph(unsigned int codePoint, int32_t charIndex, int32_t lineLimit, Pen* pen, std::vector<Glyph>* glyphs);
    bool AddSpace(int32_t lineLimit, Pen* pen) const;
    bool BreakLine(int32_t lineLimit, Pen* pen) const;
    void AppendEllipsis(Pen* pen, int32_t nextCharIndex, std::vector<Glyph>* glyphs) const;
    void AlignLines(std::vector<Glyph>* glyphs) const;
    void Render(const std::vector<Glyph>& glyphs, const std::vector<Mark>& marks);
    void RenderEmpty();
    void ReplaceTexture(int width, int height, const std::vector<uint8_t>& pixels);
    static VtRect InkBounds(const std::vector<uint8_t>& pixels, int width, int height);

    VtGraphicTexture2D* m_texture = nullptr;
    VtTrueTypeFont_TTFFileData* m_font = nullptr;
    int32_t m_slot = -1;
    VtRect m_box;
    VtRect m_inkRect;
    char* m_text = nullptr;
    int32_t m_alignment = 0;
    VtGraphic_Color m_color = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    double m_fontSize = 10.0;
    int32_t m_lineCount = 0;
    uint8_t m_rendered = 0;
    int32_t m_newlineMode = 0;
    int32_t m_autoSizeMode = 0;
};
