#pragma once
// A table field source over a byte buffer: little-endian fields, zeros past the end.

#include "game/foundation/tables/TableFieldSource.h"

#include <cstddef>
#include <string>

namespace testsupport {

class BufferFieldSource : public TableFieldSource {
  public:
    explicit BufferFieldSource(std::string bytes) : m_bytes(std::move(bytes)) {}

    int32_t ReadInt32() override;
    uint16_t ReadUInt16() override;
    int16_t ReadInt16() override { return static_cast<int16_t>(ReadUInt16()); }
    uint8_t ReadUInt8() override;
    void ReadText(int width, std::string* out) override;
    void SkipBytes(int width) override;
    void ReadBytes(int width, void* destination) override;

    // Bytes consumed so far (reads past the end count too).
    size_t Position() const { return m_position; }

  private:
    uint8_t Next();

    std::string m_bytes;
    size_t m_position = 0;
};

} // namespace testsupport
