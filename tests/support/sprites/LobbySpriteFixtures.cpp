/*
 * Builds sprite sets out of plain coloured boxes and writes them with their pictures. Box
 * functions give a size and centre by number, colour functions give the fill, and helpers turn
 * both into a SheetBox list whose order fixes the symbol numbers. The larger sets pass that list
 * to BoxSheet::Paint twice, once for the set and once for the picture, so both passes must see the
 * same boxes. The simpler ones hand their list straight to BoxSheet::Write.
 */
#include "tests/support/sprites/LobbySpriteFixtures.h"

#include "tests/support/sprites/StageSelectSpriteFixtures.h"
#include "tests/support/sprites/VtFixtureWriter.h"

#include <algorithm>

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {
namespace {

constexpr int kArmyBoxSide = 12;

// Symbols 0-21 of the menu sheet: width, height.
constexpr int kMenuSizes[LobbySpriteFixtures::kMenuSymbols][2] = {
    {120, 60}, {90, 70}, {84, 64}, {80, 60}, {76, 56}, {62, 62}, {50, 52}, {52, 54}, {54, 56}, {48, 50}, {46, 48},
    {16, 16},  {20, 20}, {22, 22}, {18, 18}, {16, 16}, {14, 14}, {44, 44}, {42, 46}, {60, 64}, {90, 42}, {200, 150},
};

// Swaps the three characters of ".vt" for ".png", so "lobby.vt" gives "lobby.png". The id has to
// be one that FileName knows.
std::string LobbyPictureOf(int spriteId)
{
    std::string name = LobbySpriteFixtures::FileName(spriteId);
    return name.substr(0, name.size() - 3) + ".png";
}

// A Box gives its centre relative to the drawing point, while a SheetBox takes the drawing point
// from the box's top left corner, hence half the size minus the centre. The last camp box, 30 wide
// with its centre at -200, gets 15 + 200 = 215.
std::vector<SheetBox> CampBoxes(int spriteId)
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < LobbySpriteFixtures::kCampAnimations; ++animation) {
        const LobbySpriteFixtures::Box box = LobbySpriteFixtures::CampBox(animation);
        boxes.push_back(SheetBox{box.width, box.height, LobbySpriteFixtures::CampColor(spriteId, animation),
                                 box.width / 2 - box.centreX, box.height / 2 - box.centreY});
    }
    return boxes;
}

// The symbols go in before the frames, so frame f lands at symbol kMenuSymbols + f. MenuSet counts
// on this order.
std::vector<SheetBox> MenuBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < LobbySpriteFixtures::kMenuSymbols; ++symbol)
        boxes.push_back(SheetBox{LobbySpriteFixtures::SymbolWidth(symbol), LobbySpriteFixtures::SymbolHeight(symbol),
                                 LobbySpriteFixtures::SymbolColor(symbol)});
    for (int frame = 0; frame < LobbySpriteFixtures::kMenuFrames; ++frame)
        boxes.push_back(SheetBox{LobbySpriteFixtures::FrameWidth(), LobbySpriteFixtures::FrameHeight(),
                                 LobbySpriteFixtures::FrameColor(frame)});
    return boxes;
}

constexpr int kInterfaceAnimations = StageSelectSpriteFixtures::kDeckBoxes;

// Each pass pushes exactly one box, so a box's place in the list is its animation number. A star
// number overrides a deck box, and a deck box overrides the back one. Numbers nobody claims get an
// 8 x 8 filler to hold their place.
std::vector<SheetBox> InterfaceBoxes()
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < kInterfaceAnimations; ++animation) {
        const bool star =
            animation >= LobbySpriteFixtures::kFirstStar && animation < LobbySpriteFixtures::kFirstStar + 4;
        if (std::optional<SheetBox> deck = StageSelectSpriteFixtures::DeckBox(animation); deck && !star) {
            boxes.push_back(*deck);
        } else if (animation == LobbySpriteFixtures::kBackAnimation) {
            const int side = LobbySpriteFixtures::kBackSize;
            boxes.push_back(SheetBox{side, side, LobbySpriteFixtures::BackColor()});
        } else if (star) {
            const int side = LobbySpriteFixtures::kStarSide;
            boxes.push_back(SheetBox{side, side, LobbySpriteFixtures::StarColor(animation)});
        } else {
            boxes.push_back(SheetBox{8, 8, BoxColor{90, 90, static_cast<uint8_t>(90 + animation)}, 4, 4});
        }
    }
    return boxes;
}

std::vector<SheetBox> ItemShopBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < LobbySpriteFixtures::kShopSymbols; ++symbol) {
        const LobbySpriteFixtures::Box box = LobbySpriteFixtures::ShopBox(symbol);
        boxes.push_back(SheetBox{box.width, box.height, LobbySpriteFixtures::ShopColor(symbol),
                                 box.width / 2 - box.centreX, box.height / 2 - box.centreY});
    }
    return boxes;
}

bool Within(int value, int first, int last)
{
    return value >= first && value <= last;
}

constexpr int kFirstAutoButton = 3;
constexpr int kLastAutoButton = 6;

// ItemPopupFrame sends 46 to 61 and 182 to 187 here but has already answered 47 to 50 itself. The
// default therefore serves 46, 53, 54, 59, 182, 183 and 186.
LobbySpriteFixtures::Box SalePopupFrame(int frame)
{
    switch (frame) {
    case 51:
        return LobbySpriteFixtures::Box{20, 120, 0, 0};
    case 52:
        return LobbySpriteFixtures::Box{20, 16, 0, 0};
    case 55:
        return LobbySpriteFixtures::Box{200, 150, 0, 0};
    case 56:
        return LobbySpriteFixtures::Box{100, 150, 0, 0};
    case 57:
    case 58:
        return LobbySpriteFixtures::Box{60, 60, 0, 0};
    case 60:
    case 61:
        return LobbySpriteFixtures::Box{12, 12, 0, 0};
    case 184:
        return LobbySpriteFixtures::Box{24, 24, 0, 0};
    case 185:
        return LobbySpriteFixtures::Box{16, 16, 0, 0};
    case 187:
        return LobbySpriteFixtures::Box{300, 150, 0, 0};
    default:
        return LobbySpriteFixtures::Box{200, 40, 0, 0};
    }
}

// The awakening popups' frames: the result panel, its banners and failure mark, the
// awakening panel and its blue and leaf buttons, all centred on their drawing point.
LobbySpriteFixtures::Box AwakeningFrame(int frame)
{
    switch (frame) {
    case 189:
        return LobbySpriteFixtures::Box{420, 300, 0, 0};
    case 190:
    case 191:
        return LobbySpriteFixtures::Box{200, 40, 0, 0};
    case 195:
        return LobbySpriteFixtures::Box{460, 360, 0, 0};
    case 196:
    case 197:
    case 198:
    case 199:
        return LobbySpriteFixtures::Box{140, 56, 0, 0};
    default:
        return LobbySpriteFixtures::Box{20, 20, 0, 0};
    }
}

SheetBox ItemPopupBox(const LobbySpriteFixtures::Box& box, BoxColor color)
{
    return SheetBox{box.width, box.height, color, box.width / 2 - box.centreX, box.height / 2 - box.centreY};
}

// The pet purchase card's row labels (hit points, attack): their boxes follow every other frame's, so
// the symbols the card draws by number (its row backdrop, 93) keep the boxes they had.
constexpr int kPetCardRowLabels[] = {159, 160};

bool IsPetCardRowLabel(int frame)
{
    return std::find(std::begin(kPetCardRowLabels), std::end(kPetCardRowLabels), frame) != std::end(kPetCardRowLabels);
}

// Gives the frame the next symbol, with its box.
void AddFrameBox(int frame, std::vector<SheetBox>* boxes, std::vector<int>* frameSymbols)
{
    (*frameSymbols)[static_cast<size_t>(frame)] = static_cast<int>(boxes->size());
    // The frame's symbol was taken from the list's size before this push, so it is the index the
    // box gets now. Pushing first would make it one too high.
    boxes->push_back(
        ItemPopupBox(LobbySpriteFixtures::ItemPopupFrame(frame), LobbySpriteFixtures::ItemPopupColor(frame)));
}

// The box of the item popup sheet's symbol of no frame at `symbol`, if one stands there.
std::optional<SheetBox> SymbolOfNoFrame(size_t symbol)
{
    if (symbol == LobbySpriteFixtures::kCardCloseSymbol)
        return ItemPopupBox(LobbySpriteFixtures::CardClose(), LobbySpriteFixtures::CardCloseColor());
    if (symbol == LobbySpriteFixtures::kBlueIconSymbol)
        return ItemPopupBox(LobbySpriteFixtures::BlueIcon(), LobbySpriteFixtures::BlueIconColor());
    return std::nullopt;
}

// The boxes of the item popup sheet's frames that show one, then the plate's two extra layers.
// Symbol kCardCloseSymbol is the pet purchase card's close button and kBlueIconSymbol the blue icon beside
// the level-up prices: the frames whose boxes would fall there have them after the other frames', followed by
// the pet purchase card's row labels.
std::vector<SheetBox> ItemPopupBoxes(std::vector<int>* frameSymbols)
{
    std::vector<SheetBox> boxes;
    std::vector<int> displaced;
    // Frames keep -1 unless a box is added for them. The list needs its full length before
    // AddFrameBox writes into it by frame number.
    frameSymbols->assign(LobbySpriteFixtures::kItemPopupFrames, -1);
    for (int frame = 0; frame < LobbySpriteFixtures::kItemPopupFrames; ++frame) {
        const LobbySpriteFixtures::Box box = LobbySpriteFixtures::ItemPopupFrame(frame);
        // A width of 0 is ItemPopupFrame's sign for a frame that shows nothing. The row labels do
        // have boxes but wait for the end.
        if (box.width == 0 || IsPetCardRowLabel(frame))
            continue;
        // The reserved box takes this place and the frame whose turn it was waits. If frame f
        // meets reserved symbol s, the next frame with a box gets s + 1, unless that is reserved
        // too.
        if (const std::optional<SheetBox> reserved = SymbolOfNoFrame(boxes.size())) {
            boxes.push_back(*reserved);
            displaced.push_back(frame);
            continue;
        }
        AddFrameBox(frame, &boxes, frameSymbols);
    }
    // Nothing from here on looks for reserved numbers, so both have to be reached in the loop
    // above.
    for (int frame : displaced)
        AddFrameBox(frame, &boxes, frameSymbols);
    for (int frame : kPetCardRowLabels)
        AddFrameBox(frame, &boxes, frameSymbols);
    // ItemPopupSet finds these two boxes from the end of the list, at size - 2 and size - 1, so
    // they must stay last and in this order.
    boxes.push_back(ItemPopupBox(LobbySpriteFixtures::Box{10, 10, 180, 0}, BoxColor{250, 250, 60}));
    boxes.push_back(ItemPopupBox(LobbySpriteFixtures::IconSlot(), LobbySpriteFixtures::IconSlotColor()));
    return boxes;
}

// The upgrade question's stat panels (one per item kind) mark with empty layers where the
// value stands now (layer 1) and after the upgrade (layer 3): side by side, low in the panel,
// as each line's bonus stands above and right of its value.
void AddUpgradePanelPoints(SpriteFixtureSet* set)
{
    constexpr int kUpgradePanels[] = {46, 169, 170};
    constexpr int kPointX[] = {-70, 0, 70};
    constexpr int kPointY = 10;
    // Each panel's own box is already layer 0, so the points become layers 1, 2 and 3. The one at
    // x 0 fills layer 2; without it the point at 70 would move down from layer 3. The frames must
    // be in the set before this runs, as they are found by number.
    for (int panel : kUpgradePanels) {
        for (int x : kPointX) {
            SpriteFixtureSet::Layer point;
            point.symbol = -1;
            point.x = x;
            point.y = kPointY;
            set->frames[static_cast<size_t>(panel)].layers.push_back(point);
        }
    }
}

bool WriteSet(const std::string& folder, int spriteId, const SpriteFixtureSet& set, const SpriteSheet& sheet)
{
    // The result is kept for later so that the picture is still written when the .vt file fails.
    // With written first in the && below, it would be skipped.
    const bool written = VtFixtureWriter::Write(folder + "/" + LobbySpriteFixtures::FileName(spriteId), set);
    return sheet.Write(folder + "/" + LobbyPictureOf(spriteId)) && written;
}

} // namespace

// Animation 0 is the large area, the last one a small box 200 to the left, and those between are
// the army boxes. Their centres start at x -379 and step by 60, so animation 3 stands at -379 +
// 120 = -259.
LobbySpriteFixtures::Box LobbySpriteFixtures::CampBox(int animation)
{
    if (animation == 0)
        return Box{780, 460, 0, 0};
    if (animation == kCampAnimations - 1)
        return Box{30, 20, -200, 0};
    // The army boxes make a row across the middle, clear of the menu entries.
    return Box{kArmyBoxSide, kArmyBoxSide, -379 + 60 * (animation - 1), 60};
}

// The camp sets share their shapes and differ in green by the id's distance from kCampSet.
// Animation 1 of the first set is (238, 120, 25); one id further on its green is 160.
BoxColor LobbySpriteFixtures::CampColor(int spriteId, int animation)
{
    const uint8_t world = static_cast<uint8_t>(spriteId - kCampSet);
    if (animation == 0)
        return BoxColor{30, static_cast<uint8_t>(60 + 60 * world), 30};
    return BoxColor{static_cast<uint8_t>(250 - 12 * animation), static_cast<uint8_t>(120 + 40 * world),
                    static_cast<uint8_t>(10 + 15 * animation)};
}

// Paint gets the set to fill, and the sheet it returns is dropped here; CampSheet keeps the sheet
// and drops the set. Both must use the same boxes and width, or the set would not match its
// picture. The other Set and Sheet pairs work the same way.
SpriteFixtureSet LobbySpriteFixtures::CampSet(int spriteId)
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(spriteId)};
    BoxSheet::Paint(CampBoxes(spriteId), BoxSheet::kSheetWidth, &set);
    // One entry per box, so the count has to stay the one CampBoxes loops to.
    set.AddSymbolAnimations(std::vector<int>(kCampAnimations, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::CampSheet(int spriteId)
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(CampBoxes(spriteId), BoxSheet::kSheetWidth, &set);
}

// The table is read without a range check, so symbol has to be 0 to 21. The same goes for
// SymbolHeight.
int LobbySpriteFixtures::SymbolWidth(int symbol)
{
    return kMenuSizes[symbol][0];
}

int LobbySpriteFixtures::SymbolHeight(int symbol)
{
    return kMenuSizes[symbol][1];
}

// Red falls by 8 and green rises by 9 per symbol, so no two symbols look alike; symbol 21 ends at
// (32, 229, 220).
BoxColor LobbySpriteFixtures::SymbolColor(int symbol)
{
    return BoxColor{static_cast<uint8_t>(200 - 8 * symbol), static_cast<uint8_t>(40 + 9 * symbol), 220};
}

BoxColor LobbySpriteFixtures::FrameColor(int frame)
{
    return BoxColor{static_cast<uint8_t>(240 - 30 * frame), 230, static_cast<uint8_t>(20 + 30 * frame)};
}

SpriteFixtureSet LobbySpriteFixtures::MenuSet()
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(kMenuSet)};
    BoxSheet::Paint(MenuBoxes(), BoxSheet::kSheetWidth, &set);
    // The first kMenuSymbols boxes get no frame of their own, so frame 0 shows symbol
    // kMenuSymbols.
    for (int frame = 0; frame < kMenuFrames; ++frame)
        set.AddSymbolFrame(kMenuSymbols + frame);
    return set;
}

SpriteSheet LobbySpriteFixtures::MenuSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(MenuBoxes(), BoxSheet::kSheetWidth, &set);
}

BoxColor LobbySpriteFixtures::BackColor()
{
    return BoxColor{250, 120, 40};
}

// Counted from kFirstStar, so the four stars have reds of 255, 215, 175 and 135.
BoxColor LobbySpriteFixtures::StarColor(int animation)
{
    return BoxColor{static_cast<uint8_t>(255 - 40 * (animation - kFirstStar)), 215, 0};
}

SpriteFixtureSet LobbySpriteFixtures::InterfaceSet()
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(kInterfaceSet)};
    BoxSheet::Paint(InterfaceBoxes(), BoxSheet::kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kInterfaceAnimations, 500), true);
    StageSelectSpriteFixtures::RouteDeckAnimations(&set);
    return set;
}

SpriteSheet LobbySpriteFixtures::InterfaceSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(InterfaceBoxes(), BoxSheet::kSheetWidth, &set);
}

LobbySpriteFixtures::Box LobbySpriteFixtures::ShopBox(int symbol)
{
    // Hot spot at the top-left corner (the centre lies half the size right of and below it)
    // or at the centre; a strip cell's box starts 10 units above its drawing point.
    struct Shape {
        int first, last, width, height;
        bool topLeft;
    };
    // The ranges do not overlap, so the order of the rows is free. Symbol 21, 12 x 30 with topLeft
    // set, gets the centre (6, 15), which ItemShopBoxes turns into a drawing point of (0, 0).
    static const Shape kShapes[] = {
        {0, 0, 700, 330, true},  {1, 1, 700, 320, true},  {2, 2, 700, 440, true}, // panels
        {7, 8, 70, 24, false},   {9, 18, 40, 24, false},                          // sub-tabs
        {19, 19, 60, 60, false}, {20, 20, 70, 70, false}, {21, 21, 12, 30, true},   {22, 22, 30, 30, false},
        {56, 56, 20, 20, false}, {57, 57, 24, 24, false}, {58, 58, 30, 14, false},  {59, 60, 10, 10, false},
        {61, 61, 24, 14, false}, {62, 62, 20, 14, false}, {66, 66, 14, 10, false},  {67, 67, 18, 18, false},
        {68, 77, 22, 12, false}, {78, 78, 60, 24, false}, {100, 100, 14, 14, true}, {101, 101, 64, 64, true},
    };
    // The cells are 40 high with their centre 10 below the drawing point, so that point lies 20 -
    // 10 = 10 under the top edge.
    if (symbol >= 26 && symbol <= 55)
        return Box{50, 40, 0, 10};
    for (const Shape& shape : kShapes) {
        if (symbol >= shape.first && symbol <= shape.last)
            return shape.topLeft ? Box{shape.width, shape.height, shape.width / 2, shape.height / 2}
                                 : Box{shape.width, shape.height, 0, 0};
    }
    // Numbers in no row, such as 23 to 25, still need a box: ItemShopBoxes makes one per symbol,
    // and a gap would shift the numbers after it.
    return Box{4, 4, 0, 0};
}

// The auto buttons run from green 90 to 135 in steps of 15. Elsewhere red rises and green falls
// with the number while blue cycles through 100, 150 and 200, so symbol 7 is (24, 231, 150).
BoxColor LobbySpriteFixtures::ShopColor(int symbol)
{
    // The inventory page's auto-equip and auto-sell buttons (both looks) are dark, under their white names.
    if (Within(symbol, kFirstAutoButton, kLastAutoButton))
        return BoxColor{20, static_cast<uint8_t>(90 + 15 * (symbol - kFirstAutoButton)), 50};
    return BoxColor{static_cast<uint8_t>(10 + 2 * symbol), static_cast<uint8_t>(245 - 2 * symbol),
                    static_cast<uint8_t>(100 + 50 * (symbol % 3))};
}

SpriteFixtureSet LobbySpriteFixtures::ItemShopSet()
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(kItemShopSet)};
    BoxSheet::Paint(ItemShopBoxes(), BoxSheet::kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kShopSymbols, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::ItemShopSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(ItemShopBoxes(), BoxSheet::kSheetWidth, &set);
}

// The first test that fits wins, and narrow ones stand ahead of wider ranges that also hold their
// frames: 167, 169 and 170 before 161 to 178, 96 to 99 before 72 to 103, 47 to 50 before 46 to 61.
// Moving a range up would change those sizes. Giving a box to a frame that had none also shifts
// the symbols of frames after it.
LobbySpriteFixtures::Box LobbySpriteFixtures::ItemPopupFrame(int frame)
{
    if (frame == 0)
        return Box{420, 440, 0, 0};
    if (frame == 1)
        return Box{40, 40, 0, 0};
    if (frame == 2 || frame == 167)
        return Box{30, 24, 0, 0};
    if (frame == 3 || frame == 4)
        return Box{200, 40, 0, 0};
    if (frame == kTitlePlate)
        return Box{400, 60, 0, 0};
    if (Within(frame, 7, 19))
        return Box{24, 24, -83, 0};
    if (frame == 20)
        return Box{60, 20, -70, 0};
    if (Within(frame, 27, 41))
        return Box{12, 12, 0, 0};
    if (frame == 47 || frame == 48)
        return Box{20, 16, 0, 0};
    if (frame == 49 || frame == 50)
        return Box{24, 24, 0, 0};
    if (Within(frame, 42, 45) || frame == 188 || frame == 200 || frame == 244 || frame == 245)
        return Box{200, 40, 0, 0};
    if (frame == 96 || frame == 97)
        return Box{120, 56, 0, 0};
    if (frame == 98 || frame == 99)
        return Box{110, 54, 0, 0};
    // The upgrade question's stat panels by item kind, as wide as the sale popups' plate 46 that
    // serves the other kinds.
    if (frame == 169 || frame == 170)
        return Box{200, 40, 0, 0};
    if (Within(frame, 72, 103) || Within(frame, 161, 178))
        return Box{100, 50, 0, 0};
    // The pet purchase card's row labels: hit points and attack.
    if (frame == 159 || frame == 160)
        return Box{40, 20, 0, 0};
    if (Within(frame, 240, 243))
        return Box{150, 60, 0, 0};
    if (frame == 246)
        return Box{20, 20, 0, 0};
    // The sale, upgrade and automatic-equipment popups' plates, scroll bar, portraits and ticks.
    if (Within(frame, 46, 61) || Within(frame, 182, 187))
        return SalePopupFrame(frame);
    // The disc of the shop wheels: a marker 100 above the centre, as on the spinning wheel.
    if (frame == 247)
        return Box{10, 10, 0, -100};
    // One box per wheel frame, counted from kFirstWheelFrame. The second has its centre 100 above
    // the drawing point, which therefore lies 5 + 100 = 105 below the top of the 10 high box.
    static const Box kWheel[kWheelAnimations] = {{24, 24, 0, 0}, {10, 10, 0, -100}, {16, 16, 0, 0}, {30, 30, 0, 0},
                                                 {12, 12, 0, 0}, {30, 30, 0, 0},    {40, 40, 0, 0}, {40, 40, 0, 0}};
    if (frame >= kFirstWheelFrame && frame < kFirstWheelFrame + kWheelAnimations)
        return kWheel[frame - kFirstWheelFrame];
    if (Within(frame, 189, 199))
        return AwakeningFrame(frame);
    // No width means no box: ItemPopupBoxes passes over the frame, its symbol stays -1 and
    // ItemPopupSet gives it an empty frame.
    return Box{0, 0, 0, 0};
}

// Builds the whole list again to read its numbering, so the answer takes in the displaced frames
// and reserved symbols. The result is -1 both for a frame outside the sheet and for one without a
// box.
int LobbySpriteFixtures::ItemPopupSymbol(int frame)
{
    std::vector<int> frameSymbols;
    ItemPopupBoxes(&frameSymbols);
    return frame >= 0 && frame < static_cast<int>(frameSymbols.size()) ? frameSymbols[frame] : -1;
}

LobbySpriteFixtures::Box LobbySpriteFixtures::CardClose()
{
    return Box{40, 40, 0, 0};
}

BoxColor LobbySpriteFixtures::CardCloseColor()
{
    return BoxColor{200, 40, 160};
}

LobbySpriteFixtures::Box LobbySpriteFixtures::BlueIcon()
{
    return Box{30, 20, 15, 10};
}

BoxColor LobbySpriteFixtures::BlueIconColor()
{
    return BoxColor{40, 120, 220};
}

// The remainders keep red at 60 to 249, green at 40 to 239 and blue at 10 to 50. Red repeats after
// 190 frames and green after 200, so frames less than 3800 apart differ in colour. Frame 30 is
// (80, 230, 10).
BoxColor LobbySpriteFixtures::ItemPopupColor(int frame)
{
    return BoxColor{static_cast<uint8_t>(60 + (frame * 7) % 190), static_cast<uint8_t>(40 + (frame * 13) % 200),
                    static_cast<uint8_t>(10 + (frame % 5) * 10)};
}

// The slot spans x -190 to -142 from the plate's centre, which keeps it inside the left edge of
// the 400 wide plate at -200.
LobbySpriteFixtures::Box LobbySpriteFixtures::IconSlot()
{
    return Box{48, 48, -166, 0};
}

BoxColor LobbySpriteFixtures::IconSlotColor()
{
    return BoxColor{245, 245, 245};
}

SpriteFixtureSet LobbySpriteFixtures::ItemPopupSet()
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(kItemPopupSet)};
    std::vector<int> frameSymbols;
    const std::vector<SheetBox> boxes = ItemPopupBoxes(&frameSymbols);
    BoxSheet::Paint(boxes, BoxSheet::kSheetWidth, &set);
    // Frames without a box are pushed too, with no layers, because a frame's place in set.frames
    // has to equal its number. The plate and the upgrade panels are looked up that way below.
    for (int symbol : frameSymbols) {
        SpriteFixtureSet::Frame frame;
        if (symbol >= 0) {
            SpriteFixtureSet::Layer layer;
            layer.symbol = symbol;
            frame.layers.push_back(layer);
        }
        set.frames.push_back(frame);
    }
    // The plate: its box, a notch and the icon slot.
    for (int extra : {2, 1}) {
        SpriteFixtureSet::Layer layer;
        // With extra 2 this is the notch and with 1 the icon slot, which leaves the slot as the
        // plate's last layer.
        layer.symbol = static_cast<int>(boxes.size()) - extra;
        set.frames[kTitlePlate].layers.push_back(layer);
    }
    AddUpgradePanelPoints(&set);
    for (int animation = 0; animation < kWheelAnimations; ++animation)
        set.AddAnimation({kFirstWheelFrame + animation}, {500}, true);
    return set;
}

SpriteSheet LobbySpriteFixtures::ItemPopupSheet()
{
    SpriteFixtureSet set;
    std::vector<int> frameSymbols;
    return BoxSheet::Paint(ItemPopupBoxes(&frameSymbols), BoxSheet::kSheetWidth, &set);
}

namespace {

std::vector<SheetBox> ShopIconBoxes()
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < LobbySpriteFixtures::kShopIconAnimations; ++animation) {
        const LobbySpriteFixtures::Box box = LobbySpriteFixtures::ShopIconBox(animation);
        boxes.push_back(SheetBox{box.width, box.height, LobbySpriteFixtures::ShopIconColor(animation),
                                 box.width / 2 - box.centreX, box.height / 2 - box.centreY});
    }
    return boxes;
}

} // namespace

// Animation 10 and those past 11 get a 4 x 4 box that only holds their number. Animation 11 has
// its centre at half its size, so its drawing point is its top left corner.
LobbySpriteFixtures::Box LobbySpriteFixtures::ShopIconBox(int animation)
{
    if (animation == 0)
        return Box{620, 330, 0, 0};
    if (animation >= 1 && animation <= 6)
        return Box{150, 110, 0, 0};
    if (animation >= 7 && animation <= 9)
        return Box{16, 16, 0, 0};
    if (animation == 11)
        return Box{120, 30, 60, 15};
    return Box{4, 4, 0, 0};
}

// Blue repeats every four numbers while red and green move steadily apart from one number to the
// next: animation 5 is (120, 145, 75).
BoxColor LobbySpriteFixtures::ShopIconColor(int animation)
{
    return BoxColor{static_cast<uint8_t>(30 + 18 * animation), static_cast<uint8_t>(200 - 11 * animation),
                    static_cast<uint8_t>(60 + 15 * (animation % 4))};
}

SpriteFixtureSet LobbySpriteFixtures::ShopIconSet()
{
    SpriteFixtureSet set;
    set.images = {LobbyPictureOf(kShopIconSet)};
    BoxSheet::Paint(ShopIconBoxes(), BoxSheet::kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kShopIconAnimations, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::ShopIconSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(ShopIconBoxes(), BoxSheet::kSheetWidth, &set);
}

namespace {

using BoxOf = LobbySpriteFixtures::Box (*)(int);
using ColorOf = BoxColor (*)(int);

// Takes shape and colour as functions of the index, so one loop serves several sets. Both
// functions must answer for every number from 0 to count - 1, and the index becomes the box's
// place in the list.
std::vector<SheetBox> IndexedBoxes(int count, BoxOf box, ColorOf color)
{
    std::vector<SheetBox> boxes;
    for (int index = 0; index < count; ++index) {
        const LobbySpriteFixtures::Box b = box(index);
        boxes.push_back(SheetBox{b.width, b.height, color(index), b.width / 2 - b.centreX, b.height / 2 - b.centreY});
    }
    return boxes;
}

// Needs no separate set and sheet as WriteSet does, since BoxSheet::Write gets the one list. The
// id must have a case in FileName, which supplies the file's name.
bool WriteIndexedSet(const std::string& folder, int spriteId, int count, BoxOf box, ColorOf color)
{
    const std::string file = LobbySpriteFixtures::FileName(spriteId);
    return BoxSheet::Write(folder, file, BoxSheet::PictureFor(file), IndexedBoxes(count, box, color),
                           BoxSheet::kSheetWidth, 500);
}

// A box whose hot spot is its top-left corner.
LobbySpriteFixtures::Box Cornered(int width, int height)
{
    // Half the size is rounded down here and again in IndexedBoxes, so the two cancel even for odd
    // sizes: a width of 93 gives 46 - 46 = 0.
    return LobbySpriteFixtures::Box{width, height, width / 2, height / 2};
}

// The large multipliers put neighbouring numbers far apart in colour, and the remainders keep the
// sums within a byte. Salt moves red and blue but not green, so sets with different salts differ
// at the same index. Index 2 with salt 5 gives 20 + 79, 40 + 106 and 30 + 157, which is (99, 146,
// 187).
BoxColor SpreadColor(int index, int salt)
{
    return BoxColor{static_cast<uint8_t>(20 + (index * 37 + salt) % 220), static_cast<uint8_t>(40 + (index * 53) % 200),
                    static_cast<uint8_t>(30 + (index * 71 + salt * 3) % 210)};
}

} // namespace

// Animations 0 to 2 are 100 wide and 3 to 6 are 93 to 96, so animation 4 is 94 x 56. The range
// test also keeps the number within the table's seven heights.
LobbySpriteFixtures::Box LobbySpriteFixtures::MenuButtonBox(int animation)
{
    static constexpr int kHeights[] = {66, 62, 60, 64, 56, 70, 50};
    if (animation >= 0 && animation <= 6)
        return Cornered(animation <= 2 ? 100 : 90 + animation, kHeights[animation]);
    if (animation == 7)
        return Cornered(20, 20);
    if (animation == 13)
        return Cornered(100, 62);
    return Cornered(4, 4);
}

BoxColor LobbySpriteFixtures::MenuButtonColor(int animation)
{
    return SpreadColor(animation, 11);
}

LobbySpriteFixtures::Box LobbySpriteFixtures::EventMarkBox(int animation)
{
    return animation == 75 || animation == 91 || animation == 94 ? Cornered(12, 12) : Cornered(2, 2);
}

// The three 12 x 12 marks are nearly pure red, green and blue, so one cannot pass for another; the
// 2 x 2 ones share a grey.
BoxColor LobbySpriteFixtures::EventMarkColor(int animation)
{
    switch (animation) {
    case 75:
        return BoxColor{250, 20, 20};
    case 91:
        return BoxColor{20, 250, 20};
    case 94:
        return BoxColor{20, 20, 250};
    default:
        return BoxColor{128, 128, 128};
    }
}

// Frames 0 and 11 are centred on the drawing point, the others start at it with their top left
// corner. Single numbers are settled first and runs of numbers in the default branch.
LobbySpriteFixtures::Box LobbySpriteFixtures::OptionsFrame(int frame)
{
    switch (frame) {
    case 0:
        return Box{600, 360, 0, 0};
    case 1:
        return Cornered(600, 40);
    case 2:
        return Cornered(150, 40);
    case 41:
    case 42:
    case 43:
    case 44:
        return Cornered(60, 40);
    case 11:
        // The credits screen's target.
        return Box{40, 40, 0, 0};
    case 49:
        return Cornered(200, 80);
    case 63:
        return Cornered(4, 100);
    case 112:
        return Cornered(400, 300);
    default:
        if (frame >= 58 && frame <= 62)
            return Cornered(20, 20);
        // The numbers between these three runs, 91 to 98 and 101 to 109, get the 2 x 2 box.
        if ((frame >= 81 && frame <= 90) || (frame >= 99 && frame <= 100) || (frame >= 110 && frame <= 111))
            return Cornered(180, 44);
        return Cornered(2, 2);
    }
}

BoxColor LobbySpriteFixtures::OptionsColor(int frame)
{
    return SpreadColor(frame, 5);
}

bool LobbySpriteFixtures::WriteMenuButtonSet(const std::string& folder)
{
    return WriteIndexedSet(folder, kMenuButtonSet, kMenuButtonAnimations, MenuButtonBox, MenuButtonColor);
}

// Each call stands ahead of written in its &&, so all three sets are tried even after one fails.
bool LobbySpriteFixtures::WriteScreenSets(const std::string& folder)
{
    bool written = WriteMenuButtonSet(folder);
    written = WriteIndexedSet(folder, kEventMarkSet, kEventMarkAnimations, EventMarkBox, EventMarkColor) && written;
    return WriteIndexedSet(folder, kOptionsSet, kOptionsFrames, OptionsFrame, OptionsColor) && written;
}

// Frames 7 to 9 fall to the 4 x 4 box and those from 10 on are 100 x 60.
LobbySpriteFixtures::Box LobbySpriteFixtures::AchievementFrame(int frame)
{
    switch (frame) {
    case 0:
        return Box{760, 340, 0, 0};
    case 1:
        return Box{760, 40, 0, 0};
    case 2:
        return Box{30, 317, 0, 0};
    case 3:
        return Box{30, 32, 0, 0};
    case 4:
        return Box{682, 82, 0, 0};
    case 5:
    case 6:
        return Box{60, 60, 0, 0};
    default:
        return frame >= 10 ? Box{100, 60, 0, 0} : Box{4, 4, 0, 0};
    }
}

BoxColor LobbySpriteFixtures::AchievementColor(int frame)
{
    return SpreadColor(frame, 29);
}

bool LobbySpriteFixtures::WriteAchievementSet(const std::string& folder)
{
    return WriteIndexedSet(folder, kAchievementSet, kAchievementFrames, AchievementFrame, AchievementColor);
}

// Names have to end in ".vt", as LobbyPictureOf cuts exactly three characters. An id without a
// case gives an empty name, so a new set needs its case here before it can be written.
const char* LobbySpriteFixtures::FileName(int spriteId)
{
    switch (spriteId) {
    case kAchievementSet:
        return "achievement.vt";
    case kMenuButtonSet:
        return "lobby_button.vt";
    case kEventMarkSet:
        return "ui_kakao2.vt";
    case kOptionsSet:
        return "ui_leafshop.vt";
    case kCampSet:
        return "lobby.vt";
    case kSecondCampSet:
        return "lobby_2.vt";
    case kMenuSet:
        return "lobby_button1.vt";
    case kInterfaceSet:
        return "ui1.vt";
    case kItemShopSet:
        return "itemshop.vt";
    case kItemPopupSet:
        return "ko_item_popup.vt";
    case kShopIconSet:
        return "shop_icon.vt";
    default:
        return "";
    }
}

// Covers the seven sets that have their own Set and Sheet methods. The menu button, event mark,
// options, achievement, gender and pet sets are written only by their own methods. One failure
// makes the result false but does not stop the sets after it.
bool LobbySpriteFixtures::Write(const std::string& folder)
{
    bool written = WriteSet(folder, kCampSet, CampSet(kCampSet), CampSheet(kCampSet));
    written = WriteSet(folder, kSecondCampSet, CampSet(kSecondCampSet), CampSheet(kSecondCampSet)) && written;
    written = WriteSet(folder, kMenuSet, MenuSet(), MenuSheet()) && written;
    written = WriteSet(folder, kItemShopSet, ItemShopSet(), ItemShopSheet()) && written;
    written = WriteSet(folder, kInterfaceSet, InterfaceSet(), InterfaceSheet()) && written;
    written = WriteSet(folder, kShopIconSet, ShopIconSet(), ShopIconSheet()) && written;
    return WriteSet(folder, kItemPopupSet, ItemPopupSet(), ItemPopupSheet()) && written;
}

LobbySpriteFixtures::Box LobbySpriteFixtures::GenderBox(int animation)
{
    switch (animation) {
    case 0:
        return Box{300, 40, 0, 0};
    case 5:
        return Box{40, 40, 0, 0};
    default:
        return Box{200, 200, 0, 0};
    }
}

BoxColor LobbySpriteFixtures::GenderColor(int animation)
{
    // Read without a range check, so animation has to be below kGenderAnimations. GenderBox, in
    // contrast, answers any number.
    static const BoxColor kColors[kGenderAnimations] = {{240, 240, 40}, {40, 120, 240},  {80, 200, 250},
                                                        {240, 80, 120}, {250, 160, 200}, {60, 240, 60}};
    return kColors[animation];
}

bool LobbySpriteFixtures::WriteGenderSet(const std::string& folder)
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < kGenderAnimations; ++animation)
        boxes.push_back(ItemPopupBox(GenderBox(animation), GenderColor(animation)));
    // The name is given here because FileName has no case for this set.
    const std::string file = "character_select.vt";
    return BoxSheet::Write(folder, file, BoxSheet::PictureFor(file), boxes, BoxSheet::kSheetWidth, 500);
}

LobbySpriteFixtures::Box LobbySpriteFixtures::PetPoseBox()
{
    return Box{40, 60, 0, 0};
}

BoxColor LobbySpriteFixtures::PetPoseColor()
{
    return BoxColor{250, 120, 20};
}

bool LobbySpriteFixtures::WritePetSet(const std::string& folder, int petType, bool withPose)
{
    // Animation 0 is there with or without the pose. With it the list grows to nine boxes: 1 to 7
    // repeat the small one so that the pose lands on number 8. Without it the loop ends before its
    // first pass.
    std::vector<SheetBox> boxes = {ItemPopupBox(Box{8, 8, 0, 0}, BoxColor{90, 60, 30})};
    for (int animation = 1; withPose && animation <= 8; ++animation)
        boxes.push_back(animation == 8 ? ItemPopupBox(PetPoseBox(), PetPoseColor())
                                       : ItemPopupBox(Box{8, 8, 0, 0}, BoxColor{90, 60, 30}));
    char file[32];
    // Pads to two digits, so type 7 gives "character_07.vt". A 32 bit int takes at most 11
    // characters, which makes 10 + 11 + 3 and the closing zero, 25 in all, and fits the buffer.
    std::snprintf(file, sizeof file, "character_%02d.vt", petType);
    return BoxSheet::Write(folder, file, BoxSheet::PictureFor(file), boxes, BoxSheet::kSheetWidth, 500);
}

} // namespace testsupport
