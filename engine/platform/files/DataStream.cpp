/*
 * Walks a borrowed byte range with a pointer and a count of bytes left, which move together in
 * Advance. Each read checks CanRead first, so a refused read changes neither.
 */
#include "engine/platform/files/DataStream.h"

#include "engine/platform/system/VtDebug.h"

#include <cstring>

DataStream::DataStream(const void* data, int32_t length)
    : m_position(static_cast<const uint8_t*>(data)), m_remaining(data ? length : 0)
{
}

bool DataStream::CanRead(int32_t length) const
{
    // Comparing counts avoids forming a pointer past the end, and a negative length is refused
    // before it could become a huge size_t.
    return m_position && length >= 0 && m_remaining >= length;
}

void DataStream::Advance(int32_t length)
{
    m_position += length;
    m_remaining -= length;
}

bool DataStream::Take(void* destination, int32_t length)
{
    if (!CanRead(length))
        return false;
    std::memcpy(destination, m_position, static_cast<size_t>(length));
    Advance(length);
    return true;
}

int32_t DataStream::GetInt()
{
    int32_t value = 0;
    if (!Take(&value, sizeof value)) {
        VtDebug_Log("DataStream::GetInt()");
        return 0;
    }
    return value;
}

uint32_t DataStream::GetDword()
{
    uint32_t value = 0;
    if (!Take(&value, sizeof value)) {
        VtDebug_Log("DataStream::GetDword()");
        return 0;
    }
    return value;
}

void DataStream::GetString(std::string* out, int32_t length)
{
    out->clear();
    if (!CanRead(length)) {
        VtDebug_Log("DataStream::GetString()");
        return;
    }
    const char* text = reinterpret_cast<const char*>(m_position);
    // With length 8 and bytes "ab" followed by zeros, the text is "ab" but the cursor still moves
    // 8.
    out->assign(text, strnlen(text, static_cast<size_t>(length)));
    Advance(length);
}
