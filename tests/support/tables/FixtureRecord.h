#pragma once
// The bytes of one table record, little-endian, with the spans of its reserved bytes marked
// (a file may fill them or sum them differently).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class FixtureRecord {
  public:
    void PutInt32(int32_t value);
    void PutUInt16(uint16_t value);
    void PutInt16(int16_t value) { PutUInt16(static_cast<uint16_t>(value)); }
    void PutUInt8(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    // The text, zero-padded (or cut) to `width` bytes.
    void PutText(int width, const std::string& text);
    // Raw bytes, zero-padded (or cut) to `width`.
    void PutBytes(int width, const std::string& bytes) { PutText(width, bytes); }
    void PutReserved(int width);

    const std::string& Bytes() const { return m_bytes; }
    // One flag per byte: true for a reserved byte.
    const std::vector<bool>& ReservedMask() const { return m_reserved; }

  private:
    void MarkPlainUpTo(size_t size);

    std::string m_bytes;
    std::vector<bool> m_reserved;
};

} // namespace testsupport
