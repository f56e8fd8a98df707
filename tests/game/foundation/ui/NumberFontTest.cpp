/*
 * Draws numbers and strings through NumberFont into a test GL surface, then reads one pixel row
 * back and turns its colours into glyphs, text and positions. SetUp writes the sprite files,
 * registers them and clears the surface, so a test body can draw at once. The helpers build on
 * each other: coloured runs become Glyph records, and these become the text that the tests
 * compare. The measuring and comma tests read return values alone and never look at the pixels.
 */
#include "game/foundation/ui/NumberFont.h"

#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/tables/GameDataTable.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/render/GlCallCounter.h"
#include "tests/support/render/InkRow.h"
#include "tests/support/sprites/UiSpriteFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// The suite carries the class's name; the named namespace keeps the two apart.
namespace number_font_test {

using testsupport::InkRow;
using testsupport::InkRun;
using testsupport::UiSpriteFixtures;

constexpr uint8_t kGround = 0;
constexpr float kTop = 100;
// The position in this string is the glyph index: 0 to 9 are the digits, then 10 '/', 11 '%', 12
// ':', 13 '+', 14 '-', 15 'S', 16 '.' and 17 ','. The bare glyph numbers in the tests below refer
// to this order.
const char kGlyphChars[] = "0123456789/%:+-S.,";

// font and glyph are both -1 when the colour belongs to no fixture glyph. GlyphsOnRow sets x to
// the left edge of the glyph's box, which lies kGlyphMargin left of its ink.
struct Glyph {
    int font;
    int glyph;
    int x;
};

class NumberFont : public testing::Test {
  protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test draws without a
        // context or sprites.
        ASSERT_TRUE(m_env.Gl().IsValid());
        ASSERT_TRUE(UiSpriteFixtures::Write(m_env.Bundle()));
        GameDataTable::GetInstance()->RegisterSpriteFiles();
        Vtgraphic_Clear(kGround, kGround, kGround);
    }

    // The glyphs drawn across the row 10 units below the top (every glyph crosses it).
    // A glyph of width w inks w - 4 pixels from x + 2; equal neighbours make one run.
    std::vector<Glyph> GlyphsOnRow(float top = kTop)
    {
        std::vector<Glyph> glyphs;
        for (const InkRun& run :
             InkRow::Read(m_env.Gl(), static_cast<int>(top) + 10, {kGround, kGround, kGround, 255})) {
            Glyph glyph = Identify(run);
            // Equal neighbours have one colour and no gap, so the run is cut into steps of one ink
            // width: "88" reads as one run of 2 * (w - 4) pixels and yields two glyphs. An unknown
            // colour steps by the whole run and yields one glyph.
            const int advance = glyph.glyph < 0 ? run.width : UiSpriteFixtures::GlyphWidth(glyph.glyph) - 4;
            for (int x = run.x; x < run.x + run.width; x += advance) {
                glyph.x = x - UiSpriteFixtures::kGlyphMargin;
                glyphs.push_back(glyph);
            }
        }
        return glyphs;
    }

    static Glyph Identify(const InkRun& run)
    {
        for (int font = 0; font < UiSpriteFixtures::kFonts; ++font) {
            for (int glyph = 0; glyph < UiSpriteFixtures::kGlyphsPerFont; ++glyph) {
                const testsupport::BoxColor c = UiSpriteFixtures::GlyphColor(font, glyph);
                // The first match wins, so the fixture's glyph colours must lie further apart than
                // the tolerance of Near. The font is recognised by colour too.
                if (InkRow::Near(run.color, {c.r, c.g, c.b, 255}))
                    return {font, glyph, run.x};
            }
        }
        return {-1, -1, run.x};
    }

    std::string TextOnRow(float top = kTop)
    {
        std::string text;
        for (const Glyph& g : GlyphsOnRow(top))
            text += g.glyph < 0 ? '?' : kGlyphChars[g.glyph];
        return text;
    }

    // Where the last glyph's ink ends.
    int InkRightEdge(float top = kTop)
    {
        const std::vector<InkRun> runs =
            InkRow::Read(m_env.Gl(), static_cast<int>(top) + 10, {kGround, kGround, kGround, 255});
        // A blank row gives -1, which no real run can produce.
        return runs.empty() ? -1 : runs.back().x + runs.back().width;
    }

    // Members are initialised in declaration order, so the environment exists before the font
    // singleton is fetched.
    testsupport::SpriteTestEnvironment m_env;
    ::NumberFont* m_font = ::NumberFont::GetInstance();
};

TEST_F(NumberFont, DrawNumberFormatsValuesAndFlags)
{
    struct Case {
        int value;
        int flags;
        const char* drawn;
    };
    // Flag 1 splits seconds: 3725 = 1 * 3600 + 2 * 60 + 5 draws "01:02:05", and leading zero
    // fields are dropped until 0 draws nothing. Adding 0x40, 0x20 or 0x10 keeps at least one, two
    // or three fields. With flag 4 the value holds two numbers: 510 with 0x44 splits at 100 into
    // "05/10", 42 with 0x14 splits at 10 into "4/2".
    const Case cases[] = {
        {3725, 1, "01:02:05"}, {125, 1, "02:05"},  {5, 1, "05"},          {0, 1, ""},
        {0, 0x41, "00"},       {0, 0x21, "00:00"}, {0, 0x11, "00:00:00"}, {59, 0x21, "00:59"},
        {510, 0x44, "05/10"},  {7, 0x74, ""},      {7, 0xF4, ""},         {42, 0x14, "4/2"},
        {42, 2, "42%"},        {42, 8, "+42"},     {-5, 0, ":5"},         {1234567, 0, "1234567"},
    };
    for (const Case& c : cases) {
        // Drawing adds to what is on the surface, so without the clear a shorter text would leave
        // the previous case's glyphs on the row.
        Vtgraphic_Clear(kGround, kGround, kGround);
        m_font->DrawNumber(0, 0, 100, kTop, c.value, c.flags);
        EXPECT_EQ(c.drawn, TextOnRow()) << c.value << " flags " << c.flags;
    }
}

TEST_F(NumberFont, DigitsAdvanceByTheirWidthLessTheOverlapAndSeparatorsGetSpaces)
{
    m_font->DrawNumber(0, 0, 100, kTop, 125, 1); // "02:05"
    const std::vector<Glyph> glyphs = GlyphsOnRow();
    ASSERT_EQ(5u, glyphs.size());
    const int w0 = UiSpriteFixtures::GlyphWidth(0), w2 = UiSpriteFixtures::GlyphWidth(2);
    const int wColon = UiSpriteFixtures::GlyphWidth(12);
    EXPECT_EQ(100, glyphs[0].x);
    EXPECT_EQ(100 + w0 - 4, glyphs[1].x);
    // A separator has 5 extra units before it and 5 after it, hence the 10 units per separator in
    // the right-aligned case.
    EXPECT_EQ(100 + w0 - 4 + w2 - 4 + 5, glyphs[2].x);
    EXPECT_EQ(glyphs[2].x + 5 + wColon - 4, glyphs[3].x);
}

TEST_F(NumberFont, RightAlignedTimesPassTheEdgeByTenUnitsPerSeparator)
{
    struct Case {
        int value;
        int flags;
        int separators;
    };
    // The start is worked out without the separator spaces, so they push the text past the edge:
    // 3725 draws two colons and its ink ends at 400 + 20 + 2 = 422, while 9876 has none and ends
    // at 402.
    const Case cases[] = {{3725, 1, 2}, {125, 1, 1}, {5, 1, 0}, {9876, 0, 0}};
    for (const Case& c : cases) {
        Vtgraphic_Clear(kGround, kGround, kGround);
        const float start = m_font->DrawNumber(0, 1, 400, kTop, c.value, c.flags);
        // The last glyph's ink ends 2 units past its advance (its box reaches 4 past).
        EXPECT_EQ(400 + 10 * c.separators + 2, InkRightEdge()) << c.value;
        EXPECT_EQ(static_cast<int>(start), GlyphsOnRow()[0].x) << c.value;
    }
}

TEST_F(NumberFont, CentreAndVerticalAlignment)
{
    const ::NumberFont::Size size = m_font->MeasureNumber(10, 88, 0);
    // Alignment 2 centres on x. Flag 0x200 centres on y, so y = 110 with a height of 20 puts the
    // top back at 100, the row that is read.
    const float start = m_font->DrawNumber(10, 2, 400, kTop + 10, 88, 0x200);
    EXPECT_FLOAT_EQ(400 - size.width / 2, start);
    EXPECT_EQ("88", TextOnRow(kTop)); // centred on y: the top moved up by half the height
    EXPECT_EQ(10, GlyphsOnRow(kTop)[0].font);

    Vtgraphic_Clear(kGround, kGround, kGround);
    // Flag 0x300 makes y the bottom edge: 120 less the height of 20 is again a top of 100.
    m_font->DrawNumber(13, 0, 100, kTop + 20, 7, 0x300);
    ASSERT_EQ(1u, GlyphsOnRow(kTop).size());
    EXPECT_EQ(13, GlyphsOnRow(kTop)[0].font);
}

TEST_F(NumberFont, MeasuresFollowTheDigitAndGlyphRunRules)
{
    auto advance = [](int glyph) { return static_cast<float>(UiSpriteFixtures::GlyphWidth(glyph) - 4); };
    const float digits3725 = advance(3) + advance(7) + advance(2) + advance(5);
    struct Case {
        int flags;
        float width;
    };
    // A digit or '/' counts its width less 4, but '+' counts its full width and '%' its width plus
    // 4.
    const Case cases[] = {
        {0, digits3725},
        {2, digits3725 + UiSpriteFixtures::GlyphWidth(11) + 4},
        {4, digits3725 + advance(10)},
        {8, digits3725 + UiSpriteFixtures::GlyphWidth(13)},
        {0x102, digits3725 + UiSpriteFixtures::GlyphWidth(11) + 4}, // only the low 8 bits count
    };
    for (const Case& c : cases) {
        const ::NumberFont::Size size = m_font->MeasureNumber(0, 3725, c.flags);
        EXPECT_FLOAT_EQ(c.width, size.width) << c.flags;
        EXPECT_FLOAT_EQ(20, size.height);
    }
    const ::NumberFont::Size text = m_font->MeasureString(0, "a-1 S");
    EXPECT_FLOAT_EQ(advance(14) + advance(1) + advance(15), text.width);
    EXPECT_FLOAT_EQ(20, text.height);
}

TEST_F(NumberFont, DrawStringSkipsCharactersWithoutGlyphsAndDrawsMinusAsItsOwnGlyph)
{
    const float end = m_font->DrawString(0, 0, 100, kTop, "a-1 Sx s.,", 0);
    EXPECT_EQ("-1SS.,", TextOnRow());
    float expected = 100;
    // Characters without a glyph neither draw nor advance. Lower-case 's' shares glyph 15 with
    // 'S', hence the 15 twice.
    for (int glyph : {14, 1, 15, 15, 16, 17})
        expected += static_cast<float>(UiSpriteFixtures::GlyphWidth(glyph) - 4);
    EXPECT_FLOAT_EQ(expected, end);
}

TEST_F(NumberFont, FormatWithCommasGroupsThreeDigitsFromTheRight)
{
    struct Case {
        int value;
        const char* text;
    };
    // 123456 and -123 check that no comma comes before the first group or straight after the sign.
    // INT_MIN has no positive counterpart in int, so plain negation would overflow.
    const Case cases[] = {{0, "0"},
                          {123, "123"},
                          {1234, "1,234"},
                          {123456, "123,456"},
                          {1234567, "1,234,567"},
                          {-123, "-123"},
                          {-1234, "-1,234"},
                          {INT_MIN, "-2,147,483,648"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, ::NumberFont::FormatWithCommas(c.value)) << c.value;
}

TEST_F(NumberFont, ANumbersGlyphsGoOutInOneDrawCall)
{
    // Resetting here leaves the clear in SetUp out of the count.
    testsupport::GlCallCounter::Reset();
    m_font->DrawNumber(0, 0, 100, kTop, 1234567, 0);
    EXPECT_EQ("1234567", TextOnRow());
    EXPECT_EQ(1, testsupport::GlCallCounter::Read().drawCalls);
}

TEST_F(NumberFont, MissingSpriteSetDrawsNothingAndDoesNotCrash)
{
    // Undoes the registration from SetUp. Drawing then returns the start x unchanged and measuring
    // gives a width of 0.
    GameDataTable::GetInstance()->Release();
    EXPECT_FLOAT_EQ(100, m_font->DrawNumber(0, 0, 100, kTop, 123, 0));
    EXPECT_FLOAT_EQ(0, m_font->MeasureString(0, "123").width);
    EXPECT_EQ("", TextOnRow());
}

} // namespace number_font_test
