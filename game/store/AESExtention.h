#pragma once
// The billing flow's Base64 codec: the standard alphabet with "=" padding, no line breaks.
// Decoding skips white space and "=", and refuses any other character outside the
// alphabet and a final group of a single character.

#include <optional>
#include <string>

class AESExtention {
  public:
    // An empty text for empty data.
    static std::string base64Encode(const std::string& bytes);
    // None when the text is not Base64; empty data for an empty text.
    static std::optional<std::string> decodeBase64String(const std::string& text);
};
