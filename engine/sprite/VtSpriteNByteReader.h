#pragma once
// Little-endian reads over a byte range that check the remaining length first. A read
// past the end returns 0 and marks the reader failed; later reads keep failing.

#include <cstddef>
#include <cstdint>

class VtSpriteNByteReader {
  public:
    VtSpriteNByteReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint8_t U8();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint16_t U16();
    int32_t I32();
    // Skips `count` bytes; fails when fewer remain.
    void Skip(size_t count);
    // True when `count` records of `recordSize` bytes can still follow (count not negative).
    bool CanHold(int64_t count, size_t recordSize) const;

    size_t Offset() const { return m_offset; }
    size_t Remaining() const { return m_length - m_offset; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

  private:
    bool Take(size_t count);

    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_offset = 0;
    bool m_failed = false;
};
