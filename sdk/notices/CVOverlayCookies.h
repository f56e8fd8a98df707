#pragma once
// The cookies through which the SDK's web overlays tell the publisher's pages who plays:
// the two cookie sets the overlays build (by channel, or from the caller's extra data),
// the device's time-zone text, and their installation in the shared cookie store on the
// publisher's web domain (setting "sdk_web_domain") and all its hosts. Only the access
// token is enciphered; when it cannot be, it is left out rather than sent in clear. A name
// or value with a control character or ";" is left out too (with a debug line), so no
// outside text can add headers or cookies to a request.
// Main thread.

#include <json/value.h>

#include <optional>
#include <string>

class CVOverlayCookies {
  public:
    using Text = std::optional<std::string>;

    // The device's offset from GMT now: "GMT+09:00", "GMT-03:30", or "GMT" for none.
    static std::string getTimeZone();

    // Channel 0: "gameCode", "channelingCode" "001", "timeZone", "marketType" "AppStore";
    // any other channel only the last two.
    static Json::Value channelCookies(const Text& gameCode, int channel);
    // The extra data with "appId" moved to "clientId" and "sdkVersion" to "sdkVer" (an
    // entry the data lacks is not moved), plus "gameCode", "userId", "channelingCode"
    // "003", "marketType" "AppStore" and "timeZone".
    static Json::Value extraDataCookies(const Json::Value& extraData, const Text& gameCode, const Text& userKey);

    // Stores one session cookie per entry whose value reads as text (path "/", version 0,
    // the web domain with a leading dot), replacing one of the same name; "accessToken" is
    // stored as the upper-case hex of its AES-128-CBC cipher under the key and vector
    // (hex texts). `originUrl`, when given, is recorded with every cookie.
    static void setCookie_key_vector(const Json::Value& cookies, const Text& key, const Text& vector,
                                     const Text& originUrl = std::nullopt);
    // The page overlays' cookies: every text of the dictionary, and of the dictionaries in
    // it (walked where they stand), under its own name with its form-encoded value (a later
    // one of a name wins); other values are skipped. Installed as above, "accessToken"
    // enciphered after encoding.
    static void setCookieParams(const Json::Value& parameters, const Text& key, const Text& vector,
                                const Text& originUrl);
    // A blank becomes "+", ASCII letters, digits and "-", ".", "_", "~" stay, every other
    // byte becomes "%XX" in upper case.
    static std::string formEncoded(const std::string& text);

    // The same with every value stored as it is, "accessToken" too.
    static void storeCookies(const Json::Value& cookies, const Text& originUrl = std::nullopt);

    // "." and the publisher's web domain.
    static std::string cookieDomain();
};
