#pragma once
// Where record readers take their fields from: a table file (which also keeps the byte sum)
// or, in tests, a byte buffer. Fields are little-endian; a read past the end gives zeros.

#include <cstdint>
#include <string>

class TableFieldSource {
  public:
    virtual ~TableFieldSource() = default;

    virtual int32_t ReadInt32() = 0;
    virtual uint16_t ReadUInt16() = 0;
    virtual int16_t ReadInt16() = 0;
    virtual uint8_t ReadUInt8() = 0;
    // Reads `width` bytes; `out` gets the text up to the first zero byte.
    virtual void ReadText(int width, std::string* out) = 0;
    virtual void SkipBytes(int width) = 0;
    // Copies `width` raw bytes into `destination`.
    virtual void ReadBytes(int width, void* destination) = 0;
};
