// The words a frame shows, read from draws made by hand: what hides a word and what lays a layer
// over it, and a system-font text read as a word where its letters stand.

#include "tests/support/render/FrameWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::DrawnSymbol;
using testsupport::ShownWord;

// A label of a sheet's symbol, its letters over the symbol's middle.
DrawnSymbol Label(const std::string& text, const VtRect& rect, size_t draw)
{
    DrawnSymbol symbol;
    symbol.setFile = "panel.vt";
    symbol.index = 1;
    symbol.rect = rect;
    symbol.label = text;
    symbol.labelRect = VtRect::Make(rect.x + 10, rect.y + 10, rect.width - 20, rect.height - 20);
    symbol.draw = draw;
    return symbol;
}

// A picture of no sheet, opaque all over its rectangle.
DrawnSymbol Picture(const VtRect& rect, size_t draw)
{
    DrawnSymbol symbol;
    symbol.rect = rect;
    symbol.draw = draw;
    return symbol;
}

// A text whose letters ink a row of points from (x, y).
DrawnSymbol Text(const std::string& text, double x, double y, int points, size_t draw)
{
    DrawnSymbol symbol;
    symbol.rect = VtRect::Make(x - 5, y - 5, points + 10, 20);
    symbol.text = text;
    for (int i = 0; i < points; ++i)
        symbol.textInk.push_back(VtPoint::Make(x + i + 0.5, y + 0.5));
    symbol.draw = draw;
    return symbol;
}

const VtRect kWord = VtRect::Make(100, 100, 120, 40);
const VtRect kScreen = VtRect::Make(0, 0, 800, 480);

TEST(FrameWords, AControlDrawnOverAWordHidesItWhereALayerOfTheSameSizeDoesNot)
{
    const struct {
        const char* what;
        DrawnSymbol cover;
        std::vector<VtRect> controls;
        // The share of its strokes hidden, at least and at most, and behind a layer.
        double hiddenLeast, hiddenMost, behindLayer;
    } cases[] = {
        {"a small picture over its left half", Picture(VtRect::Make(90, 90, 70, 60), 1), {}, 0.4, 0.6, 0.0},
        {"a panel over the screen", Picture(kScreen, 1), {}, 0.0, 0.0, 1.0},
        {"a button as large as the screen", Picture(kScreen, 1), {kScreen}, 1.0, 1.0, 0.0},
        {"a button over its left half",
         Picture(VtRect::Make(90, 90, 70, 60), 1),
         {VtRect::Make(90, 90, 70, 60)},
         0.4,
         0.6,
         0.0},
        {"a text whose letters stand below it", Text("Below", 100, 150, 100, 1), {}, 0.0, 0.0, 0.0},
        {"a text whose letters run across its middle row", Text("Across", 100, 120, 120, 1), {}, 0.05, 0.3, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ShownWord> words =
            testsupport::FrameWords::Read({Label("Score", kWord, 0), c.cover}, c.controls);
        ASSERT_FALSE(words.empty());
        const ShownWord& word = words.front();
        ASSERT_EQ("Score", word.text);
        EXPECT_GE(word.hidden, c.hiddenLeast);
        EXPECT_LE(word.hidden, c.hiddenMost);
        EXPECT_NEAR(c.behindLayer, word.behindLayer, 0.01);
    }
}

TEST(FrameWords, ASystemFontTextIsOneWordWhereItsLettersStand)
{
    const std::vector<ShownWord> words = testsupport::FrameWords::Read({Text("Price: 10 leaves", 300, 200, 80, 0)});
    ASSERT_EQ(1u, words.size());
    const ShownWord& word = words.front();
    EXPECT_EQ("Price: 10 leaves", word.text);
    EXPECT_TRUE(word.drawnText);
    EXPECT_TRUE(word.number);
    EXPECT_NEAR(300.5, word.rect.x, 0.01);
    EXPECT_NEAR(79, word.rect.width, 0.01);
    EXPECT_EQ(0.0, word.hidden);
}

} // namespace
