/*
 * Drives web views through loads, redirects, history steps, reloads and refusals, and compares the
 * delegate's recorded calls and the resulting history with what is expected. Most navigations are
 * rows of one table: a row's function serves pages and drives the view, then a single test lets
 * the view settle and checks the outcome. Separate tests cover going back with no history, two
 * views loading together, and a test driver that ends a pending load itself. Offers to the
 * delegate come during the call that asks for a load, while the load's end needs the main loop to
 * be pumped.
 */
#include "port/ui/web/WebView.h"

#include "port/ui/web/WebHistory.h"
#include "port/ui/web/WebNavigator.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/net/WebPages.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using port::ui::WebNavigationType;
namespace ui = port::ui;
using testsupport::FakePublisher;
using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

// The suite is named after the class it tests.
class WebView : public testsupport::WebViewFixture {};

// The recorded line for an offered load. In the table, type 0 goes with FollowLink, 2 with GoBack,
// 3 with Reload, and 5 with LoadRequest and the redirect hops that follow it.
std::string Should(int type, const std::string& path)
{
    return "should " + std::to_string(type) + " " + FakePublisher::HttpUrl(path);
}

std::string Finish(const std::string& path)
{
    return "finish " + FakePublisher::HttpUrl(path);
}

// Lets the tables name bare paths where the view's history holds full addresses.
std::vector<std::string> Urls(const std::vector<std::string>& paths)
{
    std::vector<std::string> urls;
    for (const std::string& path : paths)
        urls.push_back(FakePublisher::HttpUrl(path));
    return urls;
}

// One row of the table. The function may return with its load still under way, since the test
// settles the view before it compares anything.
struct Navigation {
    const char* name;
    // Serves the pages, then drives the view.
    std::function<void(FakePublisher&, ui::WebView&, RecordingWebDelegate&)> run;
    // What the delegate has recorded by the end, counted from the last time the row cleared its
    // calls.
    std::vector<std::string> calls;
    std::vector<std::string> history;
    // The current entry's place in the history, from 0, or -1 while the history is empty.
    int historyIndex;
};

void Page(FakePublisher& publisher, const std::string& path)
{
    WebPages::Serve(publisher, path, "<html><body>" + path + "</body></html>");
}

// Loads each page after the other, each to its end.
void Visit(FakePublisher& publisher, ui::WebView& view, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        Page(publisher, path);
        view.LoadRequest(FakePublisher::HttpUrl(path));
        // A failed assertion here returns from Visit alone; the row that called it goes on.
        ASSERT_TRUE(testsupport::WebViewFixture::Settle(view)) << path;
    }
}

const std::vector<Navigation>& Navigations()
{
    static const std::vector<Navigation> navigations = {
        {"the initial load is offered before anything is sent",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Page(publisher, "/a");
             // Any value but 0 would do: if the offer did not come during LoadRequest, the check
             // below would still see 99 and fail.
             size_t sentWhenOffered = 99;
             delegate.onShouldStart = [&](ui::WebView&, const std::string&, WebNavigationType) {
                 sentWhenOffered = publisher.Requests().size();
             };
             view.LoadRequest(FakePublisher::HttpUrl("/a"));
             EXPECT_EQ(0u, sentWhenOffered);
             // The load goes on after this function returns, so the hook must not keep references
             // to its locals.
             delegate.onShouldStart = nullptr;
         },
         {Should(5, "/a"), "start", Finish("/a")},
         {"/a"},
         0},
        {"a 302 -> 302 -> 200 chain offers both hops and finishes once",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate&) {
             WebPages::ServeRedirectChain(
                 publisher, {{"/r1", FakePublisher::HttpUrl("/r2"), {}}, {"/r2", FakePublisher::HttpUrl("/r3"), {}}},
                 "/r3", "<body>end</body>");
             view.LoadRequest(FakePublisher::HttpUrl("/r1"));
         },
         {Should(5, "/r1"), "start", Should(5, "/r2"), Should(5, "/r3"), Finish("/r3")},
         {"/r3"},
         0},
        {"refusing the second hop fails the load with -999",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             WebPages::ServeRedirectChain(
                 publisher, {{"/r1", FakePublisher::HttpUrl("/r2"), {}}, {"/r2", FakePublisher::HttpUrl("/r3"), {}}},
                 "/r3", "<body>end</body>");
             // The load has already started when /r3 is refused, so it owes the delegate an end,
             // the -999. No page was reached, which leaves the history empty at -1.
             delegate.refused = {FakePublisher::HttpUrl("/r3")};
             view.LoadRequest(FakePublisher::HttpUrl("/r1"));
         },
         {Should(5, "/r1"), "start", Should(5, "/r2"), Should(5, "/r3"), "fail -999"},
         {},
         -1},
        {"a back step is offered as back/forward and moves the history",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Visit(publisher, view, {"/a", "/b"});
             // Drops the calls of the two visits, so the row expects those of the back step alone.
             delegate.calls.clear();
             // Served again because the back step loads /a a second time.
             Page(publisher, "/a");
             EXPECT_TRUE(view.CanGoBack());
             view.GoBack();
         },
         {Should(2, "/a"), "start", Finish("/a")},
         {"/a", "/b"},
         0},
        {"a go-back asked inside should-start runs on a later turn",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Visit(publisher, view, {"/a", "/b"});
             delegate.calls.clear();
             Page(publisher, "/a");
             delegate.refused = {FakePublisher::HttpUrl("/c")};
             delegate.onShouldStart = [](ui::WebView& asked, const std::string&, WebNavigationType type) {
                 // Only the link's offer asks for the step back. The step is itself offered, as
                 // type 2, and would otherwise ask for another.
                 if (type == WebNavigationType::LinkClicked)
                     asked.GoBack();
             };
             EXPECT_FALSE(view.FollowLink(FakePublisher::HttpUrl("/c")));
             // GoBack() has been called by now, yet only the link's offer is recorded: the step
             // waits for the main loop.
             EXPECT_EQ(std::vector<std::string>{Should(0, "/c")}, delegate.calls); // not yet
         },
         {Should(0, "/c"), Should(2, "/a"), "start", Finish("/a")},
         {"/a", "/b"},
         0},
        {"back steps asked one after another keep going back",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Visit(publisher, view, {"/a", "/b", "/c"});
             delegate.calls.clear();
             Page(publisher, "/b");
             Page(publisher, "/a");
             // Allows one extra step. The offer of /b takes it from 1 to 0 and asks to go back
             // again; the offer of /a finds 0 and asks nothing. The second step counts from /b,
             // though that load is unfinished, and so ends at /a, index 0.
             int more = 1;
             delegate.onShouldStart = [&more](ui::WebView& asked, const std::string&, WebNavigationType) {
                 if (more-- > 0)
                     asked.GoBack();
             };
             view.GoBack();
             // The extra step runs on a later turn and its offer calls the hook, so the view must
             // settle before the hook and its counter go.
             testsupport::WebViewFixture::Settle(view);
             delegate.onShouldStart = nullptr;
         },
         {Should(2, "/b"), "start", Should(2, "/a"), "fail -999", "start", Finish("/a")},
         {"/a", "/b", "/c"},
         0},
        {"a new load while one is pending ends the old one with -999 first",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate&) {
             // The delay keeps /slow unfinished when the next load is asked for. The new load is
             // offered before the old one fails, and only /a enters the history.
             WebPages::ServeSlow(publisher, "/slow", "<body>late</body>", 3000);
             Page(publisher, "/a");
             view.LoadRequest(FakePublisher::HttpUrl("/slow"));
             view.LoadRequest(FakePublisher::HttpUrl("/a"));
         },
         {Should(5, "/slow"), "start", Should(5, "/a"), "fail -999", "start", Finish("/a")},
         {"/a"},
         0},
        {"a reload is offered as reload and keeps the history",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Visit(publisher, view, {"/a", "/b"});
             delegate.calls.clear();
             Page(publisher, "/b");
             view.Reload();
         },
         {Should(3, "/b"), "start", Finish("/b")},
         {"/a", "/b"},
         1},
        {"a link after a back step drops the entries ahead",
         [](FakePublisher& publisher, ui::WebView& view, RecordingWebDelegate& delegate) {
             Visit(publisher, view, {"/a", "/b"});
             Page(publisher, "/a");
             view.GoBack();
             // The step must be complete before the link is followed: from index 0 of /a, /b the
             // link puts /c in place of /b, at index 1.
             testsupport::WebViewFixture::Settle(view);
             delegate.calls.clear();
             Page(publisher, "/c");
             EXPECT_TRUE(view.FollowLink(FakePublisher::HttpUrl("/c")));
         },
         {Should(0, "/c"), "start", Finish("/c")},
         {"/a", "/c"},
         1},
        {"a refused load starts nothing",
         [](FakePublisher&, ui::WebView& view, RecordingWebDelegate& delegate) {
             // Refused at its first offer, the load has neither a start nor an end, unlike the
             // refused redirect above, which had started.
             delegate.refused = {FakePublisher::HttpUrl("/a")};
             view.LoadRequest(FakePublisher::HttpUrl("/a"));
             EXPECT_FALSE(view.IsLoading());
         },
         {Should(5, "/a")},
         {},
         -1},
    };
    return navigations;
}

TEST_F(WebView, DelegateCallsOfEachNavigation)
{
    for (const Navigation& navigation : Navigations()) {
        SCOPED_TRACE(navigation.name);
        // Each row has its own publisher, delegate and view, so requests, calls and history do not
        // carry over from the row before.
        FakePublisher publisher;
        RecordingWebDelegate delegate;
        std::shared_ptr<ui::WebView> view = MakeView(delegate);
        navigation.run(publisher, *view, delegate);
        ASSERT_TRUE(Settle(*view));
        EXPECT_EQ(navigation.calls, delegate.calls);
        EXPECT_EQ(delegate.Starts(), delegate.Ends()); // one terminal call per started load
        EXPECT_FALSE(delegate.nested);
        EXPECT_EQ(Urls(navigation.history), view->Navigation().History().Entries());
        EXPECT_EQ(navigation.historyIndex, view->Navigation().History().Index());
        EXPECT_TRUE(publisher.Unexpected().empty());
        // The game view's root holds the view too; without this the views of earlier rows would
        // stay under it.
        view->RemoveFromSuperview();
    }
}

TEST_F(WebView, BackWithNothingBehindDoesNothing)
{
    RecordingWebDelegate delegate;
    std::shared_ptr<ui::WebView> view = MakeView(delegate);
    EXPECT_FALSE(view->CanGoBack());
    // Tried first with an empty history, and again below with one entry, which is the current one.
    // Neither may add a call to the delegate's list.
    view->GoBack();
    WebPages::Serve(m_publisher, "/a", "<body>a</body>");
    ASSERT_TRUE(LoadAndSettle(*view, Url("/a")));
    EXPECT_FALSE(view->CanGoBack());
    view->GoBack();
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ((std::vector<std::string>{Should(5, "/a"), "start", Finish("/a")}), delegate.calls);
}

TEST_F(WebView, SeveralViewsLoadAtOnceHiddenOnesToo)
{
    RecordingWebDelegate first, second;
    std::shared_ptr<ui::WebView> shown = MakeView(first);
    std::shared_ptr<ui::WebView> hidden = MakeView(second);
    hidden->SetHidden(true);
    // Both answers are delayed so that the two loads overlap.
    WebPages::ServeSlow(m_publisher, "/one", "<body>one</body>", 300);
    WebPages::ServeSlow(m_publisher, "/two", "<body>two</body>", 300);
    shown->LoadRequest(Url("/one"));
    hidden->LoadRequest(Url("/two"));
    ASSERT_TRUE(m_publisher.WaitForRequests(2, testsupport::kWaitLimitSeconds)); // both transfers run together
    // Waits on the delegates rather than on one view settling, since both loads have to end.
    ASSERT_TRUE(m_web.Pump([&] { return first.Ends() == 1 && second.Ends() == 1; }));
    EXPECT_EQ(Finish("/one"), first.calls.back());
    EXPECT_EQ(Finish("/two"), second.calls.back());

    const std::vector<testsupport::WebViewState> states = m_web.WebViews();
    // The states are expected in the order the views were made, the hidden one second.
    ASSERT_EQ(2u, states.size());
    EXPECT_FALSE(states[0].hidden);
    EXPECT_TRUE(states[1].hidden);
    EXPECT_EQ(Url("/two"), states[1].currentUrl);
}

TEST_F(WebView, DriverAnswersThePendingLoadInTheServersPlace)
{
    RecordingWebDelegate delegate;
    std::shared_ptr<ui::WebView> view = MakeView(delegate);
    // Served twice, once for each of the two loads below.
    WebPages::ServeSlow(m_publisher, "/slow", "<body>late</body>", 2000);
    WebPages::ServeSlow(m_publisher, "/slow", "<body>late</body>", 2000);
    view->LoadRequest(Url("/slow"));
    // The pending address is known as soon as LoadRequest returns, before any pumping.
    ASSERT_EQ(Url("/slow"), m_web.WebViews()[0].pendingUrl);
    ASSERT_TRUE(m_web.FinishPending(*view, "<body>early</body>"));
    EXPECT_EQ("<body>early</body>", view->EvaluateScript("document.body.outerHTML"));
    // The first answer ended the load, so there is nothing pending to finish.
    EXPECT_FALSE(m_web.FinishPending(*view, "again"));

    view->LoadRequest(Url("/slow"));
    ASSERT_TRUE(m_web.FailPending(*view, -1004));
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ((std::vector<std::string>{Should(5, "/slow"), "start", Finish("/slow"), Should(5, "/slow"), "start",
                                        "fail -1004"}),
              delegate.calls);
    // The first load put /slow in the history; the failed second one neither adds an entry nor
    // removes it.
    EXPECT_EQ(Urls({"/slow"}), m_web.WebViews()[0].history);
}

} // namespace
