/*
 * Checks where a script's answer comes from: the state of the load for document.readyState, the
 * page's markup for document.body.outerHTML, and a table the test fills through m_web for other
 * scripts, which are also recorded. Alerts go the other way, from a page to a static hook.
 */
#include "port/ui/web/WebScriptAnswers.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/net/WebPages.h"

#include <string>
#include <vector>

namespace {

using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

class WebViewScript : public testsupport::WebViewFixture {};

TEST_F(WebViewScript, ReadyStateFollowsTheLoad)
{
    WebPages::ServeSlow(m_publisher, "/page", "<body>page</body>", 200);
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    EXPECT_EQ("", view->EvaluateScript("document.readyState"));
    view->LoadRequest(Url("/page"));
    // Nothing has pumped the main loop since LoadRequest, and the served delay holds the page
    // back, so the load is still open here.
    EXPECT_EQ("loading", view->EvaluateScript("document.readyState"));
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ("complete", view->EvaluateScript("document.readyState"));
}

TEST_F(WebViewScript, OuterHtmlIsTheBodyElementAsWritten)
{
    const std::string body = "<BODY class=\"notice\" onload=\"start()\">\n<p>Hi &amp; welcome</p>\n</BODY>";
    WebPages::Serve(m_publisher, "/page", "<!DOCTYPE html><html><head><title>t</title></head>" + body + "</html>");
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    ASSERT_TRUE(LoadAndSettle(*view, Url("/page")));
    EXPECT_EQ(body, view->EvaluateScript("document.body.outerHTML"));
    // A script answered from the page itself is not recorded as asked.
    EXPECT_TRUE(view->ScriptsAsked().empty());

    struct Case {
        std::string html;
        std::string element;
    };
    // The tag's name must match whole, so bodyguard is no body, and an unclosed body gives
    // nothing. With two openings the element runs from the first, self-closing one to the closing
    // tag.
    const Case cases[] = {
        {"<html><body></body></html>", "<body></body>"},
        {"<p>no body</p>", ""},
        {"<bodyguard>x</bodyguard>", ""},
        {"<body>never closed", ""},
        {"<body/><body>inner</body>", "<body/><body>inner</body>"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.element, port::ui::WebScriptAnswers::BodyElement(c.html)) << c.html;
}

TEST_F(WebViewScript, OtherScriptsAreAnsweredFromTheTableAndListedInOrder)
{
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    m_web.SetScriptAnswer(*view, "getAccessToken()", "abc");
    EXPECT_EQ("abc", view->EvaluateScript("getAccessToken()"));
    EXPECT_EQ("", view->EvaluateScript("inputApply('COUPON')"));
    // Asked between two table scripts to show that it stays out of the list, while the repeated
    // getAccessToken() is listed twice.
    view->EvaluateScript("document.readyState");
    EXPECT_EQ("abc", view->EvaluateScript("getAccessToken()"));
    EXPECT_EQ((std::vector<std::string>{"getAccessToken()", "inputApply('COUPON')", "getAccessToken()"}),
              m_web.ScriptsAsked(*view));
    EXPECT_TRUE(delegate.calls.empty()); // evaluating never calls back
}

TEST_F(WebViewScript, AlertOfAPageReachesTheHookOfEveryWebView)
{
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    m_web.RaiseScriptAlert(*view, "dropped: no hook yet");
    std::vector<std::string> shown;
    port::ui::WebView::SetScriptAlertHook([&](port::ui::WebView& from, const std::string& message) {
        shown.push_back(from.RequestUrl() + "|" + message);
    });
    m_web.RaiseScriptAlert(*view, "Coupon used");
    // The hook outlives this test unless cleared, and it refers to the local list of messages.
    port::ui::WebView::SetScriptAlertHook(nullptr);
    // The view has loaded nothing, so its RequestUrl() is empty and the bar comes first.
    EXPECT_EQ(std::vector<std::string>{"|Coupon used"}, shown);
}

} // namespace
