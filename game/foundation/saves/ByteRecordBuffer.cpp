/*
 * Reads and writes 32-bit numbers, lowest byte first, and raw bytes at a position that moves along
 * with each call, and passes whole buffers to and from files.
 */
#include "game/foundation/saves/ByteRecordBuffer.h"

#include "engine/platform/files/VtFile.h"

#include <cstring>

int32_t ByteRecordBuffer::ReadInt32(const uint8_t* bytes, int32_t* position)
{
    const uint8_t* at = bytes + *position;
    *position += 4;
    // Bytes are widened unsigned before shifting, so a high top byte cannot overflow: 2C 01 00 00
    // gives 300.
    const uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(value);
}

bool ByteRecordBuffer::ReadInt32(const uint8_t* bytes, int32_t size, int32_t* position, int32_t* value)
{
    // The sum is 64-bit so a huge position cannot wrap. With size 10, position 6 is read and 7
    // refused, leaving position and value unchanged.
    if (!bytes || *position < 0 || static_cast<int64_t>(*position) + 4 > size)
        return false;
    *value = ReadInt32(bytes, position);
    return true;
}

void ByteRecordBuffer::WriteInt32(uint8_t* bytes, int32_t* position, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    uint8_t* at = bytes + *position;
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
    *position += 4;
}

// The caller provides the room, and length must not be negative.
void ByteRecordBuffer::WriteBytes(uint8_t* bytes, int32_t* position, const void* source, int32_t length)
{
    std::memcpy(bytes + *position, source, static_cast<size_t>(length));
    *position += length;
}

int32_t ByteRecordBuffer::SaveFile(const char* folder, const char* name, const uint8_t* bytes, int32_t length)
{
    return VtFile::GetInstance()->File_Save(folder, name, bytes, length);
}

uint8_t* ByteRecordBuffer::LoadFile(const char* folder, const char* name)
{
    VtFile* files = VtFile::GetInstance();
    // Stays 0 when the file is missing or fails to load.
    m_size = 0;
    if (!files->File_Exist(folder, name))
        return nullptr;
    const long size = files->File_GetSize(folder, name);
    auto* bytes = static_cast<uint8_t*>(files->File_Load(folder, name, 0, size));
    if (bytes)
        m_size = static_cast<int32_t>(size);
    return bytes;
}
