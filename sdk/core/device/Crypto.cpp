/*
 * Converts between bytes and hexadecimal text and runs AES-128-CBC on byte buffers. Both cipher
 * entry points hand their port function to one shared runner. The runner turns the key and vector
 * text into 16-byte blocks and calls the cipher only when both blocks exist.
 */
#include "sdk/core/device/Crypto.h"

#include "port/crypto/Aes128Cbc.h"
#include "sdk/core/log/CVDebugLog.h"

#include <algorithm>

#include <cstdlib>

namespace Crypto {
namespace {

// The first 16 bytes of the hexadecimal text's bytes; absent when there are fewer.
std::optional<port::Aes128Cbc::Block> BlockOf(const std::string& hex, const char* what)
{
    std::vector<uint8_t> bytes = dataFromHexString(hex);
    port::Aes128Cbc::Block block{};
    // The copy below reads 16 bytes whatever the vector's size, so shorter input has to leave
    // here.
    if (bytes.size() < block.size()) {
        CVDebugLog("Crypto", __LINE__, std::string("The ") + what + " holds fewer than 16 bytes");
        return std::nullopt;
    }
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return block;
}

using Cipher = std::optional<std::vector<uint8_t>> (*)(const port::Aes128Cbc::Block&, const port::Aes128Cbc::Block&,
                                                       const std::vector<uint8_t>&);

std::optional<std::vector<uint8_t>> Run(Cipher cipher, const std::vector<uint8_t>& bytes, const std::string& keyHex,
                                        const std::string& ivHex)
{
    // Both texts are parsed before either is checked, so two short ones give two debug lines.
    std::optional<port::Aes128Cbc::Block> key = BlockOf(keyHex, "key");
    std::optional<port::Aes128Cbc::Block> iv = BlockOf(ivHex, "initialisation vector");
    if (!key || !iv)
        return std::nullopt;
    return cipher(*key, *iv, bytes);
}

} // namespace

std::string toHexString(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // High half first: 0x3A gives '3', then 'A'.
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

std::vector<uint8_t> dataFromHexString(const std::string& hex)
{
    std::string digits;
    digits.reserve(hex.size());
    for (char c : hex)
        if (c != ' ')
            digits.push_back(c);
    std::vector<uint8_t> bytes;
    // Adding to i, rather than subtracting from the unsigned size, keeps empty text from wrapping
    // round; "ABC" gives the one byte 0xAB.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char pair[3] = {digits[i], digits[i + 1], '\0'};
        // strtol stops at the first character it cannot use, so "1G" gives 1; the mask turns the
        // -1 read from "-1" into 255.
        bytes.push_back(static_cast<uint8_t>(std::strtol(pair, nullptr, 16) & 0xFF));
    }
    return bytes;
}

// The cipher behind this name is AES-128, so a 64-digit key counts only by its first 32 digits.
std::optional<std::vector<uint8_t>> AES256EncryptWithKey_initializationVector(const std::vector<uint8_t>& bytes,
                                                                              const std::string& keyHex,
                                                                              const std::string& ivHex)
{
    return Run(port::Aes128Cbc::Encrypt, bytes, keyHex, ivHex);
}

std::optional<std::vector<uint8_t>> AES256DecryptWithKey_initializationVector(const std::vector<uint8_t>& bytes,
                                                                              const std::string& keyHex,
                                                                              const std::string& ivHex)
{
    return Run(port::Aes128Cbc::Decrypt, bytes, keyHex, ivHex);
}

} // namespace Crypto
