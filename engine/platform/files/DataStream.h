#pragma once
// A read cursor over bytes in memory (not owned): little-endian 32-bit values and
// fixed-length texts. Reads past the end log a line, give 0 or "" and leave the cursor.

#include <cstdint>
#include <string>

class DataStream {
  public:
    DataStream(const void* data, int32_t length);

    int32_t GetInt();
    uint32_t GetDword();
    // Takes `length` bytes; the text ends at the first zero byte among them.
    void GetString(std::string* out, int32_t length);

    int32_t GetRemaining() const { return m_remaining; }

  private:
    bool CanRead(int32_t length) const;
    void Advance(int32_t length);
    bool Take(void* destination, int32_t length);

    const uint8_t* m_position;
    int32_t m_remaining;
};
