/*
 * Enciphers and deciphers with AES-128-CBC through OpenSSL, carrying the bytes as hex text, and
 * computes a SHA-256 checksum. EncipherHex and DecipherHex share Run, which decodes the key and
 * vector with FromHex before using them. A failure is an absent value when deciphering and an
 * empty string when enciphering.
 */
#include "tests/support/net/publisher/PublisherCipher.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdio>
#include <memory>

namespace testsupport {
namespace {

std::optional<std::string> Run(bool encrypt, const std::string& input, const std::string& keyHex,
                               const std::string& ivHex)
{
    std::optional<std::string> key = PublisherCipher::FromHex(keyHex);
    std::optional<std::string> iv = PublisherCipher::FromHex(ivHex);
    // The cipher reads 16 bytes from each pointer, so shorter values would be read past their end.
    // Longer ones pass, and only their first 16 bytes count.
    if (!key || !iv || key->size() < 16 || iv->size() < 16)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key->data()),
                      reinterpret_cast<const unsigned char*>(iv->data()), encrypt ? 1 : 0);
    // Padding adds 1 to 16 bytes: 5 bytes of input encipher to 16, and 16 bytes to 32.
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(&output[0]);
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return std::nullopt;
    // Deciphering one block that holds 5 characters gives written 0 and last 5, so the spare bytes
    // are cut off.
    output.resize(static_cast<size_t>(written + last));
    return output;
}

} // namespace

std::string PublisherCipher::ToHex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    // Unsigned matters: a negative char would be widened and print as FFFFFFxx, which does not fit
    // in pair.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        hex += pair;
    }
    return hex;
}

std::optional<std::string> PublisherCipher::FromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned int value = 0;
        if (std::sscanf(hex.substr(i, 2).c_str(), "%2x", &value) != 1)
            return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string PublisherCipher::EncipherHex(const std::string& plain, const std::string& keyHex, const std::string& ivHex)
{
    // Padding makes even an empty text encipher to 32 digits, so "" can only mean failure.
    return ToHex(Run(true, plain, keyHex, ivHex).value_or(""));
}

std::optional<std::string> PublisherCipher::DecipherHex(const std::string& hex, const std::string& keyHex,
                                                        const std::string& ivHex)
{
    std::optional<std::string> bytes = FromHex(hex);
    if (!bytes)
        return std::nullopt;
    return Run(false, *bytes, keyHex, ivHex);
}

std::string PublisherCipher::Checksum(const std::string& text)
{
    const std::string salted = text + "VerifyTagSuffixX";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest);
    std::string hex;
    char pair[3];
    for (unsigned char c : digest) {
        // Lowercase digits, unlike ToHex, so a case-sensitive comparison with this checksum needs
        // lowercase as well.
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

} // namespace testsupport
