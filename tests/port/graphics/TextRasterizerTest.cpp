/*
 * Draws text into grey bitmaps and judges the result by its ink: which columns it reaches, how
 * many lines it forms and how many pixels it covers. Draw() fills a Raster through the rasterizer,
 * and the Raster's methods measure it, so most tests compare two drawings and need no stored
 * reference picture. One test also asks SystemFontFaces directly which face serves a character.
 * The wrapped and the shortened text are kept as samples to look at.
 */
#include "port/graphics/TextRasterizer.h"

#include "port/graphics/SystemFontFaces.h"
#include "tests/support/render/FontFixtures.h"
#include "tests/support/render/TextInk.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One drawing: a byte of grey for each pixel, row after row from the top, and the size that the
// rasterizer reported for the text.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
    port::TextRasterSize drawn;

    // Values up to 60 count as blank, which keeps the faint edges of smoothed glyphs out of the
    // measurements. The position is not checked, so x and y have to lie within the bitmap.
    bool Inked(int x, int y) const { return grey[static_cast<size_t>(y) * width + x] > 60; }
    int LeftInk() const { return Extreme(true); }
    int RightInk() const { return Extreme(false); }
    // Runs of inked rows separated by blank rows.
    int InkRows() const
    {
        int runs = 0;
        bool previous = false;
        for (int y = 0; y < height; ++y) {
            bool inked = false;
            for (int x = 0; x < width && !inked; ++x)
                inked = Inked(x, y);
            // A run is counted at its first inked row. Rows of blank, ink, ink, blank, ink give 2.
            // The dot of an "i" can form a run of its own, so text used for counting lines has to
            // avoid dotted letters.
            runs += inked && !previous;
            previous = inked;
        }
        return runs;
    }
    int InkCount() const
    {
        return static_cast<int>(std::count_if(grey.begin(), grey.end(), [](uint8_t v) { return v > 60; }));
    }

  private:
    // Gives -1 when nothing is inked. That passes any upper limit, so a check such as RightInk()
    // <= 119 proves something only next to one that finds ink.
    int Extreme(bool left) const
    {
        int found = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Inked(x, y) && (found < 0 || (left ? x < found : x > found)))
                    found = x;
        return found;
    }
};

// The box is as large as the bitmap, so wrapping and cutting happen at the bitmap's edges. The
// request points into raster.grey, which therefore gets its full size first and is not resized
// afterwards.
Raster Draw(const char* text, int width, int height, int alignment = 0, float stroke = 0.0f, float size = 20.0f)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.grey.assign(static_cast<size_t>(width) * height, 0);
    port::TextRasterRequest request;
    request.utf8 = text;
    request.fontName = "Helvetica";
    request.fontSize = size;
    request.bitmap = raster.grey.data();
    request.bitmapWidth = width;
    request.bitmapHeight = height;
    request.boxWidth = static_cast<float>(width);
    request.boxHeight = static_cast<float>(height);
    request.alignment = alignment;
    request.strokeWidth = stroke;
    raster.drawn = port::TextRasterizer::Draw(request);
    return raster;
}

// White on black, for the reviewer's samples.
testsupport::InkPicture ToPicture(const Raster& raster)
{
    testsupport::InkPicture picture;
    picture.width = raster.width;
    picture.height = raster.height;
    for (uint8_t grey : raster.grey)
        picture.rgba.insert(picture.rgba.end(), {grey, grey, grey, 255});
    return picture;
}

const char* kSentence = "The quick brown fox jumps over the lazy dog";

TEST(SystemFontRasterizer, SentenceInNarrowBoxWrapsToSeveralLines)
{
    // No dotted letters, so every line is one run of inked rows.
    const char* sentence = "The brave hero walks north to the old tower at dawn";
    // 1024 pixels hold the sentence on one line, so this drawing supplies the height of a single
    // line for the last check.
    const Raster wide = Draw(sentence, 1024, 64);
    const Raster narrow = Draw(sentence, 120, 256);
    testsupport::TextSamples samples;
    samples.Keep("wrapped", ToPicture(narrow));
    EXPECT_EQ(1, wide.InkRows());
    EXPECT_GE(narrow.InkRows(), 4);
    EXPECT_LE(narrow.RightInk(), 119);
    EXPECT_LE(narrow.drawn.width, 120.0f);
    EXPECT_GT(wide.drawn.width, 300.0f);
    EXPECT_GE(wide.drawn.height, 20.0f);
    // The reported height has to be the line height times the number of lines: if the narrow text
    // makes 5 runs, it is 5 times the height of the wide one. This holds only while each line
    // forms exactly one run.
    EXPECT_FLOAT_EQ(wide.drawn.height * static_cast<float>(narrow.InkRows()), narrow.drawn.height);
}

TEST(SystemFontRasterizer, WordWiderThanTheBoxBreaksBetweenGlyphs)
{
    // The word has no space to wrap at, so two or more lines within 60 columns are possible only
    // by breaking inside it.
    const Raster raster = Draw("Extraordinarily", 60, 128);
    EXPECT_GE(raster.InkRows(), 2);
    EXPECT_LE(raster.RightInk(), 59);
}

TEST(SystemFontRasterizer, OverflowingTextEndsInAnEllipsisInsideTheBox)
{
    const Raster cut = Draw(kSentence, 150, 30);
    // The three bytes are the UTF-8 form of the ellipsis character, drawn alone to learn what its
    // pixels look like.
    const Raster dots = Draw("\xE2\x80\xA6", 150, 30);
    testsupport::TextSamples samples;
    samples.Keep("ellipsis", ToPicture(cut));
    ASSERT_EQ(1, cut.InkRows());
    // Without ink, the columns below would start at -1 and the pixel reads would leave the bitmap.
    ASSERT_GE(dots.RightInk(), 0);
    EXPECT_LE(cut.RightInk(), 149);
    // The ellipsis' pixels appear, shifted, at the right end of the cut line.
    const int shift = cut.RightInk() - dots.RightInk();
    for (int y = 0; y < 30; ++y)
        for (int x = dots.LeftInk(); x <= dots.RightInk(); ++x) {
            // Blank pixels are skipped, because the letter before the ellipsis may reach into
            // them.
            if (!dots.Inked(x, y))
                continue;
            ASSERT_EQ(dots.grey[static_cast<size_t>(y) * 150 + x], cut.grey[static_cast<size_t>(y) * 150 + x + shift])
                << x << "," << y;
        }
}

TEST(SystemFontRasterizer, AlignmentPlacesInkLeftCentreAndRight)
{
    const Raster left = Draw("Hi", 200, 30, 0);
    const Raster centre = Draw("Hi", 200, 30, 1);
    const Raster right = Draw("Hi", 200, 30, 2);
    EXPECT_LE(left.LeftInk(), 3);
    // The middle between the outermost inked columns should be the middle of the 200 columns. The
    // tolerance allows for the uneven space that glyphs have at their sides.
    EXPECT_NEAR(100.0, (centre.LeftInk() + centre.RightInk()) / 2.0, 3.0);
    EXPECT_GE(right.RightInk(), 195);
}

TEST(SystemFontRasterizer, StrokeWidensTheFill)
{
    const Raster fill = Draw("Stroke", 200, 40, 0, 0.0f);
    const Raster stroked = Draw("Stroke", 200, 40, 0, 1.5f);
    // The stroke may only add to the fill: no pixel may get weaker, and the count below makes sure
    // that some became inked.
    for (size_t i = 0; i < fill.grey.size(); ++i)
        ASSERT_GE(stroked.grey[i], fill.grey[i]) << i;
    EXPECT_GT(stroked.InkCount(), fill.InkCount());
}

TEST(SystemFontRasterizer, KoreanAndJapaneseComeFromTheCjkFace)
{
    // The test needs the font installed and stops with this message if it is not, instead of
    // failing later on a wrong face.
    ASSERT_FALSE(testsupport::WenQuanYiFile().empty()) << "the CJK font package is not installed";
    for (const char* text : {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}) {
        const Raster raster = Draw(text, 200, 40);
        EXPECT_EQ(1, raster.InkRows()) << text;
        EXPECT_GT(raster.drawn.width, 40.0f) << text;
    }
    // 0xD55C is the first character of the Korean text above. Both calls pass the same font name,
    // so the character alone decides between the two faces.
    FT_Face hangul = port::SystemFontFaces::Instance().FaceFor("Helvetica", 0xD55C);
    FT_Face latin = port::SystemFontFaces::Instance().FaceFor("Helvetica", 'A');
    ASSERT_NE(nullptr, hangul);
    ASSERT_NE(nullptr, latin);
    EXPECT_STREQ("WenQuanYi Micro Hei", hangul->family_name);
    EXPECT_STREQ("DejaVu Sans", latin->family_name);
}

TEST(SystemFontRasterizer, NothingIsDrawnOutsideTheBoxOrForBadRequests)
{
    // The bitmap is wider than the box: the columns past the box stay blank.
    Raster raster;
    raster.width = 64;
    raster.height = 32;
    raster.grey.assign(64 * 32, 0);
    port::TextRasterRequest request;
    // The text ends in the first two bytes of a four-byte UTF-8 sequence, so decoding has to cope
    // with a character that breaks off at the closing null.
    request.utf8 = "WWWWWWWWWW\xF0\x9F";
    request.fontName = "Helvetica";
    request.fontSize = 20;
    request.bitmap = raster.grey.data();
    request.bitmapWidth = 64;
    request.bitmapHeight = 32;
    request.boxWidth = 40;
    request.boxHeight = 20;
    port::TextRasterizer::Draw(request);
    for (int y = 0; y < 32; ++y)
        for (int x = 40; x < 64; ++x)
            ASSERT_EQ(0, raster.grey[static_cast<size_t>(y) * 64 + x]) << x << "," << y;

    request.utf8 = nullptr;
    const port::TextRasterSize none = port::TextRasterizer::Draw(request);
    EXPECT_EQ(0.0f, none.width);
    // The text is made valid again, so the zero font size is the only reason left for an empty
    // result.
    request.utf8 = "x";
    request.fontSize = 0;
    EXPECT_EQ(0.0f, port::TextRasterizer::Draw(request).width);
}

} // namespace
