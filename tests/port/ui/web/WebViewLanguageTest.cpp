/*
 * Loads a redirecting help page once in each of two languages and checks, from the requests the
 * loopback publisher recorded, that both the redirect and the page it leads to were asked for with
 * the language held in Settings.
 */
#include "port/core/Settings.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/net/WebPages.h"

#include <string>
#include <vector>

namespace {

using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

class WebViewLanguage : public testsupport::WebViewFixture {};

// As a phone's browser does, every hop of a page names the device's preferred language, so a
// site can answer in it.
TEST_F(WebViewLanguage, EveryHopNamesTheDevicesLanguage)
{
    for (const std::string language : {"fr", "it"}) {
        // The paths carry the language because m_publisher lives through both rounds: the second
        // round asks for /help-it and /faq-it, so the count of one request per path still holds.
        const std::string hop = "/help-" + language;
        const std::string page = "/faq-" + language;
        WebPages::ServeRedirectChain(m_publisher, {{hop, "http://sdk.publisher.test" + page, {}}}, page,
                                     "<body>FAQ</body>");
        port::Settings::Set("language", language);
        RecordingWebDelegate delegate;
        std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
        ASSERT_TRUE(LoadAndSettle(*view, "http://sdk.publisher.test" + hop));
        ASSERT_EQ("finish http://sdk.publisher.test" + page, delegate.calls.back());
        for (const std::string& path : {hop, page}) {
            const std::vector<testsupport::FakeRequestRecord> requests = m_publisher.RequestsTo(path);
            ASSERT_EQ(1u, requests.size()) << path;
            EXPECT_EQ(language, requests.back().Header("Accept-Language")) << path;
        }
    }
}

} // namespace
