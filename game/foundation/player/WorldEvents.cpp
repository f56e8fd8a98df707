/*
 * Reads and writes fields of the profile's byte block at fixed offsets. Integers go through
 * ReadInt and WriteInt, which handle them one byte at a time, low byte first, so the layout does
 * not depend on the processor's byte order.
 */
#include "game/foundation/player/WorldEvents.h"

bool WorldEvents::GetOnceFlag(int index) const
{
    // The flags fill bytes 9 to 20, so index 12 would land on the patch archive index at 21.
    if (index < 0 || index >= kOnceFlagCount)
        return false;
    return m_bytes[kOnceFlags + index] != 0;
}

void WorldEvents::SetOnceFlag(int index, bool on)
{
    if (index < 0 || index >= kOnceFlagCount)
        return;
    m_bytes[kOnceFlags + index] = on ? 1 : 0;
}

int32_t WorldEvents::GetLanguageArchiveVersion(int language) const
{
    if (language < 0 || language >= kLanguageSlots)
        return 0;
    return ReadInt(kLanguageArchiveVersions + 4 * static_cast<size_t>(language));
}

void WorldEvents::SetLanguageArchiveVersion(int language, int32_t version)
{
    if (language < 0 || language >= kLanguageSlots)
        return;
    WriteInt(kLanguageArchiveVersions + 4 * static_cast<size_t>(language), version);
}

int32_t WorldEvents::ReadInt(size_t offset) const
{
    // Each byte is widened to unsigned before the shift, which keeps a top byte of 0x80 or more
    // out of a signed int's sign bit.
    const uint32_t value = static_cast<uint32_t>(m_bytes[offset]) | static_cast<uint32_t>(m_bytes[offset + 1]) << 8 |
                           static_cast<uint32_t>(m_bytes[offset + 2]) << 16 |
                           static_cast<uint32_t>(m_bytes[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

void WorldEvents::WriteInt(size_t offset, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

size_t WorldEvents::RecommendDayOffset(int kind)
{
    if (kind == 1)
        return kBlueRecommendDay;
    if (kind == 3)
        return kSoulRecommendDay;
    // 0 can stand for no day mark because that offset belongs to the acknowledged defence week.
    return 0;
}

uint8_t WorldEvents::GetRecommendDay(int kind) const
{
    const size_t offset = RecommendDayOffset(kind);
    return offset ? m_bytes[offset] : 0;
}

void WorldEvents::SetRecommendDay(int kind, uint8_t day)
{
    if (const size_t offset = RecommendDayOffset(kind))
        m_bytes[offset] = day;
}
