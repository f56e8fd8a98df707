// The label font's accented capitals, drawn into a sheet and read back: each is its whole capital with its mark
// apart from it, never a squeezed letter that reads as a small one, and never the plain capital alone.

#include "tests/support/sprites/LabelFont.h"

#include "tests/support/sprites/SpriteSheet.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LabelBox;
using testsupport::LabelFont;
using testsupport::SpriteSheet;

// Large enough that every text below is drawn at the font's largest scale.
constexpr LabelBox kBox{0, 0, 48, 100};

// A drawn text's inked pixels, cropped to their bounds.
struct Ink {
    int left = kBox.width, top = kBox.height, right = -1, bottom = -1;
    std::vector<std::vector<bool>> rows;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Ink Drawn(const std::string& text)
{
    SpriteSheet sheet;
    sheet.width = kBox.width;
    sheet.height = kBox.height;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    EXPECT_TRUE(LabelFont::Draw(sheet, kBox, text, 255, 255, 255)) << text;
    Ink ink;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            if (sheet.Pixel(x, y)[3] != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    for (int y = ink.top; y <= ink.bottom; ++y) {
        std::vector<bool> row;
        for (int x = ink.left; x <= ink.right; ++x)
            row.push_back(sheet.Pixel(x, y)[3] != 0);
        ink.rows.push_back(row);
    }
    return ink;
}

bool BlankRow(const Ink& ink, int row)
{
    for (bool inked : ink.rows[static_cast<size_t>(row)])
        if (inked)
            return false;
    return true;
}

// Each accented capital French, German and Italian write is its plain capital, whole and at the capitals' full
// height, with its mark in rows of its own: above the capital with a blank row between, or a cedilla under it.
TEST(LabelFont, DrawsEachAccentedCapitalAsItsWholeCapitalWithItsMark)
{
    const struct {
        const char* accented;
        const char* small;
        const char* plain;
        bool markBelow;
    } letters[] = {
        {"É", "é", "E", false}, {"È", "è", "E", false}, {"Ê", "ê", "E", false}, {"Ë", "ë", "E", false},
        {"À", "à", "A", false}, {"Â", "â", "A", false}, {"Ä", "ä", "A", false}, {"Ç", "ç", "C", true},
        {"Î", "î", "I", false}, {"Ï", "ï", "I", false}, {"Ô", "ô", "O", false}, {"Ö", "ö", "O", false},
        {"Ù", "ù", "U", false}, {"Û", "û", "U", false}, {"Ü", "ü", "U", false},
    };
    const Ink capital = Drawn("E");
    const int scale = capital.Height() / LabelFont::kCapHeight;
    ASSERT_EQ(LabelFont::kLargestScale, scale);
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter.accented);
        const Ink plain = Drawn(letter.plain);
        const Ink accented = Drawn(letter.accented);
        ASSERT_GT(accented.Height(), plain.Height()) << "the mark adds rows of its own";
        EXPECT_EQ(LabelFont::kCapHeight * scale, plain.Height());
        // The capital: the plain letter's rows, at the bottom of the ink, or at its top over a cedilla.
        const int capitalTop = letter.markBelow ? 0 : accented.Height() - plain.Height();
        ASSERT_EQ(plain.Width(), accented.Width()) << "the mark stays within the letter's width";
        for (int row = 0; row < plain.Height(); ++row)
            EXPECT_EQ(plain.rows[static_cast<size_t>(row)], accented.rows[static_cast<size_t>(capitalTop + row)])
                << "the capital's row " << row << " is not the plain capital's";
        if (!letter.markBelow) {
            EXPECT_TRUE(BlankRow(accented, capitalTop - 1)) << "the mark touches the capital";
        }
        // Drawn where its label's box puts it, inside that box.
        const LabelBox text = LabelFont::TextBox(kBox, letter.accented);
        EXPECT_GE(accented.top, text.y);
        EXPECT_LE(accented.bottom, text.y + text.height - 1);
        EXPECT_EQ(accented.rows, Drawn(letter.small).rows) << "the small letter is drawn as its capital";
    }
    // The marks tell the letters of one capital apart.
    EXPECT_NE(Drawn("É").rows, Drawn("È").rows);
    EXPECT_NE(Drawn("Ê").rows, Drawn("Ë").rows);
    EXPECT_NE(Drawn("À").rows, Drawn("Â").rows);
}

// German writes the sharp s as "SS" in capitals: a word with it is drawn and measured as written so.
TEST(LabelFont, WritesTheSharpSAsSS)
{
    EXPECT_TRUE(LabelFont::Has(U'\u00DF'));
    EXPECT_EQ(LabelFont::Width("SS"), LabelFont::Width("ß"));
    EXPECT_EQ(LabelFont::Height("SS"), LabelFont::Height("ß"));
    EXPECT_EQ(Drawn("STRASSE").rows, Drawn("Straße").rows);
}

} // namespace
