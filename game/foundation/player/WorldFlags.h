#pragma once
// The per-world flag bytes of the profile: 500 bytes kept as they lie in the save file.
// The first per-world array starts at 0, the second 100 bytes later; the rest is
// stored and restored unchanged.

#include <cstddef>
#include <cstdint>

class WorldFlags {
  public:
    static constexpr size_t kSize = 500;

    const uint8_t* Bytes() const { return m_bytes; }
    uint8_t* Bytes() { return m_bytes; }

  private:
    uint8_t m_bytes[kSize] = {};
};
