#include "tests/support/sprites/LobbySpriteFixtures.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {
namespace {

constexpr int kSheetWidth = 1024;
constexpr int kArmyBoxSide = 12;

// Symbols 0-21 of the menu sheet: width, height.
constexpr int kMenuSizes[LobbySpriteFixtures::kMenuSymbols][2] = {
    {120, 60}, {90, 70}, {84, 64}, {80, 60}, {76, 56}, {62, 62}, {50, 52}, {52, 54}, {54, 56}, {48, 50}, {46, 48},
    {24, 24},  {20, 20}, {22, 22}, {18, 18}, {16, 16}, {14, 14}, {44, 44}, {42, 46}, {60, 64}, {40, 42}, {200, 150},
};

std::string PictureOf(int spriteId)
{
    std::string name = LobbySpriteFixtures::FileName(spriteId);
    return name.substr(0, name.size() - 3) + ".png";
}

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

constexpr int kInterfaceAnimations = LobbySpriteFixtures::kFirstStar + 4;

std::vector<SheetBox> InterfaceBoxes()
{
    std::vector<SheetBox> boxes;
    for (int animation = 0; animation < kInterfaceAnimations; ++animation) {
        if (animation == LobbySpriteFixtures::kBackAnimation) {
            const int side = LobbySpriteFixtures::kBackSize;
            boxes.push_back(SheetBox{side, side, LobbySpriteFixtures::BackColor(), side / 2, side / 2});
        } else if (animation >= LobbySpriteFixtures::kFirstStar) {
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

bool WriteSet(const std::string& folder, int spriteId, const SpriteFixtureSet& set, const SpriteSheet& sheet)
{
    const bool written = VtFixtureWriter::Write(folder + "/" + LobbySpriteFixtures::FileName(spriteId), set);
    return sheet.Write(folder + "/" + PictureOf(spriteId)) && written;
}

} // namespace

LobbySpriteFixtures::Box LobbySpriteFixtures::CampBox(int animation)
{
    if (animation == 0)
        return Box{780, 460, 0, 0};
    if (animation == kCampAnimations - 1)
        return Box{30, 20, -200, 0};
    // The army boxes make a row across the middle, clear of the menu entries.
    return Box{kArmyBoxSide, kArmyBoxSide, -379 + 60 * (animation - 1), 60};
}

BoxColor LobbySpriteFixtures::CampColor(int spriteId, int animation)
{
    const uint8_t world = static_cast<uint8_t>(spriteId - kCampSet);
    if (animation == 0)
        return BoxColor{30, static_cast<uint8_t>(60 + 60 * world), 30};
    return BoxColor{static_cast<uint8_t>(250 - 12 * animation), static_cast<uint8_t>(120 + 40 * world),
                    static_cast<uint8_t>(10 + 15 * animation)};
}

SpriteFixtureSet LobbySpriteFixtures::CampSet(int spriteId)
{
    SpriteFixtureSet set;
    set.images = {PictureOf(spriteId)};
    BoxSheet::Paint(CampBoxes(spriteId), kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kCampAnimations, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::CampSheet(int spriteId)
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(CampBoxes(spriteId), kSheetWidth, &set);
}

int LobbySpriteFixtures::SymbolWidth(int symbol)
{
    return kMenuSizes[symbol][0];
}

int LobbySpriteFixtures::SymbolHeight(int symbol)
{
    return kMenuSizes[symbol][1];
}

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
    set.images = {PictureOf(kMenuSet)};
    BoxSheet::Paint(MenuBoxes(), kSheetWidth, &set);
    for (int frame = 0; frame < kMenuFrames; ++frame)
        set.AddSymbolFrame(kMenuSymbols + frame);
    return set;
}

SpriteSheet LobbySpriteFixtures::MenuSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(MenuBoxes(), kSheetWidth, &set);
}

BoxColor LobbySpriteFixtures::BackColor()
{
    return BoxColor{250, 120, 40};
}

BoxColor LobbySpriteFixtures::StarColor(int animation)
{
    return BoxColor{static_cast<uint8_t>(255 - 40 * (animation - kFirstStar)), 215, 0};
}

SpriteFixtureSet LobbySpriteFixtures::InterfaceSet()
{
    SpriteFixtureSet set;
    set.images = {PictureOf(kInterfaceSet)};
    BoxSheet::Paint(InterfaceBoxes(), kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kInterfaceAnimations, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::InterfaceSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(InterfaceBoxes(), kSheetWidth, &set);
}

LobbySpriteFixtures::Box LobbySpriteFixtures::ShopBox(int symbol)
{
    // Hot spot at the top-left corner: the centre lies half the size right of and below it.
    auto topLeft = [](int width, int height) { return Box{width, height, width / 2, height / 2}; };
    auto centred = [](int width, int height) { return Box{width, height, 0, 0}; };
    // The hero, army and inventory panels.
    const int panelHeights[] = {330, 320, 340};
    if (symbol <= 2)
        return topLeft(700, panelHeights[symbol]);
    if (symbol == 7 || symbol == 8)
        return centred(70, 24);
    if (symbol >= 9 && symbol <= 18)
        return centred(40, 24);
    if (symbol >= 26 && symbol <= 55)
        // A cell's box starts 10 units above its drawing point.
        return Box{50, 40, 0, 10};
    switch (symbol) {
    case 19: return centred(60, 60);
    case 20: return centred(70, 70);
    case 21: return topLeft(12, 30);
    case 22: return centred(30, 30);
    case 56: return centred(20, 20);
    case 57: return centred(24, 24);
    case 58: return centred(30, 14);
    case 59:
    case 60: return centred(10, 10);
    case 61: return centred(24, 14);
    case 62: return centred(20, 14);
    case 66: return centred(14, 10);
    case 67: return centred(18, 18);
    case 78: return centred(60, 16);
    case 100: return topLeft(14, 14);
    case 101: return topLeft(64, 64);
    default:
        return symbol >= 68 && symbol <= 77 ? centred(22, 12) : centred(4, 4);
    }
}

BoxColor LobbySpriteFixtures::ShopColor(int symbol)
{
    return BoxColor{static_cast<uint8_t>(10 + 2 * symbol), static_cast<uint8_t>(245 - 2 * symbol),
                    static_cast<uint8_t>(100 + 50 * (symbol % 3))};
}

SpriteFixtureSet LobbySpriteFixtures::ItemShopSet()
{
    SpriteFixtureSet set;
    set.images = {PictureOf(kItemShopSet)};
    BoxSheet::Paint(ItemShopBoxes(), kSheetWidth, &set);
    set.AddSymbolAnimations(std::vector<int>(kShopSymbols, 500), true);
    return set;
}

SpriteSheet LobbySpriteFixtures::ItemShopSheet()
{
    SpriteFixtureSet set;
    return BoxSheet::Paint(ItemShopBoxes(), kSheetWidth, &set);
}

const char* LobbySpriteFixtures::FileName(int spriteId)
{
    switch (spriteId) {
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
    default:
        return "";
    }
}

bool LobbySpriteFixtures::Write(const std::string& folder)
{
    bool written = WriteSet(folder, kCampSet, CampSet(kCampSet), CampSheet(kCampSet));
    written = WriteSet(folder, kSecondCampSet, CampSet(kSecondCampSet), CampSheet(kSecondCampSet)) && written;
    written = WriteSet(folder, kMenuSet, MenuSet(), MenuSheet()) && written;
    written = WriteSet(folder, kItemShopSet, ItemShopSet(), ItemShopSheet()) && written;
    return WriteSet(folder, kInterfaceSet, InterfaceSet(), InterfaceSheet()) && written;
}

} // namespace testsupport
