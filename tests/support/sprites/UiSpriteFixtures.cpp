/*
 * Builds the sprite sets and sheets of the user interface from lists of coloured boxes.
 * BoxSheet::Paint takes a list and a sheet width, fills in a set and returns the picture, so the
 * functions come in pairs: one keeps the set, the other the picture. Both halves of a pair must
 * use the same list and width, or the set would point at the wrong places of its picture. Write
 * saves each pair as a .vt and a .png, while the loading images are drawn dot by dot and saved
 * separately.
 */
#include "tests/support/sprites/UiSpriteFixtures.h"

#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace testsupport {
namespace {

// One frame and one single-step animation per symbol.
void AddOneAnimationPerSymbol(SpriteFixtureSet* set)
{
    // The number of animations is read from set->symbols, so this has to run after Paint has
    // filled the set.
    set->AddSymbolAnimations(std::vector<int>(set->symbols.size(), 100), true);
}

std::vector<SheetBox> NumberBoxes()
{
    std::vector<SheetBox> boxes;
    // Fonts outside, glyphs inside: a glyph's symbol number is font * kGlyphsPerFont + glyph.
    for (int font = 0; font < UiSpriteFixtures::kFonts; ++font)
        for (int glyph = 0; glyph < UiSpriteFixtures::kGlyphsPerFont; ++glyph)
            boxes.push_back({UiSpriteFixtures::GlyphWidth(glyph), UiSpriteFixtures::GlyphHeight(glyph),
                             UiSpriteFixtures::GlyphColor(font, glyph), 0, 0, UiSpriteFixtures::kGlyphMargin});
    return boxes;
}

std::vector<SheetBox> BarBoxes()
{
    std::vector<SheetBox> boxes;
    for (int index = 0; index < UiSpriteFixtures::kBarAnimations; ++index) {
        const int height = UiSpriteFixtures::FrameHeight(index);
        // The shop's back button and the mode tabs hang from their top-left corner.
        const bool hanging = index == UiSpriteFixtures::kShopBackAnimation || index >= UiSpriteFixtures::kFirstModeTab;
        // Boxes that don't hang are anchored at the middle of their left edge, so one 36 high gets
        // hot spot (0, 18).
        const int hotY = hanging ? 0 : height / 2;
        boxes.push_back({UiSpriteFixtures::FrameWidth(index), height, UiSpriteFixtures::FrameColor(index), 0, hotY});
    }
    return boxes;
}

std::vector<SheetBox> StageSelectBoxes()
{
    std::vector<SheetBox> boxes(UiSpriteFixtures::kStageSelectAnimations, SheetBox{4, 4, BoxColor{60, 60, 60}});
    // The flash is the last of the first kStageSelectAnimations boxes. It has to be set before the
    // loop below appends more, because back() would then be another box.
    boxes.back() = SheetBox{12, 12, UiSpriteFixtures::FlashColor(), 6, 6};
    // The stage information panel's pictures after the flash.
    for (int animation = UiSpriteFixtures::kStageSelectAnimations; animation < StageSelectSpriteFixtures::kPanelBoxes;
         ++animation)
        boxes.push_back(StageSelectSpriteFixtures::PanelBox(animation));
    // Replaced in place, so the numbers of the boxes after them don't shift.
    boxes[0] = StageSelectSpriteFixtures::PanelBox(0);
    boxes[1] = StageSelectSpriteFixtures::PanelBox(1);
    return boxes;
}

// The start sheet's symbols by index; the ones between stay empty.
std::vector<SheetBox> StartBoxes()
{
    // Unlisted symbols keep a 0 x 0 box, which holds their place so that a box's position stays
    // its symbol number. The list must cover index 17, the highest one assigned below.
    std::vector<SheetBox> boxes(UiSpriteFixtures::kStartSymbols, SheetBox{0, 0, BoxColor{}});
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17}) {
        const int width = UiSpriteFixtures::StartWidth(index);
        const int height = UiSpriteFixtures::StartHeight(index);
        // Symbols 10 and 11 take hot spot (0, 0) whatever hotY says. By contrast, symbol 0 at 800
        // x 480 gets (400, 480) and symbol 4 at 400 x 120 gets (200, 60).
        const bool topLeft = index == 10 || index == 11;
        // The background hangs from the middle of its bottom edge; the others are centred.
        const int hotY = index == 0 ? height : height / 2;
        boxes[index] =
            SheetBox{width, height, UiSpriteFixtures::StartColor(index), topLeft ? 0 : width / 2, topLeft ? 0 : hotY};
    }
    return boxes;
}

std::vector<SheetBox> UiCardBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < UiSpriteFixtures::kCardSymbols; ++symbol) {
        const int width = UiSpriteFixtures::CardWidth(symbol);
        const int height = UiSpriteFixtures::CardHeight(symbol);
        boxes.push_back({width, height, UiSpriteFixtures::CardColor(symbol), width / 2, height / 2});
    }
    return boxes;
}

// Draws one step of a spinner: ten grey dots on a ring, with the brightest at position `frame`.
// Expects frames 0-9.
SpriteSheet LoadingImage(int frame)
{
    constexpr int kSide = 96;
    constexpr int kDots = 10;
    SpriteSheet image;
    image.width = kSide;
    image.height = kSide;
    // All zero bytes are transparent black, so whatever no dot covers stays see-through.
    image.rgba.assign(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int dot = 0; dot < kDots; ++dot) {
        const double angle = 2 * 3.14159265358979 * dot / kDots;
        // Centres lie at most 34 from the middle at 48, and dots reach 7 further, so pixels stay
        // within 7 to 89 of the 96 and need no clipping.
        const int cx = kSide / 2 + static_cast<int>(34 * std::cos(angle));
        const int cy = kSide / 2 + static_cast<int>(34 * std::sin(angle));
        // Brightness drops by 20 for each place past `frame`. In frame 3, dot 3 is 255, dot 4 is
        // 235 and dot 2, nine places on, is 75. Adding kDots keeps the remainder from going
        // negative when dot is below frame.
        const uint8_t shade = static_cast<uint8_t>(255 - ((dot - frame + kDots) % kDots) * 20);
        for (int y = cy - 7; y <= cy + 7; ++y) {
            for (int x = cx - 7; x <= cx + 7; ++x) {
                // 49 is the radius 7 squared, which cuts the square down to a disc.
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 49)
                    continue;
                uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kSide + x) * 4];
                p[0] = p[1] = p[2] = shade;
                p[3] = 255;
            }
        }
    }
    return image;
}

} // namespace

int UiSpriteFixtures::GlyphWidth(int glyph)
{
    static const int kOthers[] = {8, 14, 6, 12, 9, 11, 5, 7}; // / % : + - S . ,
    // Digits have widths of their own, 10 to 19, so the width of a drawn number depends on its
    // digits. Glyphs 10-17 come from the table: the colon, glyph 12, is 6 wide. There is no range
    // check, here or in GlyphHeight.
    return glyph < 10 ? 10 + glyph : kOthers[glyph - 10];
}

int UiSpriteFixtures::GlyphHeight(int glyph)
{
    static const int kOthers[] = {16, 12, 20, 10, 4, 18, 4, 6};
    return glyph < 10 ? 20 : kOthers[glyph - 10];
}

BoxColor UiSpriteFixtures::GlyphColor(int font, int glyph)
{
    // Red and blue follow the glyph and green the font, so a pixel's colour identifies both.
    return BoxColor{static_cast<uint8_t>(20 + glyph * 12), static_cast<uint8_t>(30 + font * 15),
                    static_cast<uint8_t>(250 - glyph * 8)};
}

// Holds symbols without added animations, unlike the other sets built here.
SpriteFixtureSet UiSpriteFixtures::NumberSet()
{
    SpriteFixtureSet set;
    set.images = {"number.png"};
    BoxSheet::Paint(NumberBoxes(), 256, &set);
    return set;
}

SpriteSheet UiSpriteFixtures::NumberSheet()
{
    // Paint needs a set to fill; this one is dropped and the picture kept.
    SpriteFixtureSet set;
    return BoxSheet::Paint(NumberBoxes(), 256, &set);
}

int UiSpriteFixtures::FrameWidth(int index)
{
    // Goes entry by entry with kHeights in FrameHeight. Both tables have 18 entries, so an index
    // must be 0-17, and a new box needs an entry in each.
    static const int kWidths[] = {20, 22, 24, 70, 60, 120, 110, 100, 10, 10, 64, 4, 90, 92, 94, 96, 98, 100};
    return kWidths[index];
}

int UiSpriteFixtures::FrameHeight(int index)
{
    static const int kHeights[] = {20, 20, 20, 70, 40, 36, 36, 36, 44, 10, 40, 4, 50, 50, 50, 50, 50, 50};
    return kHeights[index];
}

BoxColor UiSpriteFixtures::FrameColor(int index)
{
    // The tabs have their own formula with a fixed green of 220. In the general one below, green
    // would reach 40 + 12 * 18 = 256 at index 12 and wrap to 0.
    if (index >= kFirstModeTab)
        return BoxColor{static_cast<uint8_t>(30 + (index - kFirstModeTab) * 30), 220, static_cast<uint8_t>(20 + index)};
    return BoxColor{static_cast<uint8_t>(200 - index * 15), static_cast<uint8_t>(40 + index * 18), 120};
}

SpriteFixtureSet UiSpriteFixtures::BarSet()
{
    SpriteFixtureSet set;
    set.images = {"blueleaf.png"};
    BoxSheet::Paint(BarBoxes(), 256, &set);
    AddOneAnimationPerSymbol(&set);
    return set;
}

SpriteSheet UiSpriteFixtures::BarSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(BarBoxes(), 256, &set);
}

BoxColor UiSpriteFixtures::FlashColor()
{
    return BoxColor{250, 250, 20};
}

SpriteFixtureSet UiSpriteFixtures::StageSelectSet()
{
    SpriteFixtureSet set;
    set.images = {"stageselect.png"};
    BoxSheet::Paint(StageSelectBoxes(), 64, &set);
    AddOneAnimationPerSymbol(&set);
    return set;
}

SpriteSheet UiSpriteFixtures::StageSelectSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(StageSelectBoxes(), 64, &set);
}

// Must list the same symbols as StartHeight and the loop in StartBoxes; a symbol missing here gets
// width 0.
int UiSpriteFixtures::StartWidth(int symbol)
{
    switch (symbol) {
    case 0:
        return 800;
    case 1:
    case 2:
    case 3:
        return 200;
    case 4:
        return 400;
    case 5:
    case 6:
        return 60;
    case 7:
        return 20;
    case 9:
        return 120;
    case 8:
        return 160;
    case 10:
    case 11:
        return 200;
    case 16:
    case 17:
        return 240;
    default:
        return 0;
    }
}

int UiSpriteFixtures::StartHeight(int symbol)
{
    switch (symbol) {
    case 0:
        return 480;
    case 1:
    case 2:
    case 3:
        return 40;
    case 4:
        return 120;
    case 5:
    case 6:
        return 60;
    case 7:
        return 20;
    case 9:
        return 120;
    case 8:
        return 160;
    case 10:
    case 11:
        return 40;
    case 16:
    case 17:
        return 60;
    default:
        return 0;
    }
}

BoxColor UiSpriteFixtures::StartColor(int symbol)
{
    // Stays within a byte for the symbols in use: the last, 17, gives 234, 47 and 175.
    return BoxColor{static_cast<uint8_t>(30 + symbol * 12), static_cast<uint8_t>(200 - symbol * 9),
                    static_cast<uint8_t>(90 + symbol * 5)};
}

SpriteFixtureSet UiSpriteFixtures::StartSet()
{
    SpriteFixtureSet set;
    set.images = {"title.png"};
    BoxSheet::Paint(StartBoxes(), kStartSheetWidth, &set);
    AddOneAnimationPerSymbol(&set);
    return set;
}

SpriteSheet UiSpriteFixtures::StartSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(StartBoxes(), kStartSheetWidth, &set);
}

// The tests run in rising order, so each takes what the ones before left: 1-14 are 56 wide, 15 is
// 24, 16 and 17 are 137 and later ones 20. CardHeight splits the symbols at the same numbers, so a
// change of range belongs in both.
int UiSpriteFixtures::CardWidth(int symbol)
{
    if (symbol == 0)
        return 440;
    if (symbol <= 14)
        return 56;
    if (symbol == 15)
        return 24;
    return symbol <= 17 ? 137 : 20;
}

int UiSpriteFixtures::CardHeight(int symbol)
{
    if (symbol == 0)
        return 360;
    if (symbol <= 14)
        return 56;
    if (symbol == 15)
        return 24;
    return symbol <= 17 ? 30 : 20;
}

BoxColor UiSpriteFixtures::CardColor(int symbol)
{
    // The three channels fit a byte up to symbol 21, which gives 251, 30 and 249; red would wrap
    // at 22.
    return BoxColor{static_cast<uint8_t>(20 + symbol * 11), static_cast<uint8_t>(240 - symbol * 10),
                    static_cast<uint8_t>(60 + symbol * 9)};
}

SpriteFixtureSet UiSpriteFixtures::CardSet()
{
    SpriteFixtureSet set;
    set.images = {"event_day.png"};
    BoxSheet::Paint(UiCardBoxes(), 512, &set);
    AddOneAnimationPerSymbol(&set);
    return set;
}

SpriteSheet UiSpriteFixtures::CardSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(UiCardBoxes(), 512, &set);
}

bool UiSpriteFixtures::Write(const std::string& folder)
{
    // The picture names here must match the `images` entries of the sets, since those are the
    // names the .vt data carries. With the call placed before "&& written", a failed file doesn't
    // keep the later ones from being tried.
    bool written = NumberSheet().Write(folder + "/number.png");
    written = VtFixtureWriter::Write(folder + "/number.vt", NumberSet()) && written;
    written = BarSheet().Write(folder + "/blueleaf.png") && written;
    written = VtFixtureWriter::Write(folder + "/blueleaf.vt", BarSet()) && written;
    written = StageSelectSheet().Write(folder + "/stageselect.png") && written;
    written = VtFixtureWriter::Write(folder + "/stageselect.vt", StageSelectSet()) && written;
    written = StartSheet().Write(folder + "/title.png") && written;
    written = VtFixtureWriter::Write(folder + "/title.vt", StartSet()) && written;
    written = CardSheet().Write(folder + "/event_day.png") && written;
    written = VtFixtureWriter::Write(folder + "/event_day.vt", CardSet()) && written;
    return written;
}

bool UiSpriteFixtures::WriteLoadingImages(const std::string& folder)
{
    bool written = true;
    // File names count from 1: frame 0 goes to "loading1.png" and frame 9 to "loading10.png".
    for (int frame = 0; frame < 10; ++frame)
        written = LoadingImage(frame).Write(folder + "/loading" + std::to_string(frame + 1) + ".png") && written;
    return written;
}

} // namespace testsupport
