/*
 * Wraps the request cipher's Base64 routines in strings: encoding copies the C buffer and frees
 * it, decoding strips the text to bare alphabet symbols before handing it over.
 */
#include "game/store/AESExtention.h"

#include "game/foundation/requests/RequestCipher.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

bool IsAlphabet(unsigned char c)
{
    return std::isalnum(c) || c == '+' || c == '/';
}

} // namespace

std::string AESExtention::base64Encode(const std::string& bytes)
{
    if (bytes.empty())
        return std::string();
    char* encoded = nullptr;
    RequestCipher::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                &encoded);
    std::string text = encoded ? encoded : "";
    std::free(encoded);
    return text;
}

std::optional<std::string> AESExtention::decodeBase64String(const std::string& text)
{
    std::string symbols;
    symbols.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isspace(c) || c == '=')
            continue;
        if (!IsAlphabet(c))
            return std::nullopt;
        symbols.push_back(static_cast<char>(c));
    }
    // Four symbols carry three bytes, and a lone last symbol holds six bits, less than one byte: 5
    // symbols are refused, 6 give 4 bytes.
    if (symbols.size() % 4 == 1)
        return std::nullopt;
    // Six symbols get 6 * 3 / 4 + 3 = 7 bytes, three more than needed.
    std::vector<unsigned char> decoded(symbols.size() * 3 / 4 + 3);
    const int count = RequestCipher::Base64Decode(symbols.data(), static_cast<int>(symbols.size()), decoded.data(),
                                                  static_cast<int>(decoded.size()));
    return std::string(reinterpret_cast<const char*>(decoded.data()), static_cast<size_t>(count));
}
