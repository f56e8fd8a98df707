#pragma once
// AES with a 128-bit key in CBC mode with PKCS#7 padding, through OpenSSL's EVP interface.
// Contract: any thread; the key and the initialisation vector are exactly 16 bytes;
// a cipher failure (wrong sizes, bad padding, input not a multiple of the block when
// deciphering) gives std::nullopt and never a partial result.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace port {

class Aes128Cbc {
  public:
    using Block = std::array<uint8_t, 16>;

    static std::optional<std::vector<uint8_t>> Encrypt(const Block& key, const Block& iv,
                                                       const std::vector<uint8_t>& plain);
    static std::optional<std::vector<uint8_t>> Decrypt(const Block& key, const Block& iv,
                                                       const std::vector<uint8_t>& cipher);
};

} // namespace port
