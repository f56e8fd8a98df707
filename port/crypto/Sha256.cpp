/*
 * Computes SHA-256 digests in one call to OpenSSL, raw or as text.
 */
#include "port/crypto/Sha256.h"

#include <openssl/evp.h>

namespace port {

Sha256::Digest Sha256::Of(const void* bytes, size_t length)
{
    Digest digest{};
    unsigned int size = 0;
    EVP_Digest(bytes, length, digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

// Hashes the bytes first, then writes each digest byte high half first: 0xA7 gives "a7".
std::string Sha256::LowerHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : Of(bytes)) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace port
