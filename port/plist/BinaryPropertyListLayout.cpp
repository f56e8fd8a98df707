/*
 * Decodes the trailer, then finds an object through the offset table, splits its marker into kind
 * and count, and reads its references. ReadTrailer must have succeeded before the other steps,
 * because their bounds and divisions rest on the sizes it stores.
 */
#include "port/plist/BinaryPropertyListLayout.h"

#include <cstring>

namespace port {
namespace {

constexpr char kMagic[] = "bplist00";
constexpr size_t kMagicSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr uint8_t kInteger = 0x1;
constexpr uint8_t kCountFollows = 0xF;
// Counts written as an integer object take 1, 2, 4 or 8 bytes.
constexpr uint8_t kLargestCountPower = 3;

} // namespace

bool BinaryPropertyListLayout::IsBinary(const std::string& bytes)
{
    return bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0;
}

BinaryPropertyListLayout::BinaryPropertyListLayout(const std::string& bytes) : m_bytes(bytes) {}

bool BinaryPropertyListLayout::ReadTrailer()
{
    const size_t size = m_bytes.size();
    if (size < kMagicSize + kTrailerSize)
        return false;
    const uint64_t trailer = size - kTrailerSize;
    m_offsetSize = static_cast<uint8_t>(m_bytes[trailer + 6]);
    m_refSize = static_cast<uint8_t>(m_bytes[trailer + 7]);
    m_objects = Number(trailer + 8, 8);
    m_top = Number(trailer + 16, 8);
    m_table = Number(trailer + 24, 8);
    // The order matters: the offset size is known to be non-zero before the division, and the
    // table to lie before the trailer before the subtraction. With 100 bytes the trailer is at 68;
    // a table at 48 with 2-byte offsets has room for 10 objects.
    return m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_objects > 0 &&
           m_table >= kMagicSize && m_table <= trailer && m_objects <= (trailer - m_table) / m_offsetSize;
}

bool BinaryPropertyListLayout::ObjectAt(uint64_t index, uint64_t* start) const
{
    if (index >= m_objects)
        return false;
    *start = Number(m_table + index * m_offsetSize, m_offsetSize);
    // A start below the table leaves at least the marker byte, which Header reads unchecked.
    return *start >= kMagicSize && *start < m_table;
}

bool BinaryPropertyListLayout::Header(uint64_t* at, uint8_t* kind, uint64_t* count) const
{
    const uint8_t marker = static_cast<uint8_t>(m_bytes[*at]);
    *kind = marker >> 4;
    *count = marker & 0xF;
    ++*at;
    // 0xD3 is a dictionary of 3. In 5F 10 14 the count follows as a one-byte integer, giving 20,
    // and `*at` moves by three.
    if (*count != kCountFollows)
        return true;
    if (*at >= m_table)
        return false;
    const uint8_t size = static_cast<uint8_t>(m_bytes[*at]);
    if ((size >> 4) != kInteger || (size & 0xF) > kLargestCountPower)
        return false;
    const uint64_t width = uint64_t{1} << (size & 0xF);
    ++*at;
    if (width > m_table - *at)
        return false;
    *count = Number(*at, static_cast<size_t>(width));
    *at += width;
    return true;
}

bool BinaryPropertyListLayout::Fits(uint64_t at, uint64_t count, uint64_t width) const
{
    // Dividing keeps a huge count from overflowing a product; `width` must not be zero.
    return at <= m_table && count <= (m_table - at) / width;
}

uint64_t BinaryPropertyListLayout::ReferenceAt(uint64_t at, uint64_t index) const
{
    return Number(at + index * m_refSize, m_refSize);
}

uint64_t BinaryPropertyListLayout::Number(uint64_t at, size_t width) const
{
    uint64_t value = 0;
    // The caller has checked the range. The cast keeps bytes from 0x80 up from being
    // sign-extended.
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<uint8_t>(m_bytes[at + i]);
    return value;
}

} // namespace port
