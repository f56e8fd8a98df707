#include "tools/gen_sample_bundle/SheetLabeller.h"

#include "port/graphics/PngReader.h"
#include "tests/support/sprites/SpriteSheet.h"
#include "tools/gen_sample_bundle/FigureShape.h"
#include "tools/gen_sample_bundle/LabelFont.h"
#include "tools/gen_sample_bundle/SymbolNames.h"

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int kMaxSymbols = 100000;
constexpr int kStemLength = 13;
constexpr int kDarkInkAbove = 140;
// The symbols of characters: the hero, the units, pets and enemies in battle, the army
// units in the lobby's camp, the deck's army portraits (three awakenings of twelve units),
// the silhouettes of the units not yet owned and the pets' pictures.
struct FigureRange {
    const char* setFile;
    int first, last;
};
constexpr FigureRange kFigures[] = {
    {"animal.vt", 0, kMaxSymbols},
    {"animal2.vt", 0, kMaxSymbols},
    {"lobby.vt", 1, 12},
    {"evolution_cha.vt", 0, 35},
    {"ui1.vt", 42, 53},
    {"character_shop.vt", 0, kMaxSymbols},
};

bool IsFigure(const std::string& setFile, int index)
{
    for (const FigureRange& figures : kFigures) {
        if (setFile == figures.setFile && index >= figures.first && index <= figures.last)
            return true;
    }
    return false;
}

class LittleEndian {
  public:
    explicit LittleEndian(const std::string& bytes) : m_bytes(bytes) {}

    bool Skip(size_t count)
    {
        if (m_bytes.size() - m_at < count)
            return false;
        m_at += count;
        return true;
    }
    bool Int(int size, int32_t* value)
    {
        if (m_bytes.size() - m_at < static_cast<size_t>(size))
            return false;
        uint32_t bits = 0;
        for (int i = 0; i < size; ++i)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_at + i])) << (8 * i);
        m_at += size;
        *value = size == 2 ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
        return true;
    }
    bool Text(size_t length, std::string* text)
    {
        if (m_bytes.size() - m_at < length)
            return false;
        *text = m_bytes.substr(m_at, length);
        m_at += length;
        return true;
    }

  private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

bool ReadFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    *bytes = out.str();
    return static_cast<bool>(in) || in.eof();
}

bool ReadPicture(const std::string& path, testsupport::SpriteSheet* sheet)
{
    std::string bytes;
    port::DecodedImage image;
    if (!ReadFile(path, &bytes) || !port::PngReader::Decode(bytes.data(), bytes.size(), &image))
        return false;
    sheet->width = image.width;
    sheet->height = image.height;
    sheet->rgba = std::move(image.rgba);
    return true;
}

std::string Stem(const std::string& setFile)
{
    std::string stem = setFile.substr(0, setFile.rfind('.'));
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return stem.substr(0, kStemLength);
}

bool Fits(const std::string& text, int width, int height)
{
    return !text.empty() && static_cast<int>(text.size()) * LabelFont::kCellWidth - 1 <= width &&
           LabelFont::kCellHeight - 1 <= height;
}

} // namespace

bool SheetLabeller::ReadOutline(const std::string& bytes, SetOutline* outline)
{
    LittleEndian in(bytes);
    int32_t count = 0;
    if (bytes.compare(0, 2, "VT") != 0 || !in.Skip(4) || !in.Int(4, &count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        std::string name;
        if (!in.Int(2, &length) || length < 0 || !in.Text(static_cast<size_t>(length), &name))
            return false;
        outline->images.push_back(name);
    }
    if (!in.Int(4, &count) || count < 0 || count > kMaxSymbols)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t fields[7] = {};
        if (!in.Int(4, &fields[0]))
            return false;
        for (int field = 1; field < 7; ++field) {
            if (!in.Int(2, &fields[field]))
                return false;
        }
        int32_t alpha = 0;
        if (!in.Int(2, &alpha))
            return false;
        outline->symbols.push_back(Symbol{fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return true;
}

std::string SheetLabeller::LabelFor(const std::string& setFile, int index, const Symbol& symbol)
{
    const std::string number = std::to_string(index);
    for (const std::string& label : {SymbolNames::Of(setFile, index), Stem(setFile) + " " + number, number}) {
        if (Fits(label, symbol.width, symbol.height))
            return label;
    }
    return std::string();
}

bool SheetLabeller::PlainColour(const testsupport::SpriteSheet& sheet, const Symbol& symbol, uint32_t* colour)
{
    if (symbol.x < 0 || symbol.y < 0 || symbol.width <= 0 || symbol.height <= 0 ||
        symbol.x + symbol.width > sheet.width || symbol.y + symbol.height > sheet.height)
        return false;
    std::map<uint32_t, int> counts;
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        for (int x = symbol.x; x < symbol.x + symbol.width; ++x) {
            const uint8_t* p = sheet.Pixel(x, y);
            if (p[3] == 255)
                ++counts[static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == counts.end() || most->second * 4 < symbol.width * symbol.height * 3)
        return false;
    *colour = most->first;
    return true;
}

bool SheetLabeller::Mark(testsupport::SpriteSheet& sheet, const std::string& setFile, int index, const Symbol& symbol)
{
    uint32_t colour = 0;
    if (!PlainColour(sheet, symbol, &colour))
        return false;
    const LabelBox box{symbol.x, symbol.y, symbol.width, symbol.height};
    if (IsFigure(setFile, index))
        return FigureShape::Paint(sheet, box, colour);
    const int luminance = (30 * (colour >> 16 & 255) + 59 * (colour >> 8 & 255) + 11 * (colour & 255)) / 100;
    const uint8_t ink = luminance > kDarkInkAbove ? 0 : 255;
    return LabelFont::Draw(sheet, box, LabelFor(setFile, index, symbol), ink, ink, ink);
}

bool SheetLabeller::NamesFit(const std::string& setFile, const SetOutline& outline)
{
    bool fit = true;
    for (size_t index = 0; index < outline.symbols.size(); ++index) {
        const std::string name = SymbolNames::Of(setFile, static_cast<int>(index));
        const Symbol& symbol = outline.symbols[index];
        if (!name.empty() && !Fits(name, symbol.width, symbol.height)) {
            std::fprintf(stderr, "gen_sample_bundle : \"%s\" does not fit symbol %zu of %s (%d x %d)\n", name.c_str(),
                         index, setFile.c_str(), symbol.width, symbol.height);
            fit = false;
        }
    }
    return fit;
}

bool SheetLabeller::LabelSet(const std::string& setFile) const
{
    std::string bytes;
    SetOutline outline;
    if (!ReadFile(m_folder + "/" + setFile, &bytes) || !ReadOutline(bytes, &outline))
        return false;
    bool written = NamesFit(setFile, outline);
    for (size_t image = 0; image < outline.images.size(); ++image) {
        const std::string path = m_folder + "/" + outline.images[image];
        testsupport::SpriteSheet sheet;
        if (!ReadPicture(path, &sheet))
            continue; // a set may name a picture another part of the bundle writes instead
        bool changed = false;
        for (size_t index = 0; index < outline.symbols.size(); ++index) {
            if (outline.symbols[index].image == static_cast<int>(image))
                changed = Mark(sheet, setFile, static_cast<int>(index), outline.symbols[index]) || changed;
        }
        if (changed)
            written = sheet.Write(path) && written;
    }
    return written;
}

bool SheetLabeller::LabelAll() const
{
    std::error_code error;
    std::vector<std::string> sets;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".vt")
            sets.push_back(entry.path().filename().string());
    }
    std::sort(sets.begin(), sets.end());
    bool labelled = !error;
    for (const std::string& set : sets)
        labelled = LabelSet(set) && labelled;
    return labelled;
}
