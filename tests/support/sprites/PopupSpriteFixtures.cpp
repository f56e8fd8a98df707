/*
 * Builds four fixture sprite sets from plain coloured boxes and writes each as a sheet picture
 * plus a set file. Size and colour functions turn a symbol number into a box, BoardBoxes and
 * LotteryBoxes collect these boxes in symbol order, and BoxSheet turns the lists into sets and
 * sheets. Tests can call the same public functions to learn what was drawn, so expected values
 * follow any change made here.
 */
#include "tests/support/sprites/PopupSpriteFixtures.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <vector>

namespace testsupport {

namespace {

constexpr int kOverlaySize = 12;
constexpr int kOverlayLeft = 390;
constexpr int kOverlayTop = 235;
constexpr int kOverlayPitch = 14;

std::vector<SheetBox> BoardBoxes()
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < PopupSpriteFixtures::kBoardSymbols; ++symbol) {
        const int width = PopupSpriteFixtures::BoardWidth(symbol);
        const int height = PopupSpriteFixtures::BoardHeight(symbol);
        const int overlay = symbol - PopupSpriteFixtures::kFirstOverlay;
        // An overlay's hot spot lies far outside its 12 x 12 box, which moves the box up and left
        // of the drawing point. Each further overlay has its hot spot 14 less to the left, so the
        // boxes form a row with gaps of 2.
        if (overlay >= 0 && overlay < PopupSpriteFixtures::kOverlays)
            boxes.push_back({width, height, PopupSpriteFixtures::BoardColor(symbol),
                             kOverlayLeft - kOverlayPitch * overlay, kOverlayTop});
        else
            boxes.push_back({width, height, PopupSpriteFixtures::BoardColor(symbol), width / 2, height / 2});
    }
    return boxes;
}

// The id only feeds the colour formula; the name gives both file names.
struct LotterySet {
    int id;
    const char* name;
    int symbols;
    int (*width)(int symbol);
    int (*height)(int symbol);
};

int MachineWidth(int symbol)
{
    if (symbol == 0)
        return 560;
    return symbol == 46 || symbol == 47 ? 180 : 24;
}

int MachineHeight(int symbol)
{
    if (symbol == 0)
        return 300;
    return symbol == 46 || symbol == 47 ? 200 : 24;
}

int ShopIconWidth(int symbol)
{
    return symbol == 16 ? 800 : 20;
}
int ShopIconHeight(int symbol)
{
    return symbol == 16 ? 40 : 20;
}
int PetSize(int /*symbol*/)
{
    return 60;
}

// The symbol counts come from the header constants, so the size functions must give a size for
// every number below them. PetSize serves as both width and height.
const LotterySet kLotterySets[] = {
    {182, "lottery", PopupSpriteFixtures::kMachineSymbols, MachineWidth, MachineHeight},
    {166, "ui_leafshop", PopupSpriteFixtures::kShopIconSymbols, ShopIconWidth, ShopIconHeight},
    {207, "character_shop", PopupSpriteFixtures::kPetSymbols, PetSize, PetSize},
};

std::vector<SheetBox> LotteryBoxes(const LotterySet& set)
{
    std::vector<SheetBox> boxes;
    for (int symbol = 0; symbol < set.symbols; ++symbol) {
        const int width = set.width(symbol), height = set.height(symbol);
        boxes.push_back({width, height, PopupSpriteFixtures::LotteryColor(set.id, symbol), width / 2, height / 2});
    }
    return boxes;
}

bool WriteLotterySet(const LotterySet& lottery, const std::string& folder)
{
    const std::string name = lottery.name;
    return BoxSheet::Write(folder, name + ".vt", name + ".png", LotteryBoxes(lottery), 1024, 100);
}

} // namespace

BoxColor PopupSpriteFixtures::LotteryColor(int set, int symbol)
{
    // The remainder is at most 209, so a channel stays within 20 to 229 and fits a byte. Because
    // 53 shares no factor with 210, red alone differs between all symbols of one set. Set 182,
    // symbol 1 gives (87, 107, 33).
    return BoxColor{static_cast<uint8_t>(20 + (set * 7 + symbol * 53) % 210),
                    static_cast<uint8_t>(20 + (set * 13 + symbol * 31) % 210),
                    static_cast<uint8_t>(20 + (set * 3 + symbol * 97) % 210)};
}

int PopupSpriteFixtures::BoardWidth(int symbol)
{
    if (symbol == 41)
        return 700;
    if (symbol >= 42 && symbol <= 44)
        return 90;
    if (symbol >= 45 && symbol <= 47)
        return 120;
    if (symbol >= kFirstOverlay && symbol < kFirstOverlay + kOverlays)
        return kOverlaySize;
    return symbol == 56 || symbol == 100 ? 20 : 16;
}

int PopupSpriteFixtures::BoardHeight(int symbol)
{
    if (symbol == 41)
        return 400;
    if (symbol >= 45 && symbol <= 47)
        return 60;
    // Everything but the board and the line faces is square, so the width rule decides here too.
    return BoardWidth(symbol);
}

BoxColor PopupSpriteFixtures::BoardColor(int symbol)
{
    // Red repeats only after 200 symbols, as 47 and 200 share no factor, so the 103 board colours
    // are distinct. Symbol 41 gives (157, 79, 63).
    return BoxColor{static_cast<uint8_t>(30 + symbol * 47 % 200), static_cast<uint8_t>(30 + symbol * 89 % 200),
                    static_cast<uint8_t>(30 + symbol * 113 % 200)};
}

// Subtracts the hot spot that BoardBoxes assigns, so both must change together. Frame 50 drawn at
// (400, 240) has its corner at (38, 5).
void PopupSpriteFixtures::OverlayCorner(int frame, double x, double y, double* left, double* top)
{
    *left = x - (kOverlayLeft - kOverlayPitch * (frame - kFirstOverlay));
    *top = y - kOverlayTop;
}

SpriteFixtureSet PopupSpriteFixtures::BoardSet()
{
    // BoardSheet must use the same boxes and the same 1024, so that the set describes the picture
    // that is written.
    return BoxSheet::AnimatedSet(BoardBoxes(), 1024, "event2.png", 100);
}

SpriteSheet PopupSpriteFixtures::BoardSheet()
{
    return BoxSheet::Sheet(BoardBoxes(), 1024);
}

bool PopupSpriteFixtures::Write(const std::string& folder)
{
    bool written = BoardSheet().Write(folder + "/event2.png");
    // The write stands before "&& written" so that it still runs after an earlier failure; the
    // result is true only if every file was written.
    written = VtFixtureWriter::Write(folder + "/event2.vt", BoardSet()) && written;
    for (const LotterySet& set : kLotterySets)
        written = WriteLotterySet(set, folder) && written;
    return written;
}

} // namespace testsupport
