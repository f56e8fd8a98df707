#pragma once
// Packs and unpacks little-endian records of 32-bit integers and raw bytes in a caller's
// byte array, and saves or loads whole byte files through the engine's file store.
// The plain pack and unpack forms trust the caller to size its array; file data is read
// with the checked form, which never reads past the size it is given.

#include <cstdint>

class ByteRecordBuffer {
  public:
    ByteRecordBuffer() = default;
    ~ByteRecordBuffer() = default;

    static int32_t ReadInt32(const uint8_t* bytes, int32_t* position);
    // False, with the position unchanged, when position + 4 passes `size`.
    static bool ReadInt32(const uint8_t* bytes, int32_t size, int32_t* position, int32_t* value);
    static void WriteInt32(uint8_t* bytes, int32_t* position, int32_t value);
    static void WriteBytes(uint8_t* bytes, int32_t* position, const void* source, int32_t length);

    // VtFile's result: 0 done, 3 bad arguments, 4 failed.
    static int32_t SaveFile(const char* folder, const char* name, const uint8_t* bytes, int32_t length);
    // The whole file in a buffer the caller frees with free(), or null (size 0) when the
    // file is missing.
    uint8_t* LoadFile(const char* folder, const char* name);
    // The length of what the last LoadFile returned.
    int32_t GetSize() const { return m_size; }

  private:
    int32_t m_size = 0;
};
