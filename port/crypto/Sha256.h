#pragma once
// SHA-256 through OpenSSL's EVP interface. Any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace port {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Of(const void* bytes, size_t length);
    static Digest Of(const std::string& bytes) { return Of(bytes.data(), bytes.size()); }
    // The digest as 64 lower-case hexadecimal digits.
    static std::string LowerHex(const std::string& bytes);
};

} // namespace port
