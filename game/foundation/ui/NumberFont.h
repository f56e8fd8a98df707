#pragma once
// Draws numbers, times and short numeric texts with the digit fonts of sprite set 162.
// Font N is the 18 symbols from N * 18: the digits, "/", "%", ":", "+", "-", "S"/"s",
// "." and ",". Glyphs overlap by 4 units. Horizontal align: 1 right edge, 2 centre,
// else left edge; vertical align from the flags: 0x300 bottom, 0x200 middle, else top.
// DrawNumber flags: 1 time (seconds; 0x10, 0x20, 0x40 force hours, minutes, seconds),
// 4 zero padding to the width in bits 4-7 with a "/" in the middle, 2 a "%" suffix,
// 8 a "+" prefix. Frame thread only.

class SpriteDataManager;

class NumberFont {
  public:
    struct Size {
        float width = 0;
        float height = 0;
    };

    // The horizontal aligns.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;
    static constexpr int kAlignCentre = 2;
    // The vertical align of the flags.
    static constexpr int kMiddle = 0x200;
    // DrawNumber flags: a "%" suffix, a "+" prefix.
    static constexpr int kPercentSign = 2;
    static constexpr int kPlusSign = 8;

    // Created on first use, never destroyed.
    static NumberFont* GetInstance();

    // The x at which the drawing started.
    float DrawNumber(int font, int align, float x, float y, int value, int flags);
    // Only the vertical align of the flags is used; the x after the last glyph.
    float DrawString(int font, int align, float x, float y, const char* text, int flags);
    Size MeasureString(int font, const char* text);
    Size MeasureNumber(int font, int value, int flags);
    // "1,234,567"; a negative value keeps its sign in front ("-1,234"). The text lives in
    // one buffer that the next call overwrites.
    static const char* FormatWithCommas(int value);

  private:
    NumberFont() = default;

    // The set, looked up by name on every call (a cache hit after the first).
    SpriteDataManager* Sprite();
    Size Glyph(int font, int symbol) const;
    void DrawGlyph(int font, int symbol, float x, float y);
    // A glyph's y when centred on the height of the digit 0.
    float CentredOnZero(int font, int symbol, float y, bool truncate) const;

    Size MeasureDigitRun(int font, const char* text, int flags);
    void DrawDigitRun(int font, float x, float y, const char* text, int flags);
    Size MeasureGlyphRun(int font, const char* text);
    float DrawGlyphRun(int font, float x, float y, const char* text);
    static void Align(const Size& size, int align, int flags, float* x, float* y);

    SpriteDataManager* m_pSprite = nullptr;
};
