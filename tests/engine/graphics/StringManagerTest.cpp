/*
 * Checks how the string manager shares text units between requests and when it frees them. A
 * request becomes a key, an equal key finds the existing unit, and releases count its references
 * down until the unit and its system font renderings go. The later tests call SetFontKind(1) to
 * reach line breaking, the fallback to the system font and tinting. They prepare the font file or
 * the player's language first, because the font is looked up when text is laid out or created.
 */
#include "engine/graphics/StringManager.h"

#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/graphics/Vtgraphic.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/player/PlayerLanguage.h"
#include "tests/support/render/FontFixtures.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/TextInk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringManagerTest : public ::testing::Test {
  protected:
    StringManager* Manager() { return StringManager::GetInstance(); }

    // Members are built in this order, so the file roots exist before the GL context and outlive
    // it.
    testsupport::TestRoots m_roots;
    testsupport::GlTestContext m_gl;
    testsupport::TextSamples m_samples;
};

// A key is made from the arguments alone, so this test does without the fixture and its GL
// context.
TEST(StringManagerKey, HoldsTextSizeBoxAndColourOnly)
{
    StringManager* manager = StringManager::GetInstance();
    const VtGraphic_Color orange = VtGraphic_Color::Make(1, 0.5, 0);
    // The position (7, 9), the alignment 2 and the final 3.0 leave no trace in the key. Colour
    // parts are written with one decimal.
    EXPECT_EQ("abc_20_100_30_1.0_0.5_0.0", manager->MakeKey(VtRect::Make(7, 9, 100, 30), "abc", 2, orange, 20, 3.0f));
    EXPECT_EQ(manager->MakeKey(VtRect::Make(0, 0, 100, 30), "abc", 0, orange, 20, 0.0f),
              manager->MakeKey(VtRect::Make(50, 60, 100, 30), "abc", 1, orange, 20, 1.0f));
    // A text of 300 characters must come through uncut, and a width of 1e6 is written as 1000000,
    // not with an exponent.
    const std::string longText(300, 'x');
    EXPECT_EQ(longText + "_12_1000000_2_0.3_0.1_1.0", manager->MakeKey(VtRect::Make(0, 0, 1e6, 2), longText.c_str(), 0,
                                                                       VtGraphic_Color::Make(0.3, 0.1, 1), 12, 0.0f));
}

TEST_F(StringManagerTest, DrawTextSharesOneUnitAcrossPositionsAndAlignments)
{
    Manager()->DrawText(VtRect::Make(10, 10, 200, 40), "Gold", 0, kWhite, 20, 0.0f, false);
    Manager()->DrawText(VtRect::Make(300, 200, 200, 40), "Gold", 2, kWhite, 20, 0.0f, false);
    // The second draw differs only in position and alignment, which are not in the key, so it
    // finds the first unit.
    EXPECT_EQ(1u, Manager()->GetCount());
    StringUnit* unit = Manager()->Find(Manager()->MakeKey(VtRect::Make(0, 0, 200, 40), "Gold", 0, kWhite, 20, 0.0f));
    ASSERT_NE(nullptr, unit);
    // The shared unit keeps the alignment of the draw that created it, although the second draw
    // asked for 2.
    EXPECT_EQ(0, unit->GetAlign());
    // Drawing again adds no reference, unlike a repeated CreateString.
    EXPECT_EQ(1, unit->GetReferenceCount());
}

TEST_F(StringManagerTest, ReleaseStringTakesOneReferenceAtATime)
{
    const VtRect box = VtRect::Make(0, 0, 120, 30);
    // Each CreateString adds a reference, even when it finds an existing unit. Neither the
    // alignment nor the last flag splits the two requests.
    StringUnit* first = Manager()->CreateString(box, "Bag", 0, kWhite, 18, 0.0f, false);
    StringUnit* second = Manager()->CreateString(box, "Bag", 1, kWhite, 18, 0.0f, true);
    ASSERT_EQ(first, second);
    EXPECT_EQ(2, first->GetReferenceCount());

    // Both pointers name one unit, so this release only takes the count from 2 to 1. The release
    // of second takes it to 0, after which neither pointer may be used.
    Manager()->ReleaseString(first);
    const std::string key = Manager()->MakeKey(box, "Bag", 0, kWhite, 18, 0.0f);
    EXPECT_EQ(first, Manager()->Find(key));
    EXPECT_STREQ("Bag", first->GetText());
    Manager()->ReleaseString(second);
    EXPECT_EQ(nullptr, Manager()->Find(key));
    EXPECT_EQ(0, VtSystemFont::GetInstance()->GetCount());
}

TEST_F(StringManagerTest, UnitsOfOneTextInTwoColoursAreFreedApart)
{
    // The colour is part of the key, so the same text gives two units here. Releasing the red one
    // must leave the blue one's text readable and drawable.
    const VtRect box = VtRect::Make(0, 0, 120, 30);
    StringUnit* red = Manager()->CreateString(box, "Bag", 0, VtGraphic_Color::Make(1, 0, 0), 18, 0.0f, false);
    StringUnit* blue = Manager()->CreateString(box, "Bag", 0, VtGraphic_Color::Make(0, 0, 1), 18, 0.0f, false);
    Manager()->ReleaseString(red);
    EXPECT_STREQ("Bag", blue->GetText());
    Manager()->DrawString(VtPoint::Make(0, 0), blue);
}

TEST_F(StringManagerTest, TheLastReleaseDropsTheRenderingItsDrawMade)
{
    StringUnit* unit = Manager()->CreateString(VtRect::Make(0, 0, 120, 30), "Bag", 0, kWhite, 18, 0.0f, false);
    ASSERT_EQ(unit, Manager()->CreateString(VtRect::Make(0, 0, 120, 30), "Bag", 0, kWhite, 18, 0.0f, false));
    Manager()->DrawString(VtPoint::Make(40, 50), unit);
    // The rendering made by the draw is counted here. The first release takes the references from
    // 2 to 1 and keeps both entries; the second must drop them together.
    ASSERT_EQ(2, VtSystemFont::GetInstance()->GetCount());
    Manager()->ReleaseString(unit);
    EXPECT_EQ(2, VtSystemFont::GetInstance()->GetCount()) << "still held";
    Manager()->ReleaseString(unit);
    EXPECT_EQ(0, VtSystemFont::GetInstance()->GetCount());
}

TEST_F(StringManagerTest, NullTextCreatesNothingAndReleaseAllRendersAfresh)
{
    Manager()->DrawText(VtRect::Make(0, 0, 100, 30), nullptr, 0, kWhite, 20, 0.0f, false);
    EXPECT_EQ(0u, Manager()->GetCount());

    Manager()->DrawText(VtRect::Make(0, 0, 100, 30), "Leaf", 0, kWhite, 20, 0.0f, false);
    Manager()->ReleaseAll();
    EXPECT_EQ(0u, Manager()->GetCount());
    EXPECT_EQ(0, VtSystemFont::GetInstance()->GetCount());

    // The screen is cleared after ReleaseAll, so ink found in the box can only come from the
    // second draw.
    Vtgraphic_Clear(0, 0, 0);
    Manager()->DrawText(VtRect::Make(0, 0, 100, 30), "Leaf", 0, kWhite, 20, 0.0f, false);
    EXPECT_EQ(1u, Manager()->GetCount());
    EXPECT_FALSE(testsupport::FindInk(testsupport::ReadRegion(m_gl, 0, 0, 100, 30)).empty);
}

TEST_F(StringManagerTest, LayoutTextBreaksOnlyForTheTrueTypeFont)
{
    testsupport::InstallGameFontInBundle();
    const char* text = "Hello World";
    // With the system font the text comes back unchanged, though the same text and box break once
    // the TrueType font is chosen.
    EXPECT_EQ(text, Manager()->LayoutText(VtRect::Make(0, 0, 120, 30), text, 0, kWhite, 20, 0.0f));

    // From here on a break goes behind the space, which stays at the end of its line, as in "Hello
    // \nWorld" at width 120.
    Manager()->SetFontKind(1);
    const struct {
        const char* text;
        double width;
        const char* laidOut;
    } cases[] = {
        {"Hello World", 400, "Hello World"},
        {"Hello World", 120, "Hello \nWorld"},
        // The line width restarts after the line feed, so "HH" still fits behind it.
        {"HHHH HHHH\nHH HH", 170, "HHHH HHHH\nHH HH"},
        {"HHHH HHHH HH HH", 170, "HHHH HHHH \nHH HH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.laidOut, Manager()->LayoutText(VtRect::Make(0, 0, c.width, 30), c.text, 0, kWhite, 20, 0.0f))
            << c.text << " in " << c.width;
    // Words are measured during layout, but no TrueType unit may stay behind afterwards.
    EXPECT_EQ(0u, VtTrueTypeFont::GetInstance()->GetUnitCount());
}

// The second word of "HHHH HH" ends exactly at the wrap limit (maximum width - space width)
// in the narrower box and just before it in the wider one.
TEST_F(StringManagerTest, AWordEndingExactlyAtTheWrapLimitStillWraps)
{
    testsupport::InstallGameFontInBundle();
    Manager()->SetFontKind(1);
    constexpr int kFontSize = 20;
    constexpr double kSpace = 10.0; // ceil(20 / 2), even
    // Measures a word with a unit of its own, outside the manager's cache. A width with an odd
    // whole part grows by 1, so 51 becomes 52 while 52 stays.
    auto measured = [](const char* word) {
        StringUnit unit;
        unit.Create(VtRect::Make(0, 0, 400, kFontSize), word, 0, kWhite, kFontSize, 0.0f);
        double width = unit.GetSize().x;
        if (static_cast<int32_t>(width) % 2 != 0)
            width += 1.0;
        return width;
    };
    // This is where the second word starts: the first word's width plus one space.
    const double lineAfterFirst = static_cast<int32_t>(measured("HHHH")) + kSpace;
    // Wraps when line + word >= box width - 2 - space.
    const double limitBox = lineAfterFirst + measured("HH") + 2.0 + kSpace;
    // If the words measured 56 and 28, the line would stand at 66 and limitBox would be 106. Then
    // 66 + 28 = 94 meets the limit 106 - 2 - 10 = 94 and wraps; a box of 107 moves the limit to 95
    // and the word stays.
    const struct {
        double boxWidth;
        const char* laidOut;
    } cases[] = {{limitBox, "HHHH \nHH"}, {limitBox + 1.0, "HHHH HH"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.laidOut,
                  Manager()->LayoutText(VtRect::Make(0, 0, c.boxWidth, 30), "HHHH HH", 0, kWhite, kFontSize, 0.0f))
            << "box width " << c.boxWidth;
}

TEST_F(StringManagerTest, MissingGameFontFallsBackToTheSystemFont)
{
    testsupport::StartPlayerWithLanguage(0);
    Manager()->SetFontKind(1);
    // The capture must start before CreateString, because the failure is logged while the unit is
    // being created.
    testsupport::LogCapture log;
    StringUnit* unit = Manager()->CreateString(VtRect::Make(0, 0, 100, 30), "Soul", 0, kWhite, 20, 0.0f, false);
    // The manager is still set to kind 1, but the unit records the font it really got. Its size is
    // then 19 for the 20 requested.
    EXPECT_EQ(0, unit->GetFontKind());
    EXPECT_TRUE(unit->IsSystemFont());
    EXPECT_EQ(19.0, unit->GetFontSize());
    EXPECT_TRUE(log.Contains("VtTrueTypeFont_TTFFileData : Failed Create VtTrueTypeFontUnit. File "
                             "PoetsenOne-Regular.otf is not Exist."));
}

TEST_F(StringManagerTest, GameFontComesFromTheLanguageAttachFolder)
{
    const std::string saveFolder = testsupport::StartPlayerWithLanguage(2);
    // The font goes into the "jp" folder of the save folder, not into the bundle, so a TrueType
    // unit shows that language 2 leads there.
    testsupport::InstallGameFontInSaveFolder(saveFolder, "jp", testsupport::DejaVuSansFile());
    Manager()->SetFontKind(1);
    testsupport::LogCapture log;
    StringUnit* unit = Manager()->CreateString(VtRect::Make(0, 0, 100, 30), "B", 0, kWhite, 20, 0.0f, false);
    EXPECT_TRUE(unit->IsTrueType());
    EXPECT_TRUE(log.Contains("VtTrueTypeFont_TTFFileData::LoadWithFileName() Complete"));
}

TEST_F(StringManagerTest, DrawStringColorTintsTrueTypeTextThroughTheLight)
{
    testsupport::InstallGameFontInBundle();
    Manager()->SetFontKind(1);
    // The unit is created white, so red pixels can only come from the colour passed to
    // DrawStringColor.
    StringUnit* unit = Manager()->CreateString(VtRect::Make(0, 0, 200, 60), "Red", 0, kWhite, 40, 0.0f, false);
    ASSERT_TRUE(unit->IsTrueType());
    Vtgraphic_Clear(0, 0, 0);
    Manager()->DrawStringColor(VtPoint::Make(100, 50), unit, VtGraphic_Color::Make(1, 0, 0));

    const testsupport::InkPicture picture = testsupport::ReadRegion(m_gl, 100, 50, 200, 60);
    m_samples.Keep("red", picture);
    ASSERT_FALSE(testsupport::FindInk(picture).empty);
    const testsupport::Rgba colour = testsupport::DominantInk(picture);
    EXPECT_GT(colour.r, 200);
    EXPECT_LT(colour.g, 20);
    EXPECT_LT(colour.b, 20);
    // With a threshold of 0 even the faintest edge pixels count as ink, and the ink must be as
    // wide as the unit says.
    EXPECT_EQ(unit->GetSize().x, testsupport::FindInk(picture, 0).Width());
    // This region ends at the draw point (100, 50), so ink in it would mean the text was placed
    // too far up and left.
    EXPECT_TRUE(testsupport::FindInk(testsupport::ReadRegion(m_gl, 0, 0, 100, 50)).empty);
}

} // namespace
