#include "port/plist/BinaryPropertyListKeys.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace port {
namespace {

constexpr char kMagic[] = "bplist00";
constexpr size_t kMagicSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr uint8_t kDictionary = 0xD;
constexpr uint8_t kAsciiText = 0x5;
constexpr uint8_t kUtf16Text = 0x6;
constexpr uint8_t kInteger = 0x1;
constexpr uint8_t kCountFollows = 0xF;
// Counts written as an integer object take 1, 2, 4 or 8 bytes.
constexpr uint8_t kLargestCountPower = 3;

// The parts of the list the check reads; objects lie between the magic and the table.
class Layout {
  public:
    explicit Layout(const std::string& bytes) : m_bytes(reinterpret_cast<const uint8_t*>(bytes.data())) {}

    bool ReadTrailer(size_t size)
    {
        const uint8_t* trailer = m_bytes + size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objects = BigEndian(trailer + 8, 8);
        m_table = BigEndian(trailer + 24, 8);
        const uint64_t tableRoom = size - kTrailerSize;
        const bool readable = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 &&
                              m_objects > 0 && m_table >= kMagicSize && m_table <= tableRoom &&
                              m_objects <= (tableRoom - m_table) / m_offsetSize;
        if (readable)
            m_keyChecked.assign(static_cast<size_t>(m_objects), false);
        return readable;
    }

    uint64_t Objects() const { return m_objects; }

    // Where object `index` starts; false when that is outside the objects.
    bool ObjectAt(uint64_t index, uint64_t* start) const
    {
        if (index >= m_objects)
            return false;
        *start = BigEndian(m_bytes + m_table + index * m_offsetSize, m_offsetSize);
        return *start >= kMagicSize && *start < m_table;
    }

    // The object's kind and element count; `*at` moves to its contents.
    bool Header(uint64_t* at, uint8_t* kind, uint64_t* count) const
    {
        const uint8_t marker = m_bytes[*at];
        *kind = marker >> 4;
        *count = marker & 0xF;
        ++*at;
        if (*count != kCountFollows)
            return true;
        if (*at >= m_table || (m_bytes[*at] >> 4) != kInteger || (m_bytes[*at] & 0xF) > kLargestCountPower)
            return false;
        const uint64_t width = uint64_t{1} << (m_bytes[*at] & 0xF);
        ++*at;
        if (width > m_table - *at)
            return false;
        *count = BigEndian(m_bytes + *at, static_cast<size_t>(width));
        *at += width;
        return true;
    }

    // Whether `count` items of `width` bytes from `at` lie inside the objects.
    bool Fits(uint64_t at, uint64_t count, uint64_t width) const
    {
        return at <= m_table && count <= (m_table - at) / width;
    }

    // Each key object is checked once, however many dictionaries name it.
    bool KeyIsSafe(uint64_t reference)
    {
        if (reference < m_keyChecked.size() && m_keyChecked[reference])
            return true;
        uint64_t at = 0;
        uint8_t kind = 0;
        uint64_t count = 0;
        if (!ObjectAt(reference, &at) || !Header(&at, &kind, &count))
            return false;
        const uint64_t width = kind == kUtf16Text ? 2 : 1;
        if ((kind != kAsciiText && kind != kUtf16Text) || !Fits(at, count, width))
            return false;
        for (uint64_t i = 0; i < count; ++i)
            if (BigEndian(m_bytes + at + i * width, static_cast<size_t>(width)) == 0)
                return false;
        m_keyChecked[reference] = true;
        return true;
    }

    bool DictionaryIsSafe(uint64_t at, uint64_t count)
    {
        if (!Fits(at, count, m_refSize))
            return false;
        for (uint64_t i = 0; i < count; ++i)
            if (!KeyIsSafe(BigEndian(m_bytes + at + i * m_refSize, m_refSize)))
                return false;
        return true;
    }

  private:
    static uint64_t BigEndian(const uint8_t* bytes, size_t width)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | bytes[i];
        return value;
    }

    const uint8_t* m_bytes;
    size_t m_offsetSize = 0;
    size_t m_refSize = 0;
    uint64_t m_objects = 0;
    uint64_t m_table = 0;
    std::vector<bool> m_keyChecked;
};

} // namespace

bool BinaryPropertyListKeys::AreSafe(const std::string& bytes)
{
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0)
        return true;
    Layout layout(bytes);
    if (bytes.size() < kMagicSize + kTrailerSize || !layout.ReadTrailer(bytes.size()))
        return false;
    for (uint64_t index = 0; index < layout.Objects(); ++index) {
        uint64_t at = 0;
        uint8_t kind = 0;
        uint64_t count = 0;
        if (!layout.ObjectAt(index, &at) || !layout.Header(&at, &kind, &count))
            return false;
        if (kind == kDictionary && !layout.DictionaryIsSafe(at, count))
            return false;
    }
    return true;
}

} // namespace port
