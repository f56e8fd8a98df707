#include "tools/gen_sample_bundle/SheetLabeller.h"

#include "tests/support/sprites/LabelFont.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tools/gen_sample_bundle/CaptionWords.h"
#include "tools/gen_sample_bundle/FigureShape.h"
#include "tools/gen_sample_bundle/SymbolCaptions.h"
#include "tools/gen_sample_bundle/SymbolNames.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kAllSymbols = 100000;
constexpr int kDarkInkAbove = 140;
// A label kept to the left end of its box has a third of the box's width; one in its top left
// corner, an eighth of its height too.
constexpr int kEndParts = 3;
constexpr int kCornerRows = 8;
// The symbols of characters: the hero, the units, pets and enemies in battle, the friends' faces
// without a picture in battle and in the social hub, the army units in the lobby's camp, the deck's
// army portraits (three awakenings of twelve units), the silhouettes of the units not yet owned and
// the pets' pictures.
struct SymbolRange {
    const char* setFile;
    int first, last;
};
constexpr SymbolRange kFigures[] = {
    {"animal.vt", 0, kAllSymbols},
    {"ingameui.vt", 137, 139},
    {"ui_kakao2.vt", 38, 40},
    {"animal2.vt", 0, kAllSymbols},
    {"lobby.vt", 1, 12},
    {"evolution_cha.vt", 0, 35},
    {"ui1.vt", 42, 53},
    {"character_shop.vt", 0, kAllSymbols},
};
// Of those, the enemies' (in the character set, the boxes of the enemies' rows, BattleSprites::CharacterBox;
// the special enemies' set whole) become beasts, the others persons.
constexpr SymbolRange kEnemyFigures[] = {
    {"animal.vt", 8, 15},
    {"animal2.vt", 0, kAllSymbols},
};

// The deck's army portraits, three awakenings of twelve units: each unit's figure has a colour of its own, so
// the deck's slots show which unit each holds.
constexpr SymbolRange kUnitPortraits[] = {
    {"evolution_cha.vt", 0, 35},
};
constexpr int kPortraitsPerAwakening = 12;

// The world map's arrows to the worlds either side, which only hint at a swipe (the right one
// is the left one mirrored).
constexpr SymbolRange kSwipeHints[] = {
    {"worldmapicon.vt", 31, 31},
};

// The lottery lever's hint, which sweeps under the knob to show which way to pull, and the lesson's mark on the ground
// where the hero walks to, which points at the spot and so reads as no button.
constexpr SymbolRange kDownArrows[] = {
    {"lottery.vt", 45, 45},
    {"in_tutorial.vt", 7, 7},
};

// The symbols the screen draws mirrored, the lesson's arrow box: their label is written mirrored, so it reads there.
constexpr SymbolRange kMirrored[] = {
    {"in_tutorial.vt", 6, 6},
};

// The frames the screen draws over what it puts inside them, the battle's top bar, its unit and skill
// slots, the friends' portraits, the rival's box, the lottery's strip window and the second lesson's
// ring around the hero's bars, and those it draws under texts, the social hub's row without a user and
// its invitation cell, and the co-op result's item row (the attack row's soul box): only their border
// stays, so what is inside shows through, with the captions of the numbers drawn in them in white.
constexpr SymbolRange kFrames[] = {
    {"ui_kakao2.vt", 69, 69},   {"ui_kakao2.vt", 89, 89},  {"ingameui.vt", 6, 6},     {"ingameui.vt", 46, 46},
    {"ingameui.vt", 60, 60},    {"ingameui.vt", 133, 133}, {"ingameui.vt", 153, 153}, {"ui_sng.vt", 26, 26},
    {"in_tutorial.vt", 11, 11}, {"lottery.vt", 1, 2},      {"lottery.vt", 40, 40},
};
constexpr int kFrameBorder = 1;

// The shades the battle draws over its unit and skill slots while they recharge or cannot be paid for, and over a
// friend already called: a see-through dark without a word, so the slot's own word (the skill's name) reads through.
constexpr SymbolRange kShades[] = {
    {"ingameui.vt", 47, 47},
    {"ingameui.vt", 61, 61},
};
constexpr uint8_t kShadeAlpha = 100;

template <size_t N> bool InRanges(const SymbolRange (&ranges)[N], const std::string& setFile, int index)
{
    for (const SymbolRange& range : ranges) {
        if (setFile == range.setFile && index >= range.first && index <= range.last)
            return true;
    }
    return false;
}

// Clears the box but for its border.
bool Hollow(testsupport::SpriteSheet& sheet, const SetFile::Symbol& symbol)
{
    for (int y = symbol.y + kFrameBorder; y < symbol.y + symbol.height - kFrameBorder; ++y) {
        for (int x = symbol.x + kFrameBorder; x < symbol.x + symbol.width - kFrameBorder; ++x)
            std::memset(&sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4], 0, 4);
    }
    return true;
}

void Shade(testsupport::SpriteSheet& sheet, const SetFile::Symbol& symbol)
{
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        for (int x = symbol.x; x < symbol.x + symbol.width; ++x) {
            uint8_t* pixel = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 0;
            pixel[3] = kShadeAlpha;
        }
    }
}

// Turns the box's pixels over left to right.
void Mirror(testsupport::SpriteSheet& sheet, const SetFile::Symbol& symbol)
{
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        for (int left = symbol.x, right = symbol.x + symbol.width - 1; left < right; ++left, --right) {
            uint8_t* a = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + left) * 4];
            uint8_t* b = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + right) * 4];
            std::swap_ranges(a, a + 4, b);
        }
    }
}

// A bright colour of its own for each army unit, the hues of units next to each other far apart.
uint32_t UnitColour(int unit)
{
    constexpr int kHueStep = 150;
    const double hue = (unit * kHueStep % 360) / 60.0;
    const double fall = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
    constexpr double kTop = 230, kBottom = 50;
    const double mid = kBottom + (kTop - kBottom) * fall;
    const double rgb[6][3] = {{kTop, mid, kBottom}, {mid, kTop, kBottom}, {kBottom, kTop, mid},
                              {kBottom, mid, kTop}, {mid, kBottom, kTop}, {kTop, kBottom, mid}};
    const double* c = rgb[static_cast<int>(hue) % 6];
    return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]);
}

bool Fits(const std::string& text, int width, int height)
{
    return !text.empty() && testsupport::LabelFont::Width(text) <= width &&
           testsupport::LabelFont::Height(text) <= height;
}

} // namespace

testsupport::LabelBox SheetLabeller::LabelArea(const std::string& setFile, int index, const SetFile::Symbol& symbol)
{
    switch (SymbolNames::PlaceOf(setFile, index)) {
    case SymbolNames::kLeftEnd:
        return testsupport::LabelBox{symbol.x, symbol.y, symbol.width / kEndParts, symbol.height};
    case SymbolNames::kRightEnd:
        return testsupport::LabelBox{symbol.x + symbol.width - symbol.width / kEndParts, symbol.y,
                                     symbol.width / kEndParts, symbol.height};
    case SymbolNames::kLeftHalf:
        return testsupport::LabelBox{symbol.x, symbol.y, symbol.width / 2, symbol.height};
    case SymbolNames::kTopHalf:
        return testsupport::LabelBox{symbol.x, symbol.y, symbol.width, symbol.height / 2};
    case SymbolNames::kBottomHalf:
        return testsupport::LabelBox{symbol.x, symbol.y + symbol.height - symbol.height / 2, symbol.width,
                                     symbol.height / 2};
    case SymbolNames::kTopLeft:
        return testsupport::LabelBox{symbol.x, symbol.y, symbol.width / kEndParts, symbol.height / kCornerRows};
    case SymbolNames::kBottomLeft:
        return testsupport::LabelBox{symbol.x, symbol.y + symbol.height - symbol.height / kCornerRows,
                                     symbol.width / kEndParts, symbol.height / kCornerRows};
    case SymbolNames::kUnlabelled:
        return testsupport::LabelBox{symbol.x, symbol.y, 0, 0};
    default:
        return testsupport::LabelBox{symbol.x, symbol.y, symbol.width, symbol.height};
    }
}

std::string SheetLabeller::LabelOf(const std::string& setFile, int index, int width, int height,
                                   const std::string& language)
{
    const testsupport::LabelBox area = LabelArea(setFile, index, SetFile::Symbol{0, 0, 0, width, height, 0, 0, 0});
    const std::string name = CaptionWords::In(language, SymbolNames::Of(setFile, index));
    return Fits(name, area.width, area.height) ? name : std::string();
}

testsupport::LabelBox SheetLabeller::LabelTextBox(const std::string& setFile, int index, int width, int height,
                                                  const std::string& language)
{
    const testsupport::LabelBox area = LabelArea(setFile, index, SetFile::Symbol{0, 0, 0, width, height, 0, 0, 0});
    return testsupport::LabelFont::TextBox(area, LabelOf(setFile, index, width, height, language));
}

bool SheetLabeller::Translated(const std::string& setFile, int index) const
{
    const std::string name = SymbolNames::Of(setFile, index);
    if (!name.empty() && CaptionWords::In(m_language, name) != name)
        return true;
    const std::vector<SymbolCaptions::Caption> captions = SymbolCaptions::Of(setFile, index);
    return std::any_of(captions.begin(), captions.end(), [this](const SymbolCaptions::Caption& caption) {
        return CaptionWords::In(m_language, caption.text) != caption.text;
    });
}

bool SheetLabeller::Mark(testsupport::SpriteSheet& sheet, const std::string& setFile, int index,
                         const SetFile::Symbol& symbol) const
{
    uint32_t colour = 0;
    if (!SetFile::PlainColour(sheet, symbol, &colour))
        return false;
    if (InRanges(kFrames, setFile, index)) {
        Hollow(sheet, symbol);
        SymbolCaptions::Draw(sheet, setFile, index, symbol, 255, m_language);
        return true;
    }
    if (InRanges(kShades, setFile, index)) {
        Shade(sheet, symbol);
        return true;
    }
    if (InRanges(kSwipeHints, setFile, index))
        return FigureShape::Paint(sheet, testsupport::LabelBox{symbol.x, symbol.y, symbol.width, symbol.height}, colour,
                                  FigureShape::kArrowHead);
    if (InRanges(kDownArrows, setFile, index))
        return FigureShape::Paint(sheet, testsupport::LabelBox{symbol.x, symbol.y, symbol.width, symbol.height}, colour,
                                  FigureShape::kDownArrow);
    if (InRanges(kUnitPortraits, setFile, index))
        colour = UnitColour(index % kPortraitsPerAwakening);
    if (InRanges(kFigures, setFile, index))
        return FigureShape::Paint(sheet, testsupport::LabelBox{symbol.x, symbol.y, symbol.width, symbol.height}, colour,
                                  InRanges(kEnemyFigures, setFile, index) ? FigureShape::kBeast : FigureShape::kPerson);
    const int luminance = (30 * (colour >> 16 & 255) + 59 * (colour >> 8 & 255) + 11 * (colour & 255)) / 100;
    const uint8_t ink = luminance > kDarkInkAbove ? 0 : 255;
    const std::string label = LabelOf(setFile, index, symbol.width, symbol.height, m_language);
    const bool labelled =
        !label.empty() && testsupport::LabelFont::Draw(sheet, LabelArea(setFile, index, symbol), label, ink, ink, ink);
    if (labelled && InRanges(kMirrored, setFile, index))
        Mirror(sheet, symbol);
    return SymbolCaptions::Draw(sheet, setFile, index, symbol, ink, m_language) || labelled;
}

bool SheetLabeller::NamesFit(const std::string& setFile, const SetFile& set) const
{
    bool fit = true;
    for (size_t index = 0; index < set.Symbols().size(); ++index) {
        const SetFile::Symbol& symbol = set.Symbols()[index];
        const std::string name = CaptionWords::In(m_language, SymbolNames::Of(setFile, static_cast<int>(index)));
        const testsupport::LabelBox area = LabelArea(setFile, static_cast<int>(index), symbol);
        if (!name.empty() && !Fits(name, area.width, area.height)) {
            std::fprintf(stderr, "gen_sample_bundle : \"%s\" does not fit symbol %zu of %s (%d x %d)\n", name.c_str(),
                         index, setFile.c_str(), area.width, area.height);
            fit = false;
        }
        for (const SymbolCaptions::Caption& caption : SymbolCaptions::Of(setFile, static_cast<int>(index))) {
            const std::string text = CaptionWords::In(m_language, caption.text);
            if (!Fits(text, caption.width, caption.height)) {
                std::fprintf(stderr, "gen_sample_bundle : caption \"%s\" does not fit symbol %zu of %s (%d x %d)\n",
                             text.c_str(), index, setFile.c_str(), caption.width, caption.height);
                fit = false;
            }
        }
    }
    return fit;
}

bool SheetLabeller::LabelSet(const std::string& setFile, const std::string& into,
                             std::set<std::string>* translated) const
{
    SetFile set;
    if (!set.Read(m_folder + "/" + setFile))
        return false;
    bool written = NamesFit(setFile, set);
    for (size_t image = 0; image < set.Images().size(); ++image) {
        const std::string& picture = set.Images()[image];
        const std::string source = m_folder + "/" + picture;
        const std::string target = into.empty() ? source : into + "/" + picture;
        testsupport::SpriteSheet sheet;
        // A copy already labelled for another set that shares the picture goes on from its labels.
        if (!SetFile::ReadPicture(target, &sheet) && !SetFile::ReadPicture(source, &sheet))
            continue; // a set may name a picture another part of the bundle writes instead
        bool changed = false;
        for (size_t index = 0; index < set.Symbols().size(); ++index) {
            if (set.Symbols()[index].image != static_cast<int>(image))
                continue;
            changed = Mark(sheet, setFile, static_cast<int>(index), set.Symbols()[index]) || changed;
            if (Translated(setFile, static_cast<int>(index)))
                translated->insert(picture);
        }
        if (changed)
            written = sheet.Write(target) && written;
    }
    return written;
}

std::vector<std::string> SheetLabeller::SetFiles() const
{
    std::error_code error;
    std::vector<std::string> sets;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".vt")
            sets.push_back(entry.path().filename().string());
    }
    std::sort(sets.begin(), sets.end());
    return sets;
}

bool SheetLabeller::LabelAll() const
{
    bool labelled = std::filesystem::is_directory(m_folder);
    std::set<std::string> translated;
    for (const std::string& set : SetFiles())
        labelled = LabelSet(set, std::string(), &translated) && labelled;
    return labelled;
}

bool SheetLabeller::LabelAllInto(const std::string& into) const
{
    // Every copy starts from the bundle's picture, none from an earlier run's.
    std::error_code error;
    std::filesystem::remove_all(into, error);
    std::filesystem::create_directories(into, error);
    bool labelled = std::filesystem::is_directory(m_folder) && !error;
    std::set<std::string> translated;
    for (const std::string& set : SetFiles())
        labelled = LabelSet(set, into, &translated) && labelled;
    // Only the pictures whose words differ stay: the others show what the bundle's own do.
    std::vector<std::filesystem::path> sameAsEnglish;
    for (const auto& entry : std::filesystem::directory_iterator(into, error)) {
        if (translated.count(entry.path().filename().string()) == 0)
            sameAsEnglish.push_back(entry.path());
    }
    for (const std::filesystem::path& path : sameAsEnglish)
        std::filesystem::remove(path, error);
    return labelled && !error;
}
