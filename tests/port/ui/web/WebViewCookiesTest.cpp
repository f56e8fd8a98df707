/*
 * Loads pages from a fake publisher through a WebView and checks cookies at both ends: the Cookie
 * header each request carried and what CookieStore holds afterwards. The store is shared state, so
 * cookies set in it before a load go out with the page, and those a reply sets can be read from it
 * after the load has settled.
 */
#include "port/net/Cookie.h"
#include "port/net/CookieStore.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/net/WebPages.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

class WebViewCookies : public testsupport::WebViewFixture {
  protected:
    // The Cookie header of the request that reached the path, "" when it had none.
    std::string CookiesSentTo(const std::string& path) const
    {
        // The last request to the path counts. A path that was never requested gives "<no
        // request>", so a load that never arrived cannot pass for one sent without cookies.
        const std::vector<testsupport::FakeRequestRecord> requests = m_publisher.RequestsTo(path);
        return requests.empty() ? "<no request>" : requests.back().Header("Cookie");
    }
};

TEST_F(WebViewCookies, EachHopSendsAndStoresCookiesByTheirDomains)
{
    // The chain goes from the sdk host to the m host and back, so a cookie bound to one host has a
    // hop where it must stay behind.
    WebPages::ServeRedirectChain(
        m_publisher,
        {{"/hop1", "http://m.publisher.test/hop2", {"wide=1; Domain=publisher.test; Path=/", "narrow=2; Path=/"}},
         {"/hop2", "http://sdk.publisher.test/page", {"mobile=3; Path=/"}}},
        "/page", "<body>signed in</body>");
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    ASSERT_TRUE(LoadAndSettle(*view, "http://sdk.publisher.test/hop1"));
    ASSERT_EQ("finish http://sdk.publisher.test/page", delegate.calls.back());

    EXPECT_EQ("", CookiesSentTo("/hop1"));
    EXPECT_EQ("wide=1", CookiesSentTo("/hop2")); // the host-only cookie stays on sdk.publisher.test
    // Back on the first host, narrow is sent again, while mobile, set by the m host without a
    // Domain, is left out.
    EXPECT_EQ("wide=1; narrow=2", CookiesSentTo("/page"));
    EXPECT_EQ("m.publisher.test", m_publisher.RequestsTo("/hop2").back().Header("Host"));

    std::vector<std::string> stored;
    // A leading dot marks a cookie set with a Domain attribute; the host-only ones carry the bare
    // host that set them.
    for (const port::Cookie& cookie : port::CookieStore::All())
        stored.push_back(cookie.name + "@" + cookie.domain);
    EXPECT_EQ(
        (std::vector<std::string>{"wide@.publisher.test", "narrow@sdk.publisher.test", "mobile@m.publisher.test"}),
        stored);
}

TEST_F(WebViewCookies, StoredCookiesGoWithPagesOfTheirDomainAndPagesAddTheirOwn)
{
    port::Cookie session;
    session.name = "PublicToken";
    session.value = "T0K3N";
    session.domain = ".publisher.test";
    port::CookieStore::Set(session);
    // The copy differs in name and domain alone, so if it were sent, it would show as a second
    // pair in the header checked below.
    port::Cookie other = session;
    other.name = "elsewhere";
    other.domain = ".other.test";
    port::CookieStore::Set(other);

    testsupport::FakeReplyOptions page;
    page.setCookies = {"seen=yes; Path=/"};
    WebPages::Serve(m_publisher, "/notice", "<body>notice</body>", page);
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    ASSERT_TRUE(LoadAndSettle(*view, testsupport::FakePublisher::HttpsUrl("/notice")));
    ASSERT_EQ("finish " + testsupport::FakePublisher::HttpsUrl("/notice"), delegate.calls.back());

    EXPECT_TRUE(m_publisher.RequestsTo("/notice").back().tls);
    EXPECT_EQ("PublicToken=T0K3N", CookiesSentTo("/notice"));
    // The page was /notice, but its cookie has Path=/, so asking for the root of the host finds it
    // too.
    const std::vector<port::Cookie> seen = port::CookieStore::CookiesFor("https://sdk.publisher.test/");
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const port::Cookie& cookie) {
        return cookie.name == "seen" && cookie.value == "yes" && cookie.domain == "sdk.publisher.test";
    }));
}

} // namespace
