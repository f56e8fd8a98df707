/*
 * Checks TrueType text from markup parsing through line layout to the pixels drawn, and the slots
 * that hold the units. Most tests make a unit from the bundled font, draw its texture at the
 * top-left corner over black and measure the ink that is read back. Expected positions are derived
 * from measured glyph advances or from a plain text drawn the same way, so they do not depend on
 * fixed glyph sizes. The fixture installs the font before each test body, because unit creation
 * reads it from the bundle.
 */
#include "engine/graphics/VtTrueTypeFont.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtTrueTypeFontUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/files/VtFile.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/FontFixtures.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/TextInk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::InkBounds;
using testsupport::InkPicture;

constexpr double kSize = 40.0;

// Defaults give a left-aligned box of 300 x 60 with auto-size off, wide enough for the short
// samples to stay on one line; tests override only what they study.
struct UnitOptions {
    double width = 300;
    double height = 60;
    double fontSize = kSize;
    int alignment = 0;
    int newlineMode = 0;
    int autoSizeMode = 0;
};

class TrueTypeFontTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::InstallGameFontInBundle(); }

    // Text is white, so a colour mark shows as a change from white. The null last argument means
    // the slot number is not reported.
    VtTrueTypeFontUnit* Make(const char* text, const UnitOptions& options = UnitOptions())
    {
        return VtTrueTypeFont::GetInstance()->CreateFromBundle(
            VtRect::Make(0, 0, options.width, options.height), options.fontSize, options.alignment,
            VtGraphic_Color::Make(1, 1, 1), testsupport::kGameFontName, text, options.newlineMode, options.autoSizeMode,
            nullptr);
    }

    // Draws the unit's texture at the top-left corner over black and reads its box back.
    InkPicture Draw(VtTrueTypeFontUnit* unit, const std::string& sample)
    {
        Vtgraphic_Clear(0, 0, 0);
        Vtgraphic_State_Push();
        // A unit may have no texture; the picture then stays black and counts as having no ink.
        if (unit->GetTexture())
            unit->GetTexture()->Draw(0, 0);
        Vtgraphic_State_Pop();
        const InkPicture picture = testsupport::ReadRegion(m_gl, 0, 0, static_cast<int>(unit->GetRect().width),
                                                           static_cast<int>(unit->GetRect().height));
        m_samples.Keep(sample, picture);
        return picture;
    }

    InkPicture DrawText(const char* text, const UnitOptions& options = UnitOptions())
    {
        return Draw(Make(text, options), text);
    }

    // Advance of one glyph: the width an auto-sized unit takes for it.
    int AdvanceOf(const char* glyph, double fontSize)
    {
        // Auto-size makes the box follow the text, so the box width of a lone glyph is its pen
        // advance, including the blank space beside the ink.
        UnitOptions options;
        options.fontSize = fontSize;
        options.autoSizeMode = 1;
        return static_cast<int>(Make(glyph, options)->GetRect().width);
    }

    testsupport::TestRoots m_roots;
    testsupport::GlTestContext m_gl;
    testsupport::TextSamples m_samples;
};

// Takes one code point per byte without decoding UTF-8, so it suits ASCII input only.
std::vector<unsigned int> CodePoints(const std::string& text)
{
    return std::vector<unsigned int>(text.begin(), text.end());
}

std::string Text(const std::vector<unsigned int>& codePoints)
{
    return std::string(codePoints.begin(), codePoints.end());
}

TEST(TrueTypeFontMarkup, RemovesMarksAndRecordsThemAtTheirOutputIndex)
{
    struct Case {
        const char* input;
        const char* shown;
        std::string kinds; // mark kinds in order
        int firstIndex;    // index of the first mark, if any
    };
    // Indexes count shown characters, not input ones: in "ab@#Rc" the reset lands at 2, before the
    // c. A colour mark that is out of range or cut short vanishes from the text and is not
    // recorded. "@#" followed by no known mark letter stays as text, and "@##" yields a literal
    // "@#".
    const Case cases[] = {
        {"a@##b", "a@#b", "", -1},
        {"a@#b", "a@#b", "", -1},
        {"@#CR255G000B000ab@#Rc", "abc", "CR", 0},
        {"@#CR256G000B000a", "a", "", -1},
        {"@#CR-01G000B000a", "a", "", -1},
        {"@#Iab@#Ic", "abc", "II", 0},
        {"ab@#Rc", "abc", "R", 2},
        {"x@#C12", "x", "", -1},
        {"x@#CR255G000B00", "x", "", -1},
        {"x@#", "x@#", "", -1},
        {"@#", "@#", "", -1},
    };
    for (const Case& c : cases) {
        std::vector<VtTrueTypeFontUnit::Mark> marks;
        EXPECT_EQ(c.shown, Text(VtTrueTypeFontUnit::ParseMarkup(CodePoints(c.input), &marks))) << c.input;
        std::string kinds;
        for (const auto& mark : marks)
            kinds += mark.kind;
        EXPECT_EQ(c.kinds, kinds) << c.input;
        // Without marks there is no front element to read; the -1 in those cases is never
        // compared.
        if (!marks.empty()) {
            EXPECT_EQ(c.firstIndex, marks.front().charIndex) << c.input;
        }
    }
    std::vector<VtTrueTypeFontUnit::Mark> marks;
    VtTrueTypeFontUnit::ParseMarkup(CodePoints("@#CR255G128B000x"), &marks);
    ASSERT_EQ(1u, marks.size());
    EXPECT_DOUBLE_EQ(1.0, marks[0].red);
    EXPECT_DOUBLE_EQ(128 / 255.0, marks[0].green);
    EXPECT_DOUBLE_EQ(0.0, marks[0].blue);
}

TEST_F(TrueTypeFontTest, MarksNeverShowAndEscapedMarksShowAsTyped)
{
    const struct {
        const char* marked;
        const char* plain;
    } pairs[] = {
        {"a@##b", "a@#b"},
        {"@#CR256G000B000a", "a"},
        {"x@#C12", "x"},
        {"ab\xE3\x81", "ab"}, // a UTF-8 sequence cut off by the end
    };
    for (const auto& pair : pairs) {
        const InkPicture marked = DrawText(pair.marked);
        const InkPicture plain = DrawText(pair.plain);
        // Two blank pictures would also be equal, so the plain text must first be seen to have
        // ink.
        EXPECT_FALSE(testsupport::FindInk(plain).empty) << pair.plain;
        EXPECT_EQ(plain.rgba, marked.rgba) << pair.marked;
    }
}

TEST_F(TrueTypeFontTest, ColourMarkInksUntilTheReset)
{
    const InkPicture marked = DrawText("@#CR255G000B000ab@#Rc");
    // The plain "ab" shows where the coloured pair ends. The samples below stop 2 columns before
    // that edge and start again 3 after it, so pixels at the border do not mix the two colours.
    const int abRight = testsupport::FindInk(DrawText("ab")).right;

    const testsupport::Rgba ab = testsupport::DominantInk(marked, 0, abRight - 2);
    EXPECT_GT(ab.r, 200);
    EXPECT_LT(ab.g, 30);
    EXPECT_LT(ab.b, 30);
    const testsupport::Rgba c = testsupport::DominantInk(marked, abRight + 3, marked.width);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 200);
    EXPECT_GT(c.b, 200);
}

TEST_F(TrueTypeFontTest, ItalicMarkSlantsUntilToggledOff)
{
    // A space parts the slanted pair from the upright letter so their columns do not overlap.
    const InkPicture italic = DrawText("@#Iab @#Ic");
    const InkPicture upright = DrawText("ab c");
    const int abRight = testsupport::FindInk(DrawText("ab")).right;
    // Splits the picture about halfway across the space, leaving room for the slanted b to lean
    // over without reaching the c's half.
    const int cLeft = abRight + AdvanceOf(" ", kSize) / 2;

    // Letter shapes have a measured slant of their own; subtracting that of the upright text
    // leaves only what the mark added.
    const double abSlant = testsupport::Slant(italic, 0, cLeft) - testsupport::Slant(upright, 0, cLeft);
    const double cSlant =
        testsupport::Slant(italic, cLeft, italic.width) - testsupport::Slant(upright, cLeft, upright.width);
    EXPECT_GT(abSlant, 3.0);
    EXPECT_NEAR(0.0, cSlant, 1.0);
}

TEST_F(TrueTypeFontTest, LineLimitFollowsTheBoxHeight)
{
    const double lineHeight = 20 * 1.2;
    // With a line height of 24, the boxes are 12, 45.6, 60 and 96 high. A box lower than one line
    // still gets one, a partly fitting line is dropped, and a box of exactly four heights gives
    // three.
    const struct {
        double height;
        int lines;
    } cases[] = {{lineHeight * 0.5, 1}, {lineHeight * 1.9, 1}, {lineHeight * 2.5, 2}, {lineHeight * 4, 3}};
    for (const auto& c : cases) {
        UnitOptions options;
        options.width = 120;
        options.height = c.height;
        options.fontSize = 20;
        VtTrueTypeFontUnit* unit = Make("one two three four five six seven eight nine ten", options);
        EXPECT_EQ(c.lines, unit->GetLineCount()) << c.height;
        // Counts the rows of ink as well, so a line that was laid out but not drawn, or drawn but
        // not counted, is caught.
        EXPECT_EQ(c.lines, testsupport::InkRowCount(Draw(unit, "lines"))) << c.height;
    }
}

TEST_F(TrueTypeFontTest, BreaksWhereTheNextGlyphOrSpaceWouldPassTheWidth)
{
    const int advance = AdvanceOf("H", 20);
    // Half the font size is taken as the width of a space.
    const int space = 10;
    // A glyph that ends exactly at the width still fits, so 5.0 and 5.5 advances both keep five.
    // In the third case four glyphs fit but the space after them would pass the width, so the line
    // breaks there.
    const struct {
        const char* text;
        double width;
        int firstLineGlyphs;
    } cases[] = {
        {"HHHHHHHH", advance * 5 + advance / 2.0, 5},
        {"HHHHHHHH", advance * 5.0, 5},
        {"HHHH HHHH", advance * 4 + space / 2.0, 4},
    };
    for (const auto& c : cases) {
        UnitOptions options;
        options.width = c.width;
        options.height = 240;
        options.fontSize = 20;
        VtTrueTypeFontUnit* unit = Make(c.text, options);
        EXPECT_EQ(2, unit->GetLineCount()) << c.text << " in " << c.width;
        const InkPicture picture = Draw(unit, "break");
        InkPicture firstLine = picture;
        // Keeps the first line only: 20 * 1.2 = 24 rows.
        firstLine.height = 24;
        const InkBounds ink = testsupport::FindInk(firstLine);
        // The last ink must lie within the cell of the last expected glyph: for five glyphs,
        // between 4 and 5 advances.
        EXPECT_GT(ink.right, advance * (c.firstLineGlyphs - 1)) << c.text;
        EXPECT_LT(ink.right, advance * c.firstLineGlyphs) << c.text;
    }
}

TEST_F(TrueTypeFontTest, LastLineEndsInDotsOncePenPassesWidthLessTwoSizes)
{
    const int advance = AdvanceOf("H", 20);
    const double width = 200;
    int kept = 0;
    // Finds the first pen position past 200 - 40 = 160. With an advance of 13, for example, 12
    // glyphs reach 156 and 13 reach 169, so 13 are kept.
    while (kept * advance + 2 * 20 <= width)
        ++kept;
    // One more glyph than kept: the whole text would fit, yet the dots replace its tail.
    const std::string text(static_cast<size_t>(kept + 1), 'H');
    // Precondition of the test: if the longer text did not fit, the dots could be put down to
    // plain overflow.
    ASSERT_LE((kept + 1) * advance, width);
    UnitOptions options;
    options.width = width;
    // Room for a single line, which makes the first line also the last, the one that may end in
    // dots.
    options.height = 20;
    options.fontSize = 20;
    const InkPicture cut = DrawText(text.c_str(), options);
    const InkPicture head = DrawText(std::string(static_cast<size_t>(kept), 'H').c_str(), options);

    // Left of this column the cut text must match the kept glyphs in every pixel; only what
    // follows may be dots.
    const int dotsFrom = kept * advance;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < dotsFrom; ++x)
            ASSERT_EQ(head.IsInked(x, y), cut.IsInked(x, y)) << x << "," << y;
    int dotRuns = 0;
    bool previous = false;
    for (int x = dotsFrom; x < cut.width; ++x) {
        const bool inked = !testsupport::FindInkInColumns(cut, x, x + 1).empty;
        // Adds one where an inked column follows a blank one, so each separate dot counts once
        // however wide it is.
        dotRuns += inked && !previous;
        previous = inked;
    }
    EXPECT_EQ(3, dotRuns);
    EXPECT_LT(testsupport::FindInk(cut).right, dotsFrom + 3 * AdvanceOf(".", 20));
}

TEST_F(TrueTypeFontTest, AlignmentMovesEachLineByItsGlyphBox)
{
    UnitOptions left;
    // An odd width makes the rounding visible: half of 101 is cut to 50.
    left.width = 101;
    const InkBounds ink = testsupport::FindInk(DrawText("HH", left), 0);
    // The right bound of the ink is its last inked column, so the glyph box ends one further.
    const int glyphRight = ink.right + 1;
    // The centre shift cuts both halves to whole pixels before subtracting. With ink from 3 to 50
    // the glyph box ends at 51: centring shifts by 50 - 27 = 23, right alignment by 101 - 51 = 50,
    // which puts the last ink in column 100.
    const struct {
        int alignment;
        int shift;
    } cases[] = {
        {1, static_cast<int>(101 * 0.5) - static_cast<int>((ink.left + glyphRight) * 0.5)},
        {2, 101 - glyphRight},
    };
    for (const auto& c : cases) {
        UnitOptions options = left;
        options.alignment = c.alignment;
        const InkBounds moved = testsupport::FindInk(DrawText("HH", options), 0);
        EXPECT_EQ(ink.left + c.shift, moved.left) << c.alignment;
        EXPECT_EQ(ink.right + c.shift, moved.right) << c.alignment;
    }

    UnitOptions twoLines;
    twoLines.width = 80;
    twoLines.height = 200;
    twoLines.fontSize = 20;
    twoLines.alignment = 2;
    const InkPicture right = DrawText("HHHH H", twoLines);
    InkPicture top = right, bottom = right;
    top.height = 24;
    // Drops the first 24 rows at 4 bytes per pixel, so the second line starts at the top of its
    // own picture. The height must shrink to match the remaining data.
    bottom.rgba.erase(bottom.rgba.begin(), bottom.rgba.begin() + 24 * right.width * 4);
    bottom.height -= 24;
    // The lines differ in length but end in the same letter, so their right edges agree only if
    // each line is shifted by itself.
    EXPECT_EQ(testsupport::FindInk(top, 0).right, testsupport::FindInk(bottom, 0).right);
}

TEST_F(TrueTypeFontTest, EmptyAndNullTextsGiveTransparentUnits)
{
    UnitOptions autoSize;
    autoSize.autoSizeMode = 1;
    VtTrueTypeFontUnit* empty = Make("", autoSize);
    // An empty auto-sized text has no extent of its own, yet it still gets a small 5 x 5 texture
    // rather than none.
    ASSERT_NE(nullptr, empty->GetTexture());
    EXPECT_EQ(5, empty->GetTexture()->GetWidth());
    EXPECT_EQ(5, empty->GetTexture()->GetHeight());
    EXPECT_TRUE(testsupport::FindInk(Draw(empty, "empty")).empty);

    // Null text is stored as an empty string, so GetText still returns something that can be read.
    VtTrueTypeFontUnit* none = Make(nullptr);
    EXPECT_STREQ("", none->GetText());
    EXPECT_EQ(0, none->GetLineCount());
    EXPECT_TRUE(testsupport::FindInk(Draw(none, "null")).empty);

    UnitOptions zero;
    zero.fontSize = 0;
    // A font size of 0 is no failure: a unit comes back, but without lines or ink.
    VtTrueTypeFontUnit* sizeless = Make("text", zero);
    ASSERT_NE(nullptr, sizeless);
    EXPECT_EQ(0, sizeless->GetLineCount());
    EXPECT_TRUE(testsupport::FindInk(Draw(sizeless, "size0")).empty);
}

TEST_F(TrueTypeFontTest, AutoSizeBoxTakesTheTextSize)
{
    UnitOptions options;
    options.autoSizeMode = 1;
    options.fontSize = 20;
    VtTrueTypeFontUnit* unit = Make("HH\nHHHH", options);
    EXPECT_EQ(2, unit->GetLineCount());
    // The longer line sets the width, four advances; the height is two lines of 24. The line feed
    // breaks the text even with newlineMode at 0.
    EXPECT_EQ(4 * AdvanceOf("H", 20), unit->GetRect().width);
    EXPECT_EQ(48, unit->GetRect().height);
    EXPECT_EQ(2, testsupport::InkRowCount(Draw(unit, "autosize")));
}

TEST_F(TrueTypeFontTest, InkRectangleBoundsTheDrawnPixels)
{
    VtTrueTypeFontUnit* unit = Make("Ink");
    // The texture is drawn at 0,0, so picture columns and rows are also the unit's own coordinates
    // and can be compared directly.
    const InkBounds ink = testsupport::FindInk(Draw(unit, "ink"), 0);
    EXPECT_EQ(ink.left, unit->GetInkRect().x);
    EXPECT_EQ(ink.top, unit->GetInkRect().y);
    EXPECT_EQ(ink.Width(), unit->GetInkRect().width);
    EXPECT_EQ(ink.Height(), unit->GetInkRect().height);
}

TEST_F(TrueTypeFontTest, FreedSlotIsTheFirstReused)
{
    VtTrueTypeFont* fonts = VtTrueTypeFont::GetInstance();
    int32_t slots[3] = {-1, -1, -1};
    const VtRect box = VtRect::Make(0, 0, 100, 40);
    const VtGraphic_Color white = VtGraphic_Color::Make(1, 1, 1);
    VtTrueTypeFontUnit* units[3];
    for (int i = 0; i < 3; ++i)
        units[i] = fonts->CreateFromBundle(box, 20, 0, white, testsupport::kGameFontName, "slot", 0, 0, &slots[i]);
    EXPECT_EQ(0, slots[0]);
    EXPECT_EQ(1, slots[1]);
    EXPECT_EQ(2, slots[2]);

    fonts->Delete(units[1]);
    // Delete also clears the pointer passed to it, so the array entry no longer refers to the
    // freed unit.
    EXPECT_EQ(nullptr, units[1]);
    int32_t reused = -1;
    VtTrueTypeFontUnit* next =
        fonts->CreateFromBundle(box, 20, 0, white, testsupport::kGameFontName, "x", 0, 0, &reused);
    // Slots 0 and 2 are still taken; the gap is filled before a slot 3 would be opened.
    EXPECT_EQ(1, reused);
    EXPECT_EQ(1, next->GetSlot());

    fonts->ReleaseAll();
    EXPECT_EQ(0u, fonts->GetUnitCount());
    // With the list empty, numbering starts over at 0; reused still held 1 from before, so the
    // call must have written it.
    fonts->CreateFromBundle(box, 20, 0, white, testsupport::kGameFontName, "y", 0, 0, &reused);
    EXPECT_EQ(0, reused);
}

TEST_F(TrueTypeFontTest, FontFileFailuresAreLoggedAndGiveNoUnit)
{
    const std::string folder = m_roots.Base() + "/fonts";
    // Puts an unusable font in a folder of its own, apart from the good one in the bundle, so the
    // last creation below succeeds with the same name.
    testsupport::InstallBrokenGameFont(folder);
    const VtRect box = VtRect::Make(0, 0, 100, 40);
    const VtGraphic_Color white = VtGraphic_Color::Make(1, 1, 1);
    VtTrueTypeFont* fonts = VtTrueTypeFont::GetInstance();
    testsupport::LogCapture log;

    EXPECT_EQ(nullptr, fonts->CreateFromBundle(box, 20, 0, white, "Missing.otf", "a", 0, 0, nullptr));
    EXPECT_TRUE(log.Contains("VtTrueTypeFont_TTFFileData : Failed Create VtTrueTypeFontUnit. File Missing.otf is not "
                             "Exist."));
    EXPECT_EQ(nullptr, fonts->CreateFromFolder(box, 20, 0, white, folder.c_str(), "Missing.otf", "a", 0, 0, nullptr));
    EXPECT_TRUE(log.Contains("VtTrueTypeFont_TTFFileData::LoadWithFileName : Failed Create VtTrueTypeFontUnit. File "
                             "Missing.otf is not Exist"));
    // This file exists, so the load gets past the missing-file check and fails when the font face
    // is opened.
    EXPECT_EQ(nullptr, fonts->CreateFromFolder(box, 20, 0, white, folder.c_str(), testsupport::kGameFontName, "a", 0, 0,
                                               nullptr));
    // The code is FreeType's own; the line names it and the file.
    const std::string faceError = log.Lines().back();
    EXPECT_EQ(0u, faceError.find("VtTrueTypeFont_TTFFileData::LoadWithFileName : Failed Create VtTrueTypeFontUnit. "
                                 "ErrorCode : "))
        << faceError;
    EXPECT_NE(std::string::npos, faceError.find(", FileName : PoetsenOne-Regular.otf")) << faceError;

    // The failed loads hold no slot: the next unit takes slot 0.
    int32_t slot = -1;
    // Takes slot 0 without reporting it, so the slot of 1 for the next unit proves that none of
    // the three failures kept one.
    EXPECT_NE(nullptr, Make("a"));
    fonts->CreateFromBundle(box, 20, 0, white, testsupport::kGameFontName, "b", 0, 0, &slot);
    EXPECT_EQ(1, slot);
    EXPECT_TRUE(log.Contains("VtTrueTypeFont_TTFFileData::LoadWithFileNameInBundle() Complete"));
}

} // namespace
