/*
 * Loads pages that fail or end in an unusual way and checks what the delegate is told, what
 * reached the publisher and which page is left. A load reports should and start, then ends with
 * either finish and the address or fail and a code. The time-out and the reachability override are
 * process-wide settings, so the fixture sets the first before each test and clears the second
 * after it.
 */
#include "port/core/Settings.h"
#include "port/net/Reachability.h"
#include "port/ui/web/WebHistory.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/WebPages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::FakePublisher;
using testsupport::FakeReplyOptions;
using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

class WebViewErrors : public testsupport::WebViewFixture {
  protected:
    // One second keeps the time-out case short; its page is served with a delay of 3,000 ms, well
    // past it.
    void SetUp() override { port::Settings::Set("web_view_timeout_seconds", "1"); }
    void TearDown() override { port::Reachability::SetOverride(std::nullopt); }
};

// One load, how to prepare for it, and what it must leave behind.
struct Failure {
    const char* name;
    // Runs before the view is made, to serve a page or change the network state.
    std::function<void(FakePublisher&)> serve;
    std::string url;
    std::vector<std::string> calls;
    // A count of 0 shows that the load ended without reaching the publisher.
    size_t requestsSent;
    // The page's body element once the load ended.
    std::string outerHtml;
};

TEST_F(WebViewErrors, EachLoadEndsWithItsPlatformCode)
{
    // A lambda below captures this by reference, so it has to outlive the list of cases.
    const std::string missing = "<html><body>no such page</body></html>";
    const std::vector<Failure> failures = {
        {"without a network nothing connects",
         [](FakePublisher&) {
             port::Reachability::SetOverride(port::ReachabilityFlags{true, false});
         },
         FakePublisher::HttpUrl("/offline"),
         {"should 5 " + FakePublisher::HttpUrl("/offline"), "start", "fail -1009"},
         0,
         ""},
        {"a page slower than the time-out",
         [](FakePublisher& publisher) { WebPages::ServeSlow(publisher, "/slow", "<body>late</body>", 3000); },
         FakePublisher::HttpUrl("/slow"),
         {"should 5 " + FakePublisher::HttpUrl("/slow"), "start", "fail -1001"},
         1,
         ""},
        {"a 404 page is a page",
         [&missing](FakePublisher& publisher) {
             FakeReplyOptions notFound;
             // An HTTP error status is still a complete reply: the load finishes and its body is
             // shown, unlike a failed connection.
             notFound.status = 404;
             WebPages::Serve(publisher, "/gone", missing, notFound);
         },
         FakePublisher::HttpUrl("/gone"),
         {"should 5 " + FakePublisher::HttpUrl("/gone"), "start", "finish " + FakePublisher::HttpUrl("/gone")},
         1,
         "<body>no such page</body>"},
        {"about:blank is an empty page",
         [](FakePublisher&) {},
         "about:blank",
         {"should 5 about:blank", "start", "finish about:blank"},
         0,
         ""},
        {"another scheme fails after did-start",
         [](FakePublisher&) {},
         "ftp://x",
         {"should 5 ftp://x", "start", "fail -1002"},
         0,
         ""},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // A new publisher and delegate for each case, so that the requests and calls compared
        // below are those of this load.
        FakePublisher publisher;
        failure.serve(publisher);
        RecordingWebDelegate delegate;
        std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
        ASSERT_TRUE(LoadAndSettle(*view, failure.url));
        EXPECT_EQ(failure.calls, delegate.calls);
        EXPECT_EQ(failure.requestsSent, publisher.Requests().size());
        EXPECT_EQ(failure.outerHtml, view->EvaluateScript("document.body.outerHTML"));
        // Cleared here as well as in TearDown, since the first case would otherwise leave the
        // later ones without a network.
        port::Reachability::SetOverride(std::nullopt);
        view->RemoveFromSuperview();
    }
}

TEST_F(WebViewErrors, ReplyCutOffMidBodyKeepsThePageAndHistoryWithOneLogLine)
{
    WebPages::Serve(m_publisher, "/first", "<body>first</body>");
    FakeReplyOptions cut;
    // The connection breaks after 10 bytes, far short of the 4,013 of the body.
    cut.resetAfterBytes = 10;
    WebPages::Serve(m_publisher, "/cut", "<body>" + std::string(4000, 'x') + "</body>", cut);
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    ASSERT_TRUE(LoadAndSettle(*view, Url("/first")));

    // Started after the first load, so the single line counted below belongs to the load that
    // failed.
    testsupport::LogCapture log;
    ASSERT_TRUE(LoadAndSettle(*view, Url("/cut?token=S3CR3T")));
    EXPECT_EQ("fail -1005", delegate.calls.back());
    EXPECT_EQ("<body>first</body>", view->EvaluateScript("document.body.outerHTML"));
    // A failed load adds no entry, and the view's address goes back to the page it still shows.
    EXPECT_EQ(std::vector<std::string>{Url("/first")}, view->Navigation().History().Entries());
    EXPECT_EQ(Url("/first"), view->RequestUrl());
    ASSERT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("-1005"));
    EXPECT_FALSE(log.Contains("S3CR3T")); // the query may carry keys and tokens
}

} // namespace
