/*
 * Describes the boxes of the stage-select sprites and writes those of the world map, skill icons,
 * army portraits and world backgrounds. Sizes and colours come from public functions of the symbol
 * or animation number, so the writers and their callers work from the same values. Write does not
 * touch the deck and panel boxes: DeckBox and PanelBox just describe them, and RouteDeckAnimations
 * adjusts a set that the caller has already filled. In all the lists the position is the number,
 * so boxes are not skipped but given a zero or filler size.
 */
#include "tests/support/sprites/StageSelectSpriteFixtures.h"

#include "tests/support/sprites/BattleSprites.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>

#include <vector>

namespace testsupport {
namespace {

constexpr int kPlateSymbol = 12;
constexpr int kWorldMapSheetWidth = 512;

// One frame and one looping animation per box, on a sheet as wide as the widest box.
bool WriteSet(const std::string& folder, const std::string& name, const std::vector<SheetBox>& boxes)
{
    // The width starts at 512 and grows only for a wider box, so narrow sets share one sheet width
    // and any box fits in a row.
    int width = kWorldMapSheetWidth;
    for (const SheetBox& box : boxes)
        width = std::max(width, box.width);
    return BoxSheet::Write(folder, name + ".vt", name + ".png", boxes, width, 100);
}

std::vector<SheetBox> WorldMapIconBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < StageSelectSpriteFixtures::kIconSymbols; ++symbol) {
        const int width = StageSelectSpriteFixtures::IconWidth(symbol);
        const int height = StageSelectSpriteFixtures::IconHeight(symbol);
        // The plate is placed by its top-left corner and the other icons by their centre, so a 24
        // x 24 icon has its hot spot at (12, 12).
        const bool topLeft = symbol == kPlateSymbol;
        boxes.push_back(SheetBox{width, height, StageSelectSpriteFixtures::IconColor(symbol), topLeft ? 0 : width / 2,
                                 topLeft ? 0 : height / 2});
    }
    return boxes;
}

bool WriteSkillSet(const std::string& folder)
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < StageSelectSpriteFixtures::kSkillSymbols; ++symbol)
        boxes.push_back(StageSelectSpriteFixtures::SkillBox(symbol));
    const SpriteFixtureSet set = BoxSheet::AnimatedSet(boxes, kWorldMapSheetWidth, "skill_icon.png", 500);
    // The set is written only if its picture was, unlike in Write below, where a failure does not
    // hold back the next set. Both use the same boxes and width, which keeps the symbols on their
    // pixels.
    return BoxSheet::Sheet(boxes, kWorldMapSheetWidth).Write(folder + "/skill_icon.png") &&
           VtFixtureWriter::Write(folder + "/skill_icon.vt", set);
}

bool WritePortraitSet(const std::string& folder)
{
    // One set constant selects both the picture and the set, so the two belong together.
    return BattleSprites::Sheet(BattleSprites::kArmyIconSet).Write(folder + "/evolution_cha.png") &&
           VtFixtureWriter::Write(folder + "/evolution_cha.vt", BattleSprites::Set(BattleSprites::kArmyIconSet));
}

SheetBox TopLeft(int width, int height, BoxColor color)
{
    return SheetBox{width, height, color, 0, 0};
}

} // namespace

SheetBox StageSelectSpriteFixtures::SkillBox(int symbol)
{
    // The multiplication is done before the remainder: symbol 10 gives red 30 + 70 and green 220 -
    // 50. Blue separates the two runs of skill icons, 40 below symbol 14 and 160 from there on.
    const BoxColor color{static_cast<uint8_t>(30 + symbol * 7 % 200), static_cast<uint8_t>(220 - symbol * 5 % 180),
                         static_cast<uint8_t>(symbol < 14 ? 40 : 160)};
    switch (symbol) {
    case 0:
        return TopLeft(64, 4, color);
    case 1:
    case 2:
        return TopLeft(40, 40, color);
    default:
        break;
    }
    if (symbol >= 3 && symbol <= 24) {
        // Both icons of skill s are 50, 46 or 42 wide by s mod 3.
        const int side = 50 - (symbol < 14 ? symbol - 3 : symbol - 14) % 3 * 4;
        return TopLeft(side, side, color);
    }
    // An empty box keeps the later symbols at their numbers.
    return SheetBox{0, 0, color};
}

VtPoint StageSelectSpriteFixtures::NamePlatePoint()
{
    return VtPoint::Make(250, 60);
}

BoxColor StageSelectSpriteFixtures::DeckColor(int index)
{
    // Index 100 gives red 20 + 4100 % 220 = 160, green 240 - 2300 % 200 = 140 and blue 10 + 6700 %
    // 240 = 230. The remainders keep all three within a byte for any index from 0 up.
    return BoxColor{static_cast<uint8_t>(20 + index * 41 % 220), static_cast<uint8_t>(240 - index * 23 % 200),
                    static_cast<uint8_t>(10 + index * 67 % 240)};
}

// Covers two ranges in one numbering: plain symbols by their own index, and boxes for animations
// at kFirstDeckAnimationBox plus the animation's number. Nothing is returned for an index the deck
// fixtures have no box for, so the caller can tell it from a box of zero size.
std::optional<SheetBox> StageSelectSpriteFixtures::DeckBox(int index)
{
    const BoxColor color = DeckColor(index);
    if (index >= 44 && index <= 53)
        return SheetBox::Centred(30, 30, color); // army silhouettes
    switch (index) {
    case 2:
        return TopLeft(70, 70, color); // card background
    case 3:
        return TopLeft(84, 4, color); // card frame, a strip along the top
    case 28:
        return TopLeft(16, 12, color); // level label
    case 97:
        return TopLeft(20, 20, color); // no-selection hint
    case 98:
        return SheetBox::Centred(12, 12, color); // remove badge
    case kNamePlateSymbol:
        return TopLeft(300, 120, color); // skill name plate
    case 123:
        return SheetBox::Centred(40, 40, color); // selection frame
    case 127:
        return SheetBox::Centred(30, 30, color); // lock
    case 162:
        return SheetBox::Centred(24, 12, color); // price tag
    default:
        break;
    }
    // From here the cases are animation numbers. They must match the list in DeckAnimations,
    // because RouteDeckAnimations sends those animations to these boxes.
    switch (index - kFirstDeckAnimationBox) {
    case 2:
        // Page background, also the army page's tutorial anchor: tall enough for the army grid's third row,
        // and with the strip no taller than a 1136 x 640 window's 450 logical rows.
        return TopLeft(700, 344, color);
    case 6:
        // A hot spot at (0, 104), the full height, puts the strip above its drawing point.
        return SheetBox{560, 104, color, 0, 104}; // deck strip, drawn from its bottom-left corner
    case 24:
        return SheetBox::Centred(14, 10, color); // NEW badge
    case 25:
        return TopLeft(100, 140, color); // pet card frame
    case 26:
        return TopLeft(500, 180, color); // pet row frame
    case 27:
        return TopLeft(80, 30, color); // pet select button
    case 33:
        return SheetBox{84, 84, color, 0, 0, 0, 4}; // support slot frame, the slot's picture in view inside it
    case 36:
        return TopLeft(60, 60, color); // empty support slot hint
    case 38:
        return TopLeft(560, 20, color); // panel top edge
    case 58:
        return TopLeft(300, 60, color); // no-slot note
    case 48:
        return TopLeft(10, 10, color); // use-count mark
    case 49:
        return SheetBox::Centred(40, 40, color); // level-up effect
    case 51:
        return SheetBox::Centred(20, 20, color); // reward mark
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
        return TopLeft(90, 60, color); // awakening and level-up button looks
    default:
        return std::nullopt;
    }
}

const std::vector<int>& StageSelectSpriteFixtures::DeckAnimations()
{
    // Built once and returned by reference, so it stays valid for the whole run. A number added
    // here needs a case in DeckBox, or its animation is routed to an index without a box.
    static const std::vector<int> animations = {2,  6,  24, 25, 26, 27, 33, 36, 38, 48,
                                                49, 51, 52, 53, 54, 55, 56, 57, 58};
    return animations;
}

// Expects a set that already has these animations, each with at least one step, and a frame for
// each deck box. Only the first step's frame changes; durations and numbers stay as they were.
void StageSelectSpriteFixtures::RouteDeckAnimations(SpriteFixtureSet* set)
{
    for (int animation : DeckAnimations())
        set->animations[static_cast<size_t>(animation)].steps.front().frame = kFirstDeckAnimationBox + animation;
    // The four pages share one background; its layer 23 marks the skill name plate's point.
    for (int page = 1; page < 4; ++page)
        set->animations[static_cast<size_t>(kPageBackground + page)].steps.front().frame =
            kFirstDeckAnimationBox + kPageBackground;
    SpriteFixtureSet::Frame& background = set->frames[kFirstDeckAnimationBox + kPageBackground];
    // The frame is padded to 24 layers with symbol -1, which marks a layer as empty. Layers
    // already there are kept, so the background still draws, while layer 23 carries a position and
    // shows nothing.
    background.layers.resize(kNamePlateLayer + 1, SpriteFixtureSet::Layer{-1});
    background.layers[kNamePlateLayer].x = static_cast<int>(NamePlatePoint().x);
    background.layers[kNamePlateLayer].y = static_cast<int>(NamePlatePoint().y);
}

BoxColor StageSelectSpriteFixtures::PanelColor(int animation)
{
    // Red falls and green rises by 3 per animation, within a byte up to animation 65. Blue
    // switches between 220 and 120, so neighbours differ strongly.
    return BoxColor{static_cast<uint8_t>(200 - animation * 3), static_cast<uint8_t>(60 + animation * 3),
                    static_cast<uint8_t>(animation % 2 == 0 ? 220 : 120)};
}

SheetBox StageSelectSpriteFixtures::PanelBox(int animation)
{
    const BoxColor color = PanelColor(animation);
    if (animation >= 4 && animation <= 7)
        return TopLeft(120, 80 + 10 * (animation - 4), color); // backdrops
    switch (animation) {
    case 0:
        return TopLeft(560, 260, color);
    case 1:
        return TopLeft(560, 60, color);
    case 43:
    case 44:
        return SheetBox::Centred(40, 40, color); // reward slot frame and back
    case 45:
        return SheetBox::Centred(16, 16, color); // not-owned mark
    case 46:
    case 47:
        return SheetBox::Centred(50, 30, color); // army and pet labels
    case 48:
        return TopLeft(120, 50, color); // best-score box
    case 49:
    case 50:
        return TopLeft(40, 40, color); // picture and pet frames
    case 51:
    case 52:
        return TopLeft(30, 30, color); // no pet, no picture
    case 55:
    case 56:
        return TopLeft(120, 50, color); // ranking cover, held
    default:
        // Other animations get a small grey box in place of their PanelColor, so they keep a
        // number and a picture without looking like a listed one.
        return SheetBox{4, 4, BoxColor{60, 60, 60}};
    }
}

BoxColor StageSelectSpriteFixtures::BackgroundColor(int world)
{
    // Red rises by 50 per world, from 40 for world 0 to 240 for world 4, and alone tells the
    // worlds apart.
    return BoxColor{static_cast<uint8_t>(40 + world * 50), 150, 90};
}

int StageSelectSpriteFixtures::IconWidth(int symbol)
{
    switch (symbol) {
    case 0:
        return 40;
    case 10:
    case 13:
    case 46:
    case 48:
    case 50:
    case 52:
        return 16;
    case kPlateSymbol:
        return 20;
    case 16:
    case 17:
        return 12;
    default:
        return 24;
    }
}

int StageSelectSpriteFixtures::IconHeight(int symbol)
{
    // Icons are square except the plate, which is 20 x 8, so a new width in IconWidth changes the
    // height as well.
    return symbol == kPlateSymbol ? 8 : IconWidth(symbol);
}

BoxColor StageSelectSpriteFixtures::IconColor(int symbol)
{
    return BoxColor{static_cast<uint8_t>(250 - symbol * 3), static_cast<uint8_t>(symbol * 4),
                    static_cast<uint8_t>(60 + symbol * 2)};
}

BoxColor StageSelectSpriteFixtures::EdgeColor()
{
    return BoxColor{20, 200, 230};
}

bool StageSelectSpriteFixtures::Write(const std::string& folder, int worlds)
{
    // Each step runs before the earlier result is combined, so the remaining sets are attempted
    // after a failure and the answer is true only if all succeeded.
    bool written = WriteSet(folder, "worldmapicon", WorldMapIconBoxes());
    written = WriteSkillSet(folder) && written;
    written = WritePortraitSet(folder) && written;
    written = WriteSet(folder, "comingsoon",
                       {SheetBox{kEdgeWidth, kEdgeHeight, EdgeColor(), kEdgeWidth / 2, kEdgeHeight / 2}}) &&
              written;
    // Each world gets a set and picture of its own, numbered from 0, with a single centred
    // background. With `worlds` at 0 the loop writes none and the result depends on the sets
    // above.
    for (int world = 0; world < worlds; ++world) {
        const SheetBox background{kBackgroundWidth, kBackgroundHeight, BackgroundColor(world), kBackgroundWidth / 2,
                                  kBackgroundHeight / 2};
        written = WriteSet(folder, "worldmap_" + std::to_string(world), {background}) && written;
    }
    return written;
}

} // namespace testsupport
