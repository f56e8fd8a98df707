#pragma once
// Turns an entry's body, fed piece by piece, into its bytes (inflating a deflated body,
// passing a stored one through) and keeps the CRC-32 and length of what came out, so the
// caller can check them against the entry's record.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct z_stream_s;

class VtZipInflater {
  public:
    using Sink = std::function<bool(const uint8_t* bytes, size_t length)>;
    // The size of the pieces an entry's body is read and inflated in.
    static constexpr size_t kPieceSize = 4096;

    explicit VtZipInflater(bool deflated);
    ~VtZipInflater();
    VtZipInflater(const VtZipInflater&) = delete;
    VtZipInflater& operator=(const VtZipInflater&) = delete;

    // False on damaged data or when the sink refuses the bytes.
    bool Feed(const uint8_t* bytes, size_t length, const Sink& sink);
    // The deflated stream has ended (never for a stored body).
    bool Finished() const { return m_ended; }
    // The body was complete and its bytes have this CRC-32 and length.
    bool Matches(uint32_t crc, uint64_t length) const;

  private:
    bool Pass(const uint8_t* bytes, size_t length, const Sink& sink);

    std::unique_ptr<z_stream_s> m_stream;
    bool m_deflated;
    bool m_ended = false;
    uint32_t m_crc = 0;
    uint64_t m_length = 0;
};
