#pragma once
// The fake publisher's own cipher: AES-128-CBC with PKCS#7 under a key and vector given
// as hex text, bodies as upper-case hex, and the configuration service's checksum; written
// on OpenSSL directly, independently of the SDK's helpers.

#include <optional>
#include <string>

namespace testsupport {

class PublisherCipher {
  public:
    static std::string ToHex(const std::string& bytes);
    // std::nullopt for text that is not pairs of hex digits.
    static std::optional<std::string> FromHex(const std::string& hex);
    static std::string EncipherHex(const std::string& plain, const std::string& keyHex, const std::string& ivHex);
    static std::optional<std::string> DecipherHex(const std::string& hex, const std::string& keyHex,
                                                  const std::string& ivHex);
    // SHA-256 of the text followed by "VerifyTagSuffixX", lower-case hex.
    static std::string Checksum(const std::string& text);
};

} // namespace testsupport
