#pragma once
// The SDK's helpers on bytes: hexadecimal text and AES-128-CBC with PKCS#7 under a key
// and initialisation vector given as hexadecimal text. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Crypto {

// Two upper-case hexadecimal digits per byte.
std::string toHexString(const std::vector<uint8_t>& bytes);
// Spaces removed, then one byte per pair of characters read with strtol in base 16
// (a pair without a leading digit gives 0); an odd last character is ignored.
std::vector<uint8_t> dataFromHexString(const std::string& hex);
// The first 16 bytes of the key and of the vector are used; fewer than 16 bytes of
// either, or any cipher failure, gives absent.
std::optional<std::vector<uint8_t>> AES256EncryptWithKey_initializationVector(const std::vector<uint8_t>& bytes,
                                                                              const std::string& keyHex,
                                                                              const std::string& ivHex);
std::optional<std::vector<uint8_t>> AES256DecryptWithKey_initializationVector(const std::vector<uint8_t>& bytes,
                                                                              const std::string& keyHex,
                                                                              const std::string& ivHex);

} // namespace Crypto

namespace CryptoCustom = Crypto;
