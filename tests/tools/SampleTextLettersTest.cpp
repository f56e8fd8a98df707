/*
 * Collects every character the sample texts can put on the screen and checks that the fonts have a
 * drawable glyph for it. ShownLetters gathers the code points of all offered languages into one
 * set, and ExpectDrawn tests each against a FreeType face. The first test asks the port which
 * system face serves each letter, while the second uses the one DejaVu face throughout.
 */
#include "engine/graphics/VtSystemFont.h"
#include "engine/platform/system/VtString.h"
#include "port/graphics/SystemFontFaces.h"
#include "tests/support/render/FontFixtures.h"
#include "tests/support/tables/SampleTexts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::SampleTexts;

// The accented letters French, German and Italian words need, beyond those the sample uses.
constexpr const char* kLettersTheLanguagesNeed = "éèàçôüöäßùìêâîûëïœòóÉÈÀÇÔÜÖÄÙÌÊÂÎÛËÏŒÒÓẞ";

void AddCodePoints(const std::string& text, std::set<unsigned int>* letters)
{
    // A UTF-8 character takes at least one byte, so the byte count is always room enough: "é" has
    // two bytes and gives one code point. Only the first count entries are filled.
    std::vector<unsigned int> codePoints(text.size());
    const int count = VtString_UTF8ToUnicode(static_cast<int>(text.size()), text.c_str(), codePoints.data(),
                                             static_cast<int>(codePoints.size()));
    for (int i = 0; i < count; ++i) {
        const unsigned int c = codePoints[i];
        // White space draws nothing.
        if (c > ' ' && c != 0xA0)
            letters->insert(c);
    }
}

// Every character drawn on the screens of the offered languages, texts and names.
std::set<unsigned int> ShownLetters()
{
    // A set, so a letter used in many texts is tested and reported once.
    std::set<unsigned int> letters;
    AddCodePoints(kLettersTheLanguagesNeed, &letters);
    for (const std::string& language : SampleTexts::OfferedLanguages()) {
        for (const auto& text : SampleTexts::Table(language))
            AddCodePoints(text.second, &letters);
        const testsupport::SampleTextWords words = SampleTexts::Words(language);
        for (const std::string& tip : words.tips)
            AddCodePoints(tip, &letters);
        for (const std::string& caption : words.openingCaptions)
            AddCodePoints(caption, &letters);
        for (const auto& page : words.story)
            AddCodePoints(page.text, &letters);
        for (const auto* names : {&words.characterNames, &words.itemNames, &words.skillNames})
            for (const std::string& name : *names)
                AddCodePoints(name, &letters);
        for (const auto& achievement : words.achievements)
            AddCodePoints(achievement.name + achievement.text, &letters);
        for (const auto& prefixes : words.itemPrefixes)
            for (const std::string& prefix : prefixes)
                AddCodePoints(prefix, &letters);
        AddCodePoints(words.pet.name + words.pet.text, &letters);
    }
    return letters;
}

std::string Utf8(unsigned int codePoint)
{
    char bytes[kVtString_UTF8MaxBytes];
    VtString_UnicodeToUTF8(codePoint, bytes);
    return bytes;
}

// The face has the character's own glyph (not the missing-glyph box) and the glyph has ink.
void ExpectDrawn(FT_Face face, unsigned int codePoint)
{
    // A failed ASSERT leaves only this function, so the caller's loop goes on and one run reports
    // every bad letter. The null check has to come before any FreeType call on the face.
    ASSERT_NE(nullptr, face) << Utf8(codePoint);
    // FreeType returns index 0 when the face has no glyph for the character.
    EXPECT_NE(0u, FT_Get_Char_Index(face, codePoint)) << Utf8(codePoint) << " falls back to the box";
    // Embedded bitmaps are refused so that the glyph comes as an outline, whose points are counted
    // below.
    ASSERT_EQ(0, FT_Load_Char(face, codePoint, FT_LOAD_NO_BITMAP)) << Utf8(codePoint);
    EXPECT_EQ(FT_GLYPH_FORMAT_OUTLINE, face->glyph->format) << Utf8(codePoint);
    EXPECT_GT(face->glyph->outline.n_points, 0) << Utf8(codePoint) << " draws nothing";
}

TEST(SampleTextLetters, TheSystemFontDrawsEveryLetterOfEveryOfferedLanguage)
{
    const std::set<unsigned int> letters = ShownLetters();
    ASSERT_GT(letters.count(0xDF), 0u) << "the German sharp s";
    // The face is asked for letter by letter, since the answer may differ from one letter to the
    // next.
    for (unsigned int letter : letters)
        ExpectDrawn(port::SystemFontFaces::Instance().FaceFor(VtSystemFont::kFontName, letter), letter);
}

// The game font of the sample bundle, when the text is drawn with it.
TEST(SampleTextLetters, TheBundleGameFontDrawsEveryLetterOfEveryOfferedLanguage)
{
    const std::string file = testsupport::DejaVuSansBoldFile();
    ASSERT_FALSE(file.empty()) << "the DejaVu fonts are not installed";
    FT_Library library = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    // Closing the library also frees the faces opened from it, so the face below needs no release
    // of its own, even when an ASSERT ends the test early.
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryOwner(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    ASSERT_EQ(0, FT_New_Face(library, file.c_str(), 0, &face));
    for (unsigned int letter : ShownLetters())
        ExpectDrawn(face, letter);
}

} // namespace
