/*
 * Turns integers, times and short texts into runs of glyphs from one shared sprite set. Numbers go
 * through FormatNumber and the digit run, which knows digits, a colon and the extras asked for by
 * flags; free text goes through the glyph run, which maps characters with GlyphOf. Both paths
 * measure the run first, let Align shift the start point, then draw with the same glyph advances.
 * The helpers read the set from m_pSprite, so the drawing and measuring entry points call Sprite()
 * before them. FormatWithCommas only builds text and touches no sprite.
 */
#include "game/foundation/ui/NumberFont.h"

#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/GameDataTable.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSymbolsPerFont = 18;
constexpr int kSlash = 10;
constexpr int kPercent = 11;
constexpr int kColon = 12;
constexpr int kPlus = 13;
constexpr int kMinus = 14;
constexpr int kLetterS = 15;
constexpr int kDot = 16;
constexpr int kComma = 17;
constexpr float kOverlap = 4;
constexpr float kSeparatorSpace = 5;
constexpr int kBufferSize = 64;

constexpr int kFlagTime = 1;
constexpr int kFlagPercent = 2;
constexpr int kFlagZeroPad = 4;
constexpr int kFlagPlus = 8;
constexpr int kFlagHours = 0x10;
constexpr int kFlagMinutes = 0x20;
constexpr int kFlagSeconds = 0x40;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The glyph of a text character, or -1 when it has none.
int GlyphOf(char c)
{
    if (IsDigit(c))
        return c - '0';
    switch (c) {
    case '/':
        return kSlash;
    case '%':
        return kPercent;
    case ':':
        return kColon;
    case '+':
        return kPlus;
    case '-':
        return kMinus;
    case 'S':
    case 's':
        return kLetterS;
    case '.':
        return kDot;
    case ',':
        return kComma;
    default:
        return -1;
    }
}

// Picks the shortest form that holds the value unless a flag forces a longer one: 3725 gives
// "01:02:05", 65 gives "01:05" and 9 gives "09". Zero with no forcing flag gives an empty text,
// which DrawNumber takes as nothing to draw.
void FormatTime(int value, int flags, char* text)
{
    const int hours = value / 3600;
    const int minutes = (value / 60) % 60;
    const int seconds = value % 60;
    if ((flags & kFlagHours) || hours >= 1)
        std::snprintf(text, kBufferSize, "%02d:%02d:%02d", hours, minutes, seconds);
    else if (minutes > 0 || (flags & kFlagMinutes))
        std::snprintf(text, kBufferSize, "%02d:%02d", minutes, seconds);
    else if (seconds > 0 || (flags & kFlagSeconds))
        std::snprintf(text, kBufferSize, "%02d", seconds);
    else
        text[0] = '\0';
}

// Widths 7 to 15 give no text.
void FormatPadded(int value, int flags, char* text)
{
    // Bits 4 to 7 are the width here, so flags 0x44 with value 12 give "0012". The width is only a
    // minimum: a longer number keeps all its digits.
    const int width = (flags & 0xF0) >> 4;
    if (width > 6)
        text[0] = '\0';
    else if (width == 0)
        std::snprintf(text, kBufferSize, "%d", value);
    else
        std::snprintf(text, kBufferSize, "%0*d", width, value);
}

// The time flag is tested first because the time and padded forms read the same bits 4 to 7
// differently: 0x40 forces seconds in a time but means width 4 in a padded number.
void FormatNumber(int value, int flags, char* text)
{
    if (flags & kFlagTime)
        FormatTime(value, flags, text);
    else if (flags & kFlagZeroPad)
        FormatPadded(value, flags, text);
    else
        std::snprintf(text, kBufferSize, "%d", value);
}

} // namespace

NumberFont* NumberFont::GetInstance()
{
    static NumberFont* instance = new NumberFont();
    return instance;
}

SpriteDataManager* NumberFont::Sprite()
{
    // The result is stored because Glyph, DrawGlyph and the run helpers read m_pSprite instead of
    // taking the set as a parameter.
    m_pSprite =
        SpriteDataManagerAtlas::GetInstance()->GetByName(GameDataTable::GetInstance()->GetSpriteFileName(kSheetNumber));
    return m_pSprite;
}

NumberFont::Size NumberFont::Glyph(int font, int symbol) const
{
    Size size;
    // Symbols of all fonts lie in one sequence, so "%" (11) of font 2 is symbol 2 * 18 + 11 = 47.
    // Without a set or a record the size stays 0 by 0.
    const VtSpriteNSymbol* record = m_pSprite ? m_pSprite->GetSymbol(font * kSymbolsPerFont + symbol) : nullptr;
    if (record) {
        size.width = static_cast<float>(record->sourceRect.width);
        size.height = static_cast<float>(record->sourceRect.height);
    }
    return size;
}

void NumberFont::DrawGlyph(int font, int symbol, float x, float y)
{
    if (m_pSprite)
        m_pSprite->DrawSymbol(font * kSymbolsPerFont + symbol, x, y, 0, 0, 0, 1.0, SpriteDataManager::kFlipNone);
}

float NumberFont::CentredOnZero(int font, int symbol, float y, bool truncate) const
{
    // With a 0 of height 20 and a symbol of height 9 the offset is 5.5; truncation makes it 5, so
    // the symbol moves by whole units only.
    const float offset = (Glyph(font, 0).height - Glyph(font, symbol).height) / 2;
    return y + (truncate ? static_cast<float>(static_cast<int>(offset)) : offset);
}

// Moves the anchor to the top left corner of the run. For x = 100 and width 40, centring starts at
// 80 and right alignment at 60, so the size must come from the same font and text that are drawn
// next.
void NumberFont::Align(const Size& size, int align, int flags, float* x, float* y)
{
    if (align == 2)
        *x -= size.width / 2;
    else if (align == 1)
        *x -= size.width;
    // The whole second byte is compared, not single bits, because 0x300 also contains the bit of
    // 0x200.
    const int vertical = flags & 0xFF00;
    if (vertical == 0x300)
        *y -= size.height;
    else if (vertical == 0x200)
        *y -= size.height / 2;
}

NumberFont::Size NumberFont::MeasureDigitRun(int font, const char* text, int flags)
{
    Size size;
    if (!m_pSprite)
        return size;
    for (const char* c = text; *c; ++c) {
        const Size glyph = Glyph(font, IsDigit(*c) ? *c - '0' : kColon);
        // This is the advance that DrawDigitRun uses for a digit: two glyphs 20 wide count as 16 +
        // 16 = 32.
        size.width += glyph.width - kOverlap;
        size.height = std::max(size.height, glyph.height);
    }
    // The overlap is added back because the "%" does not overlap the last digit; DrawDigitRun
    // shifts it by the same amount.
    if (flags & kFlagPercent)
        size.width += Glyph(font, kPercent).width + kOverlap;
    if (flags & kFlagZeroPad)
        size.width += Glyph(font, kSlash).width - kOverlap;
    if (flags & kFlagPlus)
        size.width += Glyph(font, kPlus).width;
    return size;
}

void NumberFont::DrawDigitRun(int font, float x, float y, const char* text, int flags)
{
    if (!m_pSprite)
        return;
    if (flags & kFlagPlus) {
        DrawGlyph(font, kPlus, x, CentredOnZero(font, kPlus, y, true));
        x += Glyph(font, kPlus).width;
    }
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; ++i) {
        int symbol = text[i] - '0';
        if (!IsDigit(text[i])) {
            symbol = kColon;
            // The colon of a time gets this space on its left and, after it is drawn, the same
            // again on its right.
            x += kSeparatorSpace;
        }
        DrawGlyph(font, symbol, x, y);
        if (symbol == kColon)
            x += kSeparatorSpace;
        x += Glyph(font, symbol).width - kOverlap;
        // Puts the slash after the first half of the text: "0012" has length 4, so it follows
        // index 1 and the result reads "00/12".
        if ((flags & kFlagZeroPad) && i == length / 2 - 1) {
            DrawGlyph(font, kSlash, x, CentredOnZero(font, kSlash, y, true));
            x += Glyph(font, kSlash).width - kOverlap;
        }
    }
    if (flags & kFlagPercent)
        DrawGlyph(font, kPercent, x + kOverlap, CentredOnZero(font, kPercent, y, true));
}

NumberFont::Size NumberFont::MeasureGlyphRun(int font, const char* text)
{
    Size size;
    if (!m_pSprite)
        return size;
    for (const char* c = text; *c; ++c) {
        const int symbol = GlyphOf(*c);
        // Characters without a glyph take no room here and are skipped in DrawGlyphRun too, which
        // keeps the alignment in step with what is drawn.
        if (symbol < 0)
            continue;
        const Size glyph = Glyph(font, symbol);
        size.width += glyph.width - kOverlap;
        size.height = std::max(size.height, glyph.height);
    }
    return size;
}

float NumberFont::DrawGlyphRun(int font, float x, float y, const char* text)
{
    if (!m_pSprite)
        return x;
    for (const char* c = text; *c; ++c) {
        const int symbol = GlyphOf(*c);
        if (symbol < 0)
            continue;
        DrawGlyph(font, symbol, x, CentredOnZero(font, symbol, y, false));
        // The overlap is taken off after the last glyph as well, so the returned x lies 4 units
        // inside its right edge, ready for another run to continue.
        x += Glyph(font, symbol).width - kOverlap;
    }
    return x;
}

float NumberFont::DrawNumber(int font, int align, float x, float y, int value, int flags)
{
    char text[kBufferSize];
    FormatNumber(value, flags, text);
    Sprite();
    // An empty text returns before Align, so the caller gets its own x back unchanged.
    if (!text[0])
        return x;
    // Align changes the local x and y, so the value returned below is the aligned left edge. The
    // low byte of the flags holds the format and the second byte the vertical align, hence the
    // mask.
    Align(MeasureDigitRun(font, text, flags & 0xFF), align, flags, &x, &y);
    DrawDigitRun(font, x, y, text, flags);
    return x;
}

float NumberFont::DrawString(int font, int align, float x, float y, const char* text, int flags)
{
    if (!text)
        return x;
    Sprite();
    Align(MeasureGlyphRun(font, text), align, flags, &x, &y);
    return DrawGlyphRun(font, x, y, text);
}

NumberFont::Size NumberFont::MeasureString(int font, const char* text)
{
    Sprite();
    return text ? MeasureGlyphRun(font, text) : Size();
}

NumberFont::Size NumberFont::MeasureNumber(int font, int value, int flags)
{
    char text[kBufferSize];
    std::snprintf(text, sizeof text, "%d", value);
    Sprite();
    return MeasureDigitRun(font, text, flags & 0xFF);
}

const char* NumberFont::FormatWithCommas(int value)
{
    static char buffer[kBufferSize];
    char digits[kBufferSize];
    // Working on the printed digits means the value is never negated, so the smallest int needs no
    // special case.
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    const int signLength = value < 0 ? 1 : 0;
    int out = 0;
    for (int i = 0; i < length; ++i) {
        const int fromRight = length - i;
        // A comma goes before a digit that has a multiple of three digits from itself to the end,
        // but never straight after the sign or at the start: -1234 gives "-1,234" while -123 stays
        // "-123".
        if (i > signLength && fromRight % 3 == 0)
            buffer[out++] = ',';
        buffer[out++] = digits[i];
    }
    buffer[out] = '\0';
    return buffer;
}
