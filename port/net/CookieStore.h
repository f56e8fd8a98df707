#pragma once
// The process-wide cookie store, in memory only, shared by every transfer that asks for
// cookies and by the SDK. A cookie is identified by its name, domain and path.
// Matching a URL: the host equals the domain, or the domain begins with a dot and the host
// is the rest or ends with the domain; the URL's path lies under the cookie's path; the
// cookie has not expired by Clock::RealTime; secure cookies go over https only.
// Contract: any thread (one lock).

#include "port/net/Cookie.h"

#include <optional>
#include <string>
#include <vector>

namespace port {

class CookieStore {
  public:
    // Replaces a cookie of the same name, domain and path; keeps its place in the order.
    static void Set(const Cookie& cookie);
    // Deletes the cookie of the same name, domain and path.
    static void Delete(const Cookie& cookie);
    static void DeleteAll();
    // Every cookie in the order it was first stored.
    static std::vector<Cookie> All();

    static std::vector<Cookie> CookiesFor(const std::string& url);
    // "name=value" of each cookie for the URL, joined by "; "; empty when there is none.
    static std::string HeaderFor(const std::string& url);

    // One Set-Cookie value of a response from `url`: a Domain attribute is stored with a
    // leading dot (refused when it does not cover the host), none gives the host; the
    // default path is the URL's folder; Max-Age wins over Expires. std::nullopt when the
    // value is refused.
    static std::optional<Cookie> Parse(const std::string& setCookie, const std::string& url);
    // Stores what Parse gives; an expired cookie deletes the stored one instead.
    static void StoreFromResponse(const std::string& url, const std::vector<std::string>& setCookies);
};

} // namespace port
