#include "port/core/Settings.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPagePainter.h"
#include "port/ui/web/WebTableCell.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/WebPages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using port::ui::WebTableCell;
using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

struct SpanCase {
    const char* text;
    long column;
    long row;
};

TEST(WebTableCell, SpansAreClampedAsBrowsersDo)
{
    const SpanCase cases[] = {
        {"3", 3, 3},
        {"  7px", 7, 7},
        {"+2", 2, 2},
        {"0", 1, 0},
        {"-4", 1, 1},
        {"wide", 1, 1},
        {"", 1, 1},
        {"1000", 1000, 1000},
        {"1001", 1000, 1001},
        {"65535", 1000, 65534},
        {"99999999", 1000, 65534},
        {"999999999999999999999999", 1000, 65534},
    };
    for (const SpanCase& span : cases) {
        SCOPED_TRACE(span.text);
        EXPECT_EQ(span.column, WebTableCell::Span(span.text, 1, WebTableCell::kMaxColumnSpan));
        EXPECT_EQ(span.row, WebTableCell::Span(span.text, 0, WebTableCell::kMaxRowSpan));
    }
}

// Pages that once made litehtml's table grid grow without bound, or handed the painter a
// border width at the end of the int range: laid out and painted at two scales, with one
// line for the page.
TEST(WebPagePainter, HostileTablesAndBordersLayOutAndPaint)
{
    for (const char* name : {"web-page-colspan-huge.html", "web-page-border-int-max.html"}) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        port::ui::WebPagePainter painter(nullptr);
        port::ui::WebPage page;
        page.url = "http://pages.test/page.html";
        page.status = 200;
        page.content = testsupport::RegressionInputs::Bytes(name);
        painter.SetPage(page);
        const port::ui::Size viewport{320, 200};
        const port::ui::Size content = painter.Layout(viewport);
        EXPECT_LE(content.width, 1.0e7);
        for (double scale : {1.0, 2.0})
            EXPECT_TRUE(painter.Paint(viewport, {0, 0}, scale));
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count("WebPageContainer : the page reaches past the layout limits; it is held to them"));
    }
}

class WebPageLimits : public testsupport::WebViewFixture {};

// A page over "web_page_max_bytes" fails with -1103 and one line; one at the limit loads.
TEST_F(WebPageLimits, APageOverTheSizeLimitFailsWithItsCode)
{
    port::Settings::Set("web_page_max_bytes", "4000");
    const std::string atLimit = "<body>" + std::string(4000 - 13, 'x') + "</body>";
    WebPages::Serve(m_publisher, "/fits", atLimit);
    WebPages::Serve(m_publisher, "/large", atLimit + " ");
    RecordingWebDelegate delegate;
    std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
    ASSERT_TRUE(LoadAndSettle(*view, Url("/fits")));
    EXPECT_EQ("finish " + Url("/fits"), delegate.calls.back());

    testsupport::LogCapture log;
    ASSERT_TRUE(LoadAndSettle(*view, Url("/large")));
    EXPECT_EQ("fail -1103", delegate.calls.back());
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(Url("/fits"), view->RequestUrl()) << "the page shown stays";
}

} // namespace
