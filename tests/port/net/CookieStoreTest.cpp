/*
 * Checks the cookie jar: which cookies a URL is sent, how a cookie replaces or deletes another,
 * when it expires and what is read from a Set-Cookie line. Cookies go in through Set or
 * StoreFromResponse and come out through HeaderFor, joined in the order they were stored. The jar
 * is shared by the whole process, so the fixture empties it after each test, and it puts its own
 * clock under the expiry rules.
 */
#include "port/net/CookieStore.h"

#include "port/core/Clock.h"

#include <gtest/gtest.h>

namespace {

using port::Cookie;

class CookieStore : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The source reads m_now at each call, so a test moves time by changing that member.
        port::Clock::SetRealTimeSource([this] { return m_now; });
    }
    void TearDown() override
    {
        // The source holds a pointer to this fixture and has to be removed before the fixture is
        // destroyed.
        port::Clock::SetRealTimeSource({});
        port::CookieStore::DeleteAll();
    }

    // The expiry stays unset, which makes a cookie that time does not remove.
    static Cookie Make(const std::string& name, const std::string& domain, const std::string& path = "/")
    {
        Cookie cookie;
        cookie.name = name;
        cookie.value = name + "v";
        cookie.domain = domain;
        cookie.path = path;
        return cookie;
    }

    double m_now = 1700000000;
};

TEST_F(CookieStore, DomainAndPathMatching)
{
    // Without a leading dot a cookie goes to that host alone; with one it goes to the domain and
    // the hosts below it.
    port::CookieStore::Set(Make("exact", "sdk.publisher.test"));
    port::CookieStore::Set(Make("dotted", ".publisher.test"));
    port::CookieStore::Set(Make("deep", ".publisher.test", "/account"));
    port::CookieStore::Set(Make("other", "other.test"));
    // Matches end at whole labels and path segments: ".publisher.test" does not cover
    // evilpublisher.test, and "/account" covers "/account/login" but not "/accounts". Host names
    // compare without regard to case.
    struct Case {
        const char* url;
        const char* header;
    } cases[] = {
        {"http://sdk.publisher.test/", "exact=exactv; dotted=dottedv"},
        {"http://publisher.test/x", "dotted=dottedv"},
        {"http://www.publisher.test/account/login", "dotted=dottedv; deep=deepv"},
        {"http://www.publisher.test/account", "dotted=dottedv; deep=deepv"},
        {"http://www.publisher.test/accounts", "dotted=dottedv"},
        {"http://SDK.Publisher.Test/", "exact=exactv; dotted=dottedv"},
        {"http://evilpublisher.test/", ""},
        {"http://sub.sdk.publisher.test/", "dotted=dottedv"},
        {"not a url", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.header, port::CookieStore::HeaderFor(c.url)) << c.url;
}

TEST_F(CookieStore, SetReplacesTheSameNameDomainAndPathInPlace)
{
    port::CookieStore::Set(Make("a", ".publisher.test"));
    port::CookieStore::Set(Make("b", ".publisher.test"));
    Cookie replaced = Make("a", ".publisher.test");
    replaced.value = "new";
    port::CookieStore::Set(replaced);
    // Another path makes another cookie, so there are three, and the replaced one keeps its first
    // place. Delete then removes the one with path "/" and leaves this one.
    port::CookieStore::Set(Make("a", ".publisher.test", "/other"));
    std::vector<Cookie> all = port::CookieStore::All();
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ("new", all[0].value);
    EXPECT_EQ("b", all[1].name);
    port::CookieStore::Delete(Make("a", ".publisher.test"));
    EXPECT_EQ(2u, port::CookieStore::All().size());
    port::CookieStore::DeleteAll();
    EXPECT_TRUE(port::CookieStore::All().empty());
}

TEST_F(CookieStore, ExpiredAndSecureCookies)
{
    Cookie old = Make("old", "a.test");
    old.expires = m_now - 1;
    Cookie fresh = Make("fresh", "a.test");
    fresh.expires = m_now + 60;
    Cookie secure = Make("secure", "a.test");
    secure.secure = true;
    for (const Cookie& cookie : {old, fresh, secure})
        port::CookieStore::Set(cookie);
    EXPECT_EQ("fresh=freshv", port::CookieStore::HeaderFor("http://a.test/"));
    EXPECT_EQ("fresh=freshv; secure=securev", port::CookieStore::HeaderFor("https://a.test/"));
    // Now 120 seconds on, past the 60 given to "fresh"; "secure" has no expiry and stays.
    m_now += 120;
    EXPECT_EQ("secure=securev", port::CookieStore::HeaderFor("https://a.test/"));
}

TEST_F(CookieStore, SetCookieOfAResponse)
{
    const std::string url = "http://sdk.publisher.test/account/login";
    // The domain is given without a dot and is stored with one, so that it covers subdomains.
    std::optional<Cookie> domain = port::CookieStore::Parse("sid=abc; Domain=publisher.test; Path=/; HttpOnly", url);
    ASSERT_TRUE(domain);
    EXPECT_EQ(".publisher.test", domain->domain);
    EXPECT_EQ("/", domain->path);
    EXPECT_EQ(url, domain->originUrl);
    EXPECT_FALSE(domain->expires);

    // Spaces around name and value are dropped, and Max-Age wins over an Expires that is already
    // past. Without Domain the cookie is bound to the exact host, and without Path it gets the
    // directory of the URL: "/account/login" gives "/account".
    std::optional<Cookie> host =
        port::CookieStore::Parse("t = 1 ; Max-Age=60; Expires=Wed, 01 Jan 2020 00:00:00 GMT; Secure", url);
    ASSERT_TRUE(host);
    EXPECT_EQ("t", host->name);
    EXPECT_EQ("1", host->value);
    EXPECT_EQ("sdk.publisher.test", host->domain);
    EXPECT_EQ("/account", host->path);
    EXPECT_TRUE(host->secure);
    EXPECT_DOUBLE_EQ(m_now + 60, host->expires.value_or(0));

    // Parse still returns a cookie that has expired; 1577836800 is the first second of 2020 in
    // UTC.
    std::optional<Cookie> dated = port::CookieStore::Parse("d=1; Expires=Wed, 01 Jan 2020 00:00:00 GMT", url);
    ASSERT_TRUE(dated);
    EXPECT_DOUBLE_EQ(1577836800, dated->expires.value_or(0));

    // An unrelated domain, a sibling of the requesting host, an empty name and a missing equals
    // sign.
    for (const char* refused : {"a=1; Domain=other.test", "a=1; Domain=www.publisher.test", "=1", "novalue"})
        EXPECT_FALSE(port::CookieStore::Parse(refused, url)) << refused;
}

TEST_F(CookieStore, AnExpiredSetCookieDeletesTheStoredOne)
{
    const std::string url = "http://sdk.publisher.test/";
    port::CookieStore::StoreFromResponse(url, {"sid=abc", "keep=1"});
    EXPECT_EQ("sid=abc; keep=1", port::CookieStore::HeaderFor(url));
    // Max-Age=0 expires at once and takes the stored "sid" with it, while the cookie for a foreign
    // domain is dropped without disturbing the rest.
    port::CookieStore::StoreFromResponse(url, {"sid=; Max-Age=0", "bad=1; Domain=other.test"});
    EXPECT_EQ("keep=1", port::CookieStore::HeaderFor(url));
}

} // namespace
