/*
 * Turns game and caller data into web cookies in stages: a set is built as a JSON object, its
 * access token is enciphered, and storeCookies filters the entries and puts them into the shared
 * store. channelCookies and extraDataCookies only build a set, which the caller passes on to
 * setCookie_key_vector. setCookieParams flattens and form-encodes a nested dictionary first and
 * then joins the same path.
 */
#include "sdk/notices/CVOverlayCookies.h"

#include "port/core/Clock.h"
#include "port/core/DeviceInfo.h"
#include "port/net/CookieStore.h"
#include "sdk/core/device/Crypto.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVWebDomain.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kMarketType = "AppStore";
constexpr const char* kAccessToken = "accessToken";

// A text, number or flag as text; absent for anything else.
CVOverlayCookies::Text TextOf(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    // A flag becomes "true" or "false". Null, arrays and objects fall through to absent, so
    // storeCookies skips them.
    if (value.isBool() || value.isNumeric())
        return value.asString();
    return std::nullopt;
}

void SetIfPresent(Json::Value& cookies, const char* name, const CVOverlayCookies::Text& value)
{
    if (value)
        cookies[name] = *value;
}

void Move(Json::Value& cookies, const char* from, const char* to)
{
    if (!cookies.isMember(from))
        return;
    // Copied before the removal, because the entry is gone afterwards. A value already standing
    // under the new name is overwritten.
    Json::Value value = cookies[from];
    cookies.removeMember(from);
    cookies[to] = value;
}

// The token's cipher as upper-case hex; absent when it cannot be enciphered.
CVOverlayCookies::Text EncipheredToken(const std::string& token, const CVOverlayCookies::Text& key,
                                       const CVOverlayCookies::Text& vector)
{
    // Without both key and vector there is no cipher, and the caller then drops the token.
    if (!key || !vector)
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> cipher = Crypto::AES256EncryptWithKey_initializationVector(
        std::vector<uint8_t>(token.begin(), token.end()), *key, *vector);
    if (!cipher)
        return std::nullopt;
    return Crypto::toHexString(*cipher);
}

// A name or value that cannot end the Cookie header, start another header or slip in
// another cookie.
bool FitsCookieHeader(const std::string& text)
{
    // The bytes are read as unsigned, so those of UTF-8 text from 0x80 up pass instead of counting
    // as negative and below 0x20. A tab or line break is refused, and an empty text fits.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F || c == ';')
            return false;
    return true;
}

// Every text of the dictionary and of the dictionaries in it, form-encoded, by name.
void CollectFormTexts(const Json::Value& dictionary, Json::Value& cookies)
{
    // A nested dictionary writes into the same flat set: {"a": "x y", "b": {"a": "z"}} first
    // stores "x+y" under "a", then replaces it with "z". Numbers, flags and arrays are passed
    // over.
    for (const std::string& name : dictionary.getMemberNames()) {
        const Json::Value& value = dictionary[name];
        if (value.isString())
            cookies[name] = CVOverlayCookies::formEncoded(value.asString());
        else if (value.isObject())
            CollectFormTexts(value, cookies);
    }
}

} // namespace

std::string CVOverlayCookies::getTimeZone()
{
    const long offset = port::DeviceInfo::TimeZoneOffset(port::Clock::RealTime());
    if (offset == 0)
        return "GMT";
    // The sign is taken from the offset itself and the digits from its absolute value, so negative
    // offsets divide cleanly: -12600 seconds are 210 minutes, which gives "GMT-03:30".
    const long minutes = std::labs(offset) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "GMT%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return text;
}

Json::Value CVOverlayCookies::channelCookies(const Text& gameCode, int channel)
{
    Json::Value cookies(Json::objectValue);
    if (channel == 0) {
        SetIfPresent(cookies, "gameCode", gameCode);
        cookies["channelingCode"] = "001";
    }
    cookies["timeZone"] = getTimeZone();
    cookies["marketType"] = kMarketType;
    return cookies;
}

Json::Value CVOverlayCookies::extraDataCookies(const Json::Value& extraData, const Text& gameCode, const Text& userKey)
{
    // Anything but an object is replaced by an empty one, since members cannot be set on a text or
    // number. The assignments after the moves overwrite entries of the same name in the caller's
    // data, but an absent gameCode or userKey leaves such an entry as it was.
    Json::Value cookies = extraData.isObject() ? extraData : Json::Value(Json::objectValue);
    Move(cookies, "appId", "clientId");
    Move(cookies, "sdkVersion", "sdkVer");
    SetIfPresent(cookies, "gameCode", gameCode);
    SetIfPresent(cookies, "userId", userKey);
    cookies["channelingCode"] = "003";
    cookies["marketType"] = kMarketType;
    cookies["timeZone"] = getTimeZone();
    return cookies;
}

void CVOverlayCookies::setCookie_key_vector(const Json::Value& cookies, const Text& key, const Text& vector,
                                            const Text& originUrl)
{
    if (!cookies.isObject())
        return;
    // The token is changed in a copy, so the caller's set keeps its plain value.
    Json::Value stored = cookies;
    // A token given as a number or flag is enciphered as its text. One that is no text at all
    // stays in the copy, and storeCookies skips it.
    if (const Text token = TextOf(cookies[kAccessToken])) {
        const Text cipher = EncipheredToken(*token, key, vector);
        if (cipher)
            stored[kAccessToken] = *cipher;
        else
            stored.removeMember(kAccessToken);
    }
    storeCookies(stored, originUrl);
}

void CVOverlayCookies::setCookieParams(const Json::Value& parameters, const Text& key, const Text& vector,
                                       const Text& originUrl)
{
    if (!parameters.isObject())
        return;
    Json::Value cookies(Json::objectValue);
    CollectFormTexts(parameters, cookies);
    setCookie_key_vector(cookies, key, vector, originUrl);
}

// Works byte by byte: "a&b c" becomes "a%26b+c", since "&" is 0x26 and its two halves pick "2" and
// "6". "%" is encoded as well, so encoding a text twice changes it again.
std::string CVOverlayCookies::formEncoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (c == ' ') {
            encoded += '+';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                   c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

void CVOverlayCookies::storeCookies(const Json::Value& cookies, const Text& originUrl)
{
    if (!cookies.isObject())
        return;
    for (const std::string& name : cookies.getMemberNames()) {
        const Text value = TextOf(cookies[name]);
        if (!value)
            continue;
        // A refused entry costs only itself, and the rest are still stored. The log line gives the
        // name but not the value.
        if (!FitsCookieHeader(name) || !FitsCookieHeader(*value)) {
            CVDebugLog("CVOverlayCookies", __LINE__, "cookie " + name + " refused : control character or ';'");
            continue;
        }
        port::Cookie cookie;
        cookie.name = name;
        cookie.value = *value;
        cookie.domain = cookieDomain();
        cookie.path = "/";
        cookie.version = 0;
        cookie.originUrl = originUrl.value_or("");
        port::CookieStore::Set(cookie);
    }
}

std::string CVOverlayCookies::cookieDomain()
{
    return "." + CVWebDomain();
}
