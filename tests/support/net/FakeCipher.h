#pragma once
// The game-server envelope as the fake server speaks it: each byte plus a repeating key
// byte (byte i uses key[(i - 1) mod L]), standard Base64 through OpenSSL. Independent of
// the game's own cipher on purpose; the known-answer vectors pin both.

#include <string>

namespace testsupport {

class FakeCipher {
  public:
    static std::string Encipher(const std::string& plain, const std::string& key);
    // Skips characters outside the Base64 alphabet before decoding.
    static std::string Decipher(const std::string& base64, const std::string& key);

    static std::string Base64Encode(const std::string& bytes);
    // Returns false when what remains after dropping non-alphabet characters is not Base64.
    static bool Base64Decode(const std::string& text, std::string* bytes);
    // "%XX" escapes only; "+" stays a plus sign.
    static std::string PercentDecode(const std::string& text);
};

} // namespace testsupport
