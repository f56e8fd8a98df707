/*
 * Reads the outline of a sprite set from its bytes, lets symbols be moved, and writes the bytes
 * back. Read keeps the whole file in memory and notes where each symbol's record starts; Move
 * overwrites only the rectangle and hot spot there, so what follows the symbols survives without
 * being understood. Read must succeed before Move or Write is of use. The two static methods stand
 * apart: they decode a picture and judge whether a symbol's box is mostly one colour.
 */
#include "tools/gen_sample_bundle/SetFile.h"

#include "port/graphics/PngReader.h"

#include <algorithm>

#include <fstream>
#include <map>
#include <sstream>

namespace {

// A larger count is taken as a sign that the bytes are not a set.
constexpr int kMaxSymbols = 100000;
// A symbol's record: its picture (4 bytes), then x, y, width, height, hot x, hot y and the
// alpha switch (2 bytes each).
constexpr size_t kRectangleOffset = 4;

// A cursor over bytes it does not own, so the string must outlive it. A read that would pass the
// end fails and leaves the cursor where it was, so m_at never exceeds the size and the
// subtractions cannot wrap.
class LittleEndian {
  public:
    explicit LittleEndian(const std::string& bytes) : m_bytes(bytes) {}

    size_t At() const { return m_at; }
    bool Skip(size_t count)
    {
        if (m_bytes.size() - m_at < count)
            return false;
        m_at += count;
        return true;
    }
    // The lowest byte comes first: 2C 01 gives 300. Two-byte values are signed, so FF FF gives -1.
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

// Whether column x of the symbol's box is wholly transparent.
bool ClearColumn(const testsupport::SpriteSheet& sheet, const SetFile::Symbol& symbol, int x)
{
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        if (sheet.Pixel(x, y)[3] != 0)
            return false;
    }
    return true;
}

} // namespace

bool SetFile::Read(const std::string& path)
{
    m_images.clear();
    m_symbols.clear();
    return ReadFile(path, &m_bytes) && ReadOutline();
}

bool SetFile::Write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << m_bytes;
    // Closing flushes the buffer, so a failure to write the last bytes shows in the state returned
    // below.
    out.close();
    return static_cast<bool>(out);
}

bool SetFile::ReadOutline()
{
    LittleEndian in(m_bytes);
    int32_t count = 0;
    if (m_bytes.compare(0, 2, "VT") != 0 || !in.Skip(4) || !in.Int(4, &count) || count < 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        std::string name;
        // The sign is tested before the cast, which would turn a negative length into a huge one.
        if (!in.Int(2, &length) || length < 0 || !in.Text(static_cast<size_t>(length), &name))
            return false;
        m_images.push_back(name);
    }
    if (!in.Int(4, &count) || count < 0 || count > kMaxSymbols)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = in.At();
        int32_t fields[8] = {};
        if (!in.Int(4, &fields[0]))
            return false;
        for (int field = 1; field < 8; ++field) {
            if (!in.Int(2, &fields[field]))
                return false;
        }
        // The eighth field is read only to step over it. A record takes 4 + 7 * 2 = 18 bytes.
        m_symbols.push_back(Symbol{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], at});
    }
    return true;
}

void SetFile::PutInt16(size_t at, int value)
{
    m_bytes[at] = static_cast<char>(value & 0xff);
    m_bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

// Changes the bytes and the parsed symbol together, so Symbols() and a later Write agree. The
// index must be valid, and each value must fit 16 signed bits, as PutInt16 keeps only the low two
// bytes.
void SetFile::Move(size_t index, int x, int y, int width, int height, int hotX, int hotY)
{
    Symbol& symbol = m_symbols[index];
    const int values[6] = {x, y, width, height, hotX, hotY};
    for (int field = 0; field < 6; ++field)
        PutInt16(symbol.at + kRectangleOffset + 2 * field, values[field]);
    symbol = Symbol{symbol.image, x, y, width, height, hotX, hotY, symbol.at};
}

bool SetFile::ReadPicture(const std::string& path, testsupport::SpriteSheet* sheet)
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

bool SetFile::PlainColour(const testsupport::SpriteSheet& sheet, const Symbol& symbol, uint32_t* colour)
{
    if (symbol.x < 0 || symbol.y < 0 || symbol.width <= 0 || symbol.height <= 0 ||
        symbol.x + symbol.width > sheet.width || symbol.y + symbol.height > sheet.height)
        return false;
    int left = symbol.x, right = symbol.x + symbol.width;
    while (left < right && ClearColumn(sheet, symbol, left))
        ++left;
    while (right > left && ClearColumn(sheet, symbol, right - 1))
        --right;
    std::map<uint32_t, int> counts;
    for (int y = symbol.y; y < symbol.y + symbol.height; ++y) {
        for (int x = left; x < right; ++x) {
            const uint8_t* p = sheet.Pixel(x, y);
            if (p[3] == 255)
                ++counts[static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // A 10 by 8 box with two clear side columns counts as 8 * 8 = 64 pixels and needs 48 of one
    // colour. Half-transparent pixels count in the area but for no colour. A wholly clear box has
    // no counts and fails first.
    if (most == counts.end() || most->second * 4 < (right - left) * symbol.height * 3)
        return false;
    *colour = most->first;
    return true;
}
