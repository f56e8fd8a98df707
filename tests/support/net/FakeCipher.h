#pragma once
// The game-server envelope as the fake server speaks it: each byte plus a repeating key
// byte (byte i uses key[(i - 1) mod L]), standard Base64 through OpenSSL. Independent of
// the game's own cipher on purpose; the known-answer vectors pin both.

#include <map>
#include <string>

namespace testsupport {

class FakeCipher {
  public:
    // The key the client starts with.
    static constexpr const char* kDefaultKey = "rx_tallowmere_7184qvd";

    static std::string Encipher(const std::string& plain, const std::string& key);
    // Skips characters outside the Base64 alphabet before decoding.
    static std::string Decipher(const std::string& base64, const std::string& key);

    static std::string Base64Encode(const std::string& bytes);
    // Returns false when what remains after dropping non-alphabet characters is not Base64.
    static bool Base64Decode(const std::string& text, std::string* bytes);
    // "%XX" escapes only; "+" stays a plus sign.
    static std::string PercentDecode(const std::string& text);

    // The deciphered text of a body "param1=<percent-encoded Base64 of the enciphered text>";
    // false, with `error` saying why, for a bad "%" escape or text that is not Base64.
    static bool DecodeText(const std::string& body, const std::string& key, std::string* text, std::string* error);
    // The parameters of a game-script body "param1=<percent-encoded Base64 of the enciphered
    // JSON object>". False, with `error` saying why, for a body that does not read so: a bad
    // "%" escape, text that is not Base64, or no JSON object once deciphered with `key`. A
    // member that is not a string is kept as its JSON text and also reported.
    static bool DecodeRequest(const std::string& body, const std::string& key,
                              std::map<std::string, std::string>* params, std::string* error);
};

} // namespace testsupport
