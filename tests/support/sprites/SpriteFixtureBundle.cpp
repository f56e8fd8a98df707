/*
 * Builds small sprite sets in memory and writes them beside the two pictures they are cut from.
 * The sets name their pictures by file name and their symbols are pixel rectangles, so the names
 * in each set and in Write must match and the rectangles must stay inside the 64 x 64 gradient.
 * Costume icons have a picture of their own, painted from the same box list that gives their
 * symbols. Sets are rebuilt on each call and share no state.
 */
#include "tests/support/sprites/SpriteFixtureBundle.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {

namespace {

constexpr int kBundleSheetSide = 64;
constexpr int kLayerType = 2;
constexpr int kIconSheetWidth = 256;
constexpr int kIconImage = 1;
// Width and height of each item icon: smaller than a card, wider, taller, square.
constexpr int kIconSizes[SpriteFixtureBundle::kIconCount][2] = {{30, 20}, {80, 40}, {30, 100}, {40, 40}};

std::vector<SheetBox> CostumeIconBoxes()
{
    std::vector<SheetBox> boxes;
    for (int icon = 0; icon < SpriteFixtureBundle::kIconCount; ++icon)
        boxes.push_back(SheetBox{SpriteFixtureBundle::IconWidth(icon), SpriteFixtureBundle::IconHeight(icon),
                                 SpriteFixtureBundle::IconColor(icon)});
    return boxes;
}

// The image index keeps its default 0, the first name in the set's list, which is the gradient
// sheet in each set here.
SpriteFixtureSet::Symbol Cut(int x, int y, int width, int height)
{
    SpriteFixtureSet::Symbol symbol;
    symbol.x = x;
    symbol.y = y;
    symbol.width = width;
    symbol.height = height;
    return symbol;
}

SpriteFixtureSet::Layer TypedLayer(int symbol, int slot)
{
    SpriteFixtureSet::Layer layer;
    layer.symbol = symbol;
    layer.type = kLayerType;
    layer.slot = slot;
    return layer;
}

} // namespace

SpriteSheet SpriteFixtureBundle::Sheet()
{
    return SpriteSheet::Gradient(kBundleSheetSide, kBundleSheetSide);
}

SpriteFixtureSet SpriteFixtureBundle::LogoSet()
{
    SpriteFixtureSet set;
    set.images = {"sheet.png"};
    SpriteFixtureSet::Symbol logo = Cut(0, 0, 48, 24);
    // Half of 48 x 24, so the logo is placed by its centre.
    logo.hotX = 24;
    logo.hotY = 12;
    set.symbols = {logo};
    set.AddSymbolFrame(0);
    set.AddAnimation({0}, {1000}, true);
    return set;
}

SpriteFixtureSet SpriteFixtureBundle::AnimalSet()
{
    SpriteFixtureSet set;
    set.images = {"sheet.png"};
    set.symbols = {Cut(0, 0, 8, 8), Cut(8, 0, 8, 8)};
    // The set starts empty, so a group's frame has the group's number, and its six animations are
    // 6 * group to 6 * group + 5: group 2 owns 12 to 17. All six show the same frame.
    for (int group = 0; group < kArmyGroups; ++group) {
        SpriteFixtureSet::Frame frame;
        frame.layers = {TypedLayer(0, 1), TypedLayer(1, 0)};
        set.frames.push_back(frame);
        for (int a = 0; a < 6; ++a)
            set.AddAnimation({group}, {100}, true);
    }
    return set;
}

SpriteFixtureSet SpriteFixtureBundle::CostumeSet()
{
    SpriteFixtureSet set;
    set.images = {"sheet.png", "costume_icons.png"};
    // Eight cuts of 8 pixels fill the 64 pixel width exactly, in the band from y 16 to 24.
    for (int i = 0; i < kFirstIconSymbol; ++i)
        set.symbols.push_back(Cut(i * 8, 16, 8, 8));
    // The icons are laid out in a scratch set first, so that their copies can be pointed at the
    // second picture before they join the costume symbols. Eight items and four icons make 12,
    // which is why the wide symbol is 12 and the tall one 13.
    SpriteFixtureSet icons;
    BoxSheet::Paint(CostumeIconBoxes(), kIconSheetWidth, &icons);
    for (SpriteFixtureSet::Symbol symbol : icons.symbols) {
        symbol.image = kIconImage;
        set.symbols.push_back(symbol);
    }
    // Two thin symbols of the gradient sheet, after the icons.
    set.symbols.push_back(Cut(0, 0, kBundleSheetSide, 16));
    set.symbols.push_back(Cut(kBundleSheetSide - 16, 0, 16, kBundleSheetSide));
    return set;
}

int SpriteFixtureBundle::IconWidth(int icon)
{
    return kIconSizes[icon][0];
}

int SpriteFixtureBundle::IconHeight(int icon)
{
    return kIconSizes[icon][1];
}

BoxColor SpriteFixtureBundle::IconColor(int icon)
{
    // Red climbs from 60 to 210 while blue falls from 230 to 80 over the four icons.
    return BoxColor{static_cast<uint8_t>(60 + 50 * icon), 200, static_cast<uint8_t>(230 - 50 * icon)};
}

SpriteSheet SpriteFixtureBundle::IconSheet()
{
    // Paint needs a set to receive the symbols; only the picture is wanted here. Its layout
    // matches CostumeSet because the boxes and the sheet width are the same.
    SpriteFixtureSet set;
    return BoxSheet::Paint(CostumeIconBoxes(), kIconSheetWidth, &set);
}

SpriteFixtureSet SpriteFixtureBundle::PetSet()
{
    SpriteFixtureSet set;
    set.images = {"sheet.png"};
    // Rows of eight cuts, 8 x 4 each, starting at y 24. Symbol 45 is column 5 of row 5, at (40,
    // 44), so the last row ends at 48, inside the sheet.
    for (int i = 0; i < kPetSymbols; ++i)
        set.symbols.push_back(Cut((i % 8) * 8, 24 + (i / 8) * 4, 8, 4));
    SpriteFixtureSet::Frame frame;
    // The three layers share type 2 and slot 0 and differ only by symbol.
    for (int symbol : {0, 22, 30})
        frame.layers.push_back(TypedLayer(symbol, 0));
    set.frames.push_back(frame);
    set.AddAnimation({0}, {100}, true);
    set.AddAnimation({0}, {100}, true);
    return set;
}

bool SpriteFixtureBundle::Write(const std::string& folder)
{
    // Writing the sheet also creates `folder` if it is missing. Each later write runs before
    // `written` is tested, so one failure does not skip the rest.
    bool written = Sheet().Write(folder + "/sheet.png");
    written = IconSheet().Write(folder + "/costume_icons.png") && written;
    written = VtFixtureWriter::Write(folder + "/logo.vt", LogoSet()) && written;
    written = VtFixtureWriter::Write(folder + "/animal.vt", AnimalSet()) && written;
    written = VtFixtureWriter::Write(folder + "/costume.vt", CostumeSet()) && written;
    written = VtFixtureWriter::Write(folder + "/character_01.vt", PetSet()) && written;
    written = VtFixtureWriter::Write(folder + "/character_19.vt", PetSet()) && written;
    return written;
}

} // namespace testsupport
