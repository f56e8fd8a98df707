#pragma once
// The remote configuration: the publisher's configuration service answers, for the SDK's
// service code, the list of key/value pairs that holds the addresses of its services. The
// list is kept in memory for the run and saved in "<game code>.save", whose checksum lets
// the service answer "unchanged" on the next run. Also fetches, once per run, the AES key
// and initialisation vector of the SDK's enciphered bodies, and keeps the country code the
// service reports. Class operations only; main thread. A completion runs before the call
// returns when the answer is in memory, else on a later main-loop turn.

#include <json/value.h>

#include <functional>
#include <optional>
#include <string>

class DIV2Controller {
  public:
    using Text = std::optional<std::string>;
    using CommonCsCompletion = std::function<void(bool success, const Json::Value& commonCs)>;
    using SecurityCompletion = std::function<void(bool success, const Text& key, const Text& iv)>;
    using ClearCompletion = std::function<void(bool)>;

    // getCommonCs_isSave_completion with saving on.
    static void getCommonCs_completion(const std::string& configurationName, CommonCsCompletion completion);
    // Loads the named configuration list, then answers the remote configuration of its
    // channel from memory, from the service or, when the service has no list for us, from
    // the saved copy. Without a service address or channel it fails and sends nothing.
    static void getCommonCs_isSave_completion(const std::string& configurationName, bool isSave,
                                              CommonCsCompletion completion);
    // The AES key and vector (hexadecimal texts), over https whatever the configured scheme.
    static void getSecurity_completion(const std::string& configurationName, SecurityCompletion completion);

    // The in-memory store: service code -> remote configuration, and "security".
    static Json::Value& commonCS();
    static Text getCountryCode();
    static void setCountryCode(const Text& countryCode);
    // SHA-256 of the text followed by the setting "sdk_checksum_suffix" (default
    // "VerifyTagSuffixX"), as 64 lower-case hexadecimal digits.
    static std::string makeChecksum(const std::string& text);
    static void clearCommonCs(ClearCompletion completion);
};
