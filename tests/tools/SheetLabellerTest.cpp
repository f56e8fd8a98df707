// The sample sheets' labels in another language: a picture two sets cut their symbols from carries the
// labels of both sets in its copy, the first set's as well as the last one's.

#include "tools/gen_sample_bundle/SheetLabeller.h"

#include "tests/support/app/TemporaryFolder.h"
#include "tests/support/sprites/BoxSheet.h"
#include "tests/support/sprites/SpriteFixtureSet.h"
#include "tests/support/sprites/VtFixtureWriter.h"
#include "tools/gen_sample_bundle/SetFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::BoxColor;
using testsupport::SheetBox;
using testsupport::SpriteFixtureSet;

constexpr const char* kPicture = "shared.png";
constexpr BoxColor kBoxColour{40, 90, 160};

// A set of `count` symbols cut from the shared picture, from its symbol `first` on.
SpriteFixtureSet SetOf(const SpriteFixtureSet& whole, size_t first, size_t count)
{
    SpriteFixtureSet set;
    set.images = {kPicture};
    set.symbols.assign(whole.symbols.begin() + static_cast<long>(first),
                       whole.symbols.begin() + static_cast<long>(first + count));
    return set;
}

// Pixels of the symbol's box that are no longer the box's colour: a label's letters.
int InkedPixels(const testsupport::SpriteSheet& sheet, const SpriteFixtureSet::Symbol& symbol)
{
    int inked = 0;
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        for (int x = symbol.x; x < symbol.x + symbol.width; ++x) {
            const uint8_t* p = sheet.Pixel(x, y);
            inked += p[0] != kBoxColour.r || p[1] != kBoxColour.g || p[2] != kBoxColour.b ? 1 : 0;
        }
    }
    return inked;
}

TEST(SheetLabeller, APictureTwoSetsShareKeepsTheTranslatedLabelsOfBoth)
{
    // The currency bar's icons (leaf 1, soul 2) and the shop's currencies (leaves 5, souls 6), on one picture.
    constexpr size_t kBarSymbols = 3;
    constexpr size_t kShopSymbols = 7;
    testsupport::TemporaryFolder folder("sheet-labeller");
    const std::string bundle = folder.Path() + "/bundle";
    const std::string french = folder.Path() + "/fr";
    SpriteFixtureSet whole;
    const std::vector<SheetBox> boxes(kBarSymbols + kShopSymbols, SheetBox::Centred(240, 100, kBoxColour));
    const testsupport::SpriteSheet sheet = testsupport::BoxSheet::Paint(boxes, 1024, &whole);
    ASSERT_TRUE(sheet.Write(bundle + "/" + kPicture));
    const SpriteFixtureSet bar = SetOf(whole, 0, kBarSymbols);
    const SpriteFixtureSet shop = SetOf(whole, kBarSymbols, kShopSymbols);
    ASSERT_TRUE(testsupport::VtFixtureWriter::Write(bundle + "/blueleaf.vt", bar));
    ASSERT_TRUE(testsupport::VtFixtureWriter::Write(bundle + "/shop_icon.vt", shop));

    ASSERT_TRUE(SheetLabeller(bundle, "fr").LabelAllInto(french));

    testsupport::SpriteSheet labelled;
    ASSERT_TRUE(SetFile::ReadPicture(french + "/" + kPicture, &labelled));
    const struct {
        const char* name;
        const SpriteFixtureSet::Symbol& symbol;
    } labels[] = {{"the bar's leaf", bar.symbols[1]},
                  {"the bar's soul", bar.symbols[2]},
                  {"the shop's leaves", shop.symbols[5]},
                  {"the shop's souls", shop.symbols[6]}};
    for (const auto& label : labels)
        EXPECT_GT(InkedPixels(labelled, label.symbol), 0) << label.name << " has no label";
}

} // namespace
