/*
 * Decodes table fields from a string held in memory. Each read goes through Next, which moves the
 * one shared position, so fields must be read in the order they were stored.
 */
#include "tests/support/tables/BufferFieldSource.h"

namespace testsupport {

// The position advances even past the end, where the value is 0.
uint8_t BufferFieldSource::Next()
{
    const size_t at = m_position++;
    return at < m_bytes.size() ? static_cast<uint8_t>(m_bytes[at]) : 0;
}

int32_t BufferFieldSource::ReadInt32()
{
    // Unsigned, so the top byte can be shifted into bit 31 before the final cast.
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(Next()) << shift;
    return static_cast<int32_t>(value);
}

uint16_t BufferFieldSource::ReadUInt16()
{
    // Read in its own statement because the operands of | have no fixed order of evaluation.
    const uint16_t low = Next();
    return static_cast<uint16_t>(low | Next() << 8);
}

uint8_t BufferFieldSource::ReadUInt8()
{
    return Next();
}

void BufferFieldSource::ReadText(int width, std::string* out)
{
    std::string text;
    // Takes the full width even after a zero byte, so the next field starts in the right place.
    for (int i = 0; i < width; ++i)
        text.push_back(static_cast<char>(Next()));
    *out = text.substr(0, text.find('\0'));
}

void BufferFieldSource::SkipBytes(int width)
{
    for (int i = 0; i < width; ++i)
        Next();
}

void BufferFieldSource::ReadBytes(int width, void* destination)
{
    auto* bytes = static_cast<uint8_t*>(destination);
    for (int i = 0; i < width; ++i)
        bytes[i] = Next();
}

} // namespace testsupport
