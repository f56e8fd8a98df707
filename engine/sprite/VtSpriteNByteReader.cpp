/*
 * Turns bytes into little-endian numbers; each read passes through Take, which checks the length
 * but leaves moving the offset to its caller.
 */
#include "engine/sprite/VtSpriteNByteReader.h"

bool VtSpriteNByteReader::Take(size_t count)
{
    if (m_failed || Remaining() < count) {
        m_failed = true;
        return false;
    }
    return true;
}

uint8_t VtSpriteNByteReader::U8()
{
    if (!Take(1))
        return 0;
    return m_bytes[m_offset++];
}

uint16_t VtSpriteNByteReader::U16()
{
    if (!Take(2))
        return 0;
    const uint16_t value = static_cast<uint16_t>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
    m_offset += 2;
    return value;
}

int32_t VtSpriteNByteReader::I32()
{
    if (!Take(4))
        return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | m_bytes[m_offset + i];
    m_offset += 4;
    return static_cast<int32_t>(value);
}

void VtSpriteNByteReader::Skip(size_t count)
{
    if (Take(count))
        m_offset += count;
}

// Dividing the remaining length, instead of multiplying the count, rules out overflow. With 40
// bytes left and 18-byte records, 40 / 18 = 2, so a count of 3 is refused.
bool VtSpriteNByteReader::CanHold(int64_t count, size_t recordSize) const
{
    if (m_failed || count < 0)
        return false;
    return recordSize == 0 || static_cast<uint64_t>(count) <= Remaining() / recordSize;
}
