/*
 * Appends fields to one record's bytes and keeps a parallel mask of the reserved ones.
 */
#include "tests/support/tables/FixtureRecord.h"

namespace testsupport {

void FixtureRecord::PutInt32(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        PutUInt8(static_cast<uint8_t>(bits >> shift));
}

void FixtureRecord::PutUInt16(uint16_t value)
{
    PutUInt8(static_cast<uint8_t>(value));
    PutUInt8(static_cast<uint8_t>(value >> 8));
}

void FixtureRecord::PutText(int width, const std::string& text)
{
    // Cut first, then padded, so the field takes exactly `width` bytes.
    std::string field = text.substr(0, static_cast<size_t>(width));
    field.resize(static_cast<size_t>(width), '\0');
    m_bytes += field;
}

void FixtureRecord::PutReserved(int width)
{
    // Other puts leave the mask alone, so plain bytes added since are flagged first: 5 plain then
    // 32 reserved gives 5 false, 32 true.
    MarkPlainUpTo(m_bytes.size());
    m_bytes.append(static_cast<size_t>(width), '\0');
    m_reserved.resize(m_bytes.size(), true);
}

void FixtureRecord::MarkPlainUpTo(size_t size)
{
    m_reserved.resize(size, false);
}

} // namespace testsupport
