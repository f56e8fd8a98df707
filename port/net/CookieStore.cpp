/*
 * Keeps the process's cookies in one vector behind one mutex and works out which of them belong to
 * a URL. Responses come in through StoreFromResponse, which parses each Set-Cookie value and then
 * sets or deletes by identity; requests are served by CookiesFor, which filters a copy of the
 * vector. Schemes, hosts, domains and attribute names are compared in lower case, paths and cookie
 * names exactly. The mutex covers one operation at a time, so another thread may change the store
 * between two calls.
 */
#include "port/net/CookieStore.h"

#include "port/core/Clock.h"

#include <algorithm>
#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace port {
namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string path;
};

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A part the URL lacks gives an empty string. curl allocates the text, so it is copied and then
// freed; curl_free accepts null.
std::string UrlPart(CURLU* parsed, CURLUPart part)
{
    char* text = nullptr;
    std::string value;
    if (curl_url_get(parsed, part, &text, 0) == CURLUE_OK && text)
        value = text;
    curl_free(text);
    return value;
}

// With no flags curl does not guess a scheme, so "example.com/a" is refused and gives
// std::nullopt.
std::optional<UrlParts> Split(const std::string& url)
{
    CURLU* parsed = curl_url();
    std::optional<UrlParts> parts;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        parts = UrlParts{Lower(UrlPart(parsed, CURLUPART_SCHEME)), Lower(UrlPart(parsed, CURLUPART_HOST)),
                         UrlPart(parsed, CURLUPART_PATH)};
        if (parts->path.empty())
            parts->path = "/";
    }
    curl_url_cleanup(parsed);
    return parts;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Expects `host` in lower case, as Split gives it. ".example.com" matches "example.com" and
// "a.example.com" but not "badexample.com", because the dot is part of the compared tail. Without
// a leading dot only the same host matches.
bool DomainMatches(const std::string& domain, const std::string& host)
{
    const std::string lower = Lower(domain);
    if (lower.empty() || lower[0] != '.')
        return host == lower;
    return host == lower.substr(1) || EndsWith(host, lower);
}

bool PathMatches(const std::string& cookiePath, const std::string& path)
{
    if (path.compare(0, cookiePath.size(), cookiePath) != 0)
        return false;
    // A bare prefix is not enough: "/docs" covers "/docs" and "/docs/a" but not "/docsearch".
    // Equal sizes are tested first, so the index that follows is inside `path`.
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

// A cookie without an expiry never expires here. The bound is inclusive, so Max-Age=0 counts as
// expired at once.
bool Expired(const Cookie& cookie)
{
    return cookie.expires && *cookie.expires <= Clock::RealTime();
}

// The leading dot counts: "example.com" and ".example.com" are two different cookies.
bool SameIdentity(const Cookie& a, const Cookie& b)
{
    return a.name == b.name && Lower(a.domain) == Lower(b.domain) && a.path == b.path;
}

// The folder of the request path: up to, not including, its last "/" ("/" at least).
std::string DefaultPath(const std::string& path)
{
    // "/a/b" gives "/a", "/a/" gives "/a", and "/a" gives "/", since its only slash is the first
    // character.
    size_t last = path.rfind('/');
    if (path.empty() || path[0] != '/' || last == 0 || last == std::string::npos)
        return "/";
    return path.substr(0, last);
}

// What one Set-Cookie value asked for; an empty optional means the attribute was absent or
// unusable, and Parse then applies its default.
struct Attributes {
    std::optional<std::string> domain;
    std::optional<std::string> path;
    std::optional<double> maxAge;
    std::optional<double> expires;
    bool secure = false;
    int version = 0;
};

// Unknown names are ignored. When an attribute is repeated the last usable one wins, as an
// unusable value leaves the earlier one in place.
void ReadAttribute(const std::string& name, const std::string& value, Attributes* attributes)
{
    const std::string key = Lower(name);
    if (key == "domain" && !value.empty()) {
        attributes->domain = value[0] == '.' ? value : "." + value;
    } else if (key == "path" && !value.empty() && value[0] == '/') {
        attributes->path = value;
    } else if (key == "max-age" && !value.empty()) {
        char* end = nullptr;
        long long seconds = std::strtoll(value.c_str(), &end, 10);
        // The whole value must be a number: "60" is taken, "60x" is ignored. A negative number is
        // kept and gives an expiry in the past.
        if (end && *end == '\0')
            attributes->maxAge = static_cast<double>(seconds);
    } else if (key == "expires") {
        time_t when = curl_getdate(value.c_str(), nullptr);
        // curl_getdate returns -1 for a date it cannot read; the attribute then counts as absent.
        if (when != -1)
            attributes->expires = static_cast<double>(when);
    } else if (key == "secure") {
        attributes->secure = true;
    } else if (key == "version") {
        attributes->version = std::atoi(value.c_str());
    }
}

struct State {
    std::mutex mutex;
    std::vector<Cookie> cookies;
};

State& TheState()
{
    static State state;
    return state;
}

} // namespace

void CookieStore::Set(const Cookie& cookie)
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = std::find_if(state.cookies.begin(), state.cookies.end(),
                              [&](const Cookie& stored) { return SameIdentity(stored, cookie); });
    if (found != state.cookies.end())
        *found = cookie;
    else
        state.cookies.push_back(cookie);
}

void CookieStore::Delete(const Cookie& cookie)
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.cookies.erase(std::remove_if(state.cookies.begin(), state.cookies.end(),
                                       [&](const Cookie& stored) { return SameIdentity(stored, cookie); }),
                        state.cookies.end());
}

void CookieStore::DeleteAll()
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.cookies.clear();
}

std::vector<Cookie> CookieStore::All()
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.cookies;
}

std::vector<Cookie> CookieStore::CookiesFor(const std::string& url)
{
    std::optional<UrlParts> parts = Split(url);
    std::vector<Cookie> matching;
    if (!parts)
        return matching;
    // All() returns a copy, so the matching runs without the lock. Expired cookies are passed
    // over, not removed.
    for (const Cookie& cookie : All()) {
        if (DomainMatches(cookie.domain, parts->host) && PathMatches(cookie.path, parts->path) && !Expired(cookie) &&
            (!cookie.secure || parts->scheme == "https"))
            matching.push_back(cookie);
    }
    return matching;
}

std::string CookieStore::HeaderFor(const std::string& url)
{
    std::string header;
    for (const Cookie& cookie : CookiesFor(url)) {
        if (!header.empty())
            header += "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

std::optional<Cookie> CookieStore::Parse(const std::string& setCookie, const std::string& url)
{
    std::optional<UrlParts> parts = Split(url);
    if (!parts || parts->host.empty())
        return std::nullopt;
    size_t end = setCookie.find(';');
    // Without a ";" `end` is npos and the pair is the whole value.
    const std::string pair = setCookie.substr(0, end);
    // Splits at the first "=" only: "a=b=c" has the name "a" and the value "b=c". An empty value
    // is accepted, an empty name is not.
    size_t equals = pair.find('=');
    if (equals == std::string::npos || Trim(pair.substr(0, equals)).empty())
        return std::nullopt;
    Cookie cookie;
    cookie.name = Trim(pair.substr(0, equals));
    cookie.value = Trim(pair.substr(equals + 1));
    cookie.originUrl = url;

    Attributes attributes;
    while (end != std::string::npos) {
        size_t next = setCookie.find(';', end + 1);
        // For "a=1; Path=/x; Secure" the first round has end 3 and next 12 and takes 12 - 3 - 1 =
        // 8 characters, " Path=/x". In the last round next is npos and the rest is taken.
        const std::string item = setCookie.substr(end + 1, next == std::string::npos ? next : next - end - 1);
        size_t mark = item.find('=');
        // An item without "=", such as "Secure", is all name and gets an empty value.
        ReadAttribute(Trim(item.substr(0, mark)), mark == std::string::npos ? "" : Trim(item.substr(mark + 1)),
                      &attributes);
        end = next;
    }
    // A response from "a.example.com" may set ".example.com" but not ".example.org".
    if (attributes.domain && !DomainMatches(*attributes.domain, parts->host))
        return std::nullopt;
    cookie.domain = attributes.domain ? Lower(*attributes.domain) : parts->host;
    cookie.path = attributes.path ? *attributes.path : DefaultPath(parts->path);
    // Max-Age counts from now, so it is turned into the absolute time that Expired compares with.
    if (attributes.maxAge)
        cookie.expires = Clock::RealTime() + *attributes.maxAge;
    else
        cookie.expires = attributes.expires;
    cookie.secure = attributes.secure;
    cookie.version = attributes.version;
    return cookie;
}

void CookieStore::StoreFromResponse(const std::string& url, const std::vector<std::string>& setCookies)
{
    // Handled in order, so of two values with the same identity the later one decides. A server
    // removes a cookie by sending it again with an expiry in the past.
    for (const std::string& value : setCookies) {
        std::optional<Cookie> cookie = Parse(value, url);
        if (!cookie)
            continue;
        if (Expired(*cookie))
            Delete(*cookie);
        else
            Set(*cookie);
    }
}

} // namespace port
