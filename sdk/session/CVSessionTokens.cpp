// The dispatcher's identity and token getters. Outside Kakao mode they read the session
// cookies the sign-in engine writes on the publisher's web domain; cookies of any other
// domain (a page shown in a web view may set its own) are never taken for the player's.
#include "sdk/session/CVSessionTokens.h"

#include "port/net/CookieStore.h"
#include "port/plist/UserDefaults.h"
#include "sdk/community/CVKakaoAdapter.h"
#include "sdk/core/log/CVDebugLog.h"
#include "sdk/core/net/CVWebDomain.h"
#include "sdk/session/CVManagerShared.h"
#include "sdk/session/CVSessionState.h"

#include <algorithm>

#include <cctype>
#include <strings.h>

namespace {

// The cookie's name lower-cased equals the wanted name (which itself is taken as given).
bool NameMatches(const std::string& cookieName, const std::string& lowerCaseName)
{
    const bool lower =
        std::none_of(lowerCaseName.begin(), lowerCaseName.end(), [](unsigned char c) { return std::isupper(c); });
    return lower && strcasecmp(cookieName.c_str(), lowerCaseName.c_str()) == 0;
}

// The web domain itself, with or without the leading dot.
bool OnWebDomain(const std::string& cookieDomain)
{
    const std::string domain = !cookieDomain.empty() && cookieDomain[0] == '.' ? cookieDomain.substr(1) : cookieDomain;
    return strcasecmp(domain.c_str(), CVWebDomain().c_str()) == 0;
}

} // namespace

CVSessionTokens::CVSessionTokens(CVManager& manager, CVSessionState& state) : m_manager(manager), m_state(state) {}

// The first cookie of that name decides, even when it is empty.
CVManager::Text CVSessionTokens::findCookieValue(const std::string& lowerCaseName) const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "findCookieValue");
    for (const port::Cookie& cookie : port::CookieStore::All()) {
        if (!OnWebDomain(cookie.domain) || !NameMatches(cookie.name, lowerCaseName))
            continue;
        return cookie.value.empty() ? std::nullopt : Text(cookie.value);
    }
    return std::nullopt;
}

CVManager::Text CVSessionTokens::getPersistentToken() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPersistentToken");
    return findCookieValue("persistenttoken");
}

CVManager::Text CVSessionTokens::getPublicToken() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPublicToken");
    return findCookieValue("publictoken");
}

CVManager::Text CVSessionTokens::getUserKey() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserKey");
    if (m_manager.isKakaoMode())
        return m_state.kakaoAdapter ? m_state.kakaoAdapter->userId() : std::nullopt;
    return m_state.loginDate ? findCookieValue("usernumber") : std::nullopt;
}

CVManager::Text CVSessionTokens::getPinId() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getPinId");
    if (m_manager.isKakaoMode())
        return m_state.kakaoAdapter ? m_state.kakaoAdapter->userId() : std::nullopt;
    return m_state.loginDate ? findCookieValue("displaycn") : std::nullopt;
}

CVManager::Text CVSessionTokens::getUserToken() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserToken");
    if (!getUserKey())
        return std::nullopt;
    return getUserTokenForCorvane();
}

CVManager::Text CVSessionTokens::getUserTokenForCorvane() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "getUserTokenForCorvane");
    if (m_manager.isKakaoMode())
        return port::UserDefaults::Text("accessToken");
    return findCookieValue("usertoken");
}

bool CVSessionTokens::isSigned() const
{
    CVDebugLog(kCVManagerClassName, __LINE__, "isSigned");
    return getUserKey().has_value();
}
