#include "port/core/Settings.h"
#include "port/ui/views/Image.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPagePainter.h"
#include "port/ui/web/WebRendererMessage.h"
#include "port/ui/web/WebRendererProcess.h"
#include "port/ui/web/WebView.h"
#include "port/ui/web/renderer/WebImageCache.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/ChildProcesses.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/support/net/WebPages.h"
#include "tests/support/render/PngFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::RecordingWebDelegate;
using testsupport::WebPages;

// Pages that once made litehtml's table grid grow without bound (or its placement of row
// spans run for minutes), handed the painter a border width at the end of the int range, or
// froze the game (tables nested in cells, divs nested 10,000 deep, 4 MB of line breaks, a
// style rule that tries every way to match 255 nested divs, a word 100,000 letters wide),
// each in a renderer of its own, all at once: each is either laid out and painted at two
// scales or fails, within the renderer's limits (a CPU-time limit of a second here, scaled
// under the sanitizers), with one line naming what was held or, for the page, why its
// renderer was stopped. Sixteen nested tables take seconds, near the limit: either outcome
// is right for them, so long as it is one of the two.
TEST(WebPagePainter, HostilePagesPaintOrFailWithOneLine)
{
    enum class Outcome { kShownAndHeld, kFails, kEither };
    port::Settings::Set("web_renderer_cpu_seconds", "1");
    const std::pair<const char*, Outcome> cases[] = {
        {"web-page-colspan-huge.html", Outcome::kFails},
        {"web-page-colspan-product.html", Outcome::kFails},
        {"web-page-rowspan-scan.html", Outcome::kFails},
        {"web-page-border-int-max.html", Outcome::kShownAndHeld},
        {"web-page-wide-word.html.gz", Outcome::kShownAndHeld},
        {"web-page-tables-nested-16.html", Outcome::kEither},
        {"web-page-tables-nested-20.html", Outcome::kFails},
        {"web-page-divs-nested-10k.html", Outcome::kFails},
        {"web-page-flat-4mb.html.gz", Outcome::kFails},
        {"web-page-selector-descendants.html", Outcome::kFails},
    };
    testsupport::LogCapture log;
    const port::ui::Size viewport{320, 200};
    std::vector<std::unique_ptr<testsupport::WebPageRun>> runs;
    for (const auto& [name, outcome] : cases) {
        // What follows "?" stays out of the log.
        runs.push_back(std::make_unique<testsupport::WebPageRun>(
            "http://pages.test/" + std::string(name) + "?session=1", testsupport::RegressionInputs::Bytes(name)));
        runs.back()->Painter().Layout(viewport);
    }
    size_t heldPages = 0;
    size_t failedPages = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& [name, outcome] = cases[i];
        SCOPED_TRACE(name);
        EXPECT_LE(runs[i]->LayOut(viewport).width, 1.0e8);
        std::vector<bool> painted;
        for (double scale : {1.0, 2.0})
            painted.push_back(runs[i]->Paint(viewport, {0, 0}, scale) != nullptr);
        const bool failed = runs[i]->Failed();
        if (outcome != Outcome::kEither)
            EXPECT_EQ(outcome == Outcome::kFails, failed);
        EXPECT_EQ(std::vector<bool>(2, !failed), painted);
        const std::string stopped =
            "WebPagePainter : [http://pages.test/" + std::string(name) + "] the page renderer was stopped: ";
        EXPECT_EQ(failed ? 1u : 0u, log.Count(stopped));
        heldPages += outcome == Outcome::kShownAndHeld ? 1 : 0;
        failedPages += failed ? 1 : 0;
    }
    EXPECT_EQ(heldPages, log.Count("WebPageContainer : the page reaches past the layout limits; it is held to them"));
    EXPECT_EQ(heldPages + failedPages, log.Count());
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

    // The same pages in two chunks, each under the limit: the whole counts.
    for (const auto& page :
         {std::make_pair("/fits-in-parts", atLimit), std::make_pair("/large-in-parts", atLimit + " ")}) {
        const std::string body = page.second;
        m_publisher.Handle("GET", page.first, [body](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/html", [body](size_t, httplib::DataSink& sink) {
                const size_t half = body.size() / 2;
                sink.write(body.data(), half);
                sink.write(body.data() + half, body.size() - half);
                sink.done();
                return true;
            });
        });
    }
    ASSERT_TRUE(LoadAndSettle(*view, Url("/large-in-parts")));
    EXPECT_EQ("fail -1103", delegate.calls.back());
    ASSERT_TRUE(LoadAndSettle(*view, Url("/fits-in-parts")));
    EXPECT_EQ("finish " + Url("/fits-in-parts"), delegate.calls.back());
}

// A one-pixel green image served at /tiles/a.png, and a page from /tiles/ that shows it.
class TiledPage {
  public:
    TiledPage(testsupport::FakePublisher& publisher, const std::string& html)
    {
        const uint8_t green[4] = {0, 200, 0, 255};
        WebPages::Serve(publisher, "/tiles/a.png",
                        testsupport::PngFixture::Encode(1, 1, testsupport::PngFixture::kRgba,
                                                        testsupport::PngFixture::MarkedRgba(1, 1, green, 0, 0, green)));
        m_run =
            std::make_unique<testsupport::WebPageRun>(testsupport::FakePublisher::HttpUrl("/tiles/page.html"), html);
    }

    // Until the image is painted at the top of the view.
    bool LaidOutWithItsImage(testsupport::WebScript& web, const port::ui::Size& viewport)
    {
        const bool arrived = web.Pump([&] { return !GreenPixels(viewport, {0, 0}, 1.0).empty(); });
        m_content = m_run->LayOut(viewport);
        return arrived;
    }

    const port::ui::Size& Content() const { return m_content; }

    // The green pixels of the painted view (x, y), row by row.
    std::vector<std::pair<int, int>> GreenPixels(const port::ui::Size& viewport, const port::ui::Point& offset,
                                                 double scale)
    {
        std::shared_ptr<const port::ui::Image> picture = m_run->Paint(viewport, offset, scale);
        std::vector<std::pair<int, int>> found;
        if (!picture)
            return found;
        const std::vector<uint8_t>& pixels = picture->Pixels();
        for (size_t at = 0; at < pixels.size(); at += 4)
            if (pixels[at] == 0 && pixels[at + 1] == 200 && pixels[at + 2] == 0)
                found.emplace_back(static_cast<int>(at / 4 % static_cast<size_t>(picture->Width())),
                                   static_cast<int>(at / 4 / static_cast<size_t>(picture->Width())));
        return found;
    }

  private:
    std::unique_ptr<testsupport::WebPageRun> m_run;
    port::ui::Size m_content;
};

// A one-pixel image repeated over a 100,000-point square is drawn where the square shows,
// at the top of the page and far down it alike, in time for the pixels drawn.
TEST_F(WebPageLimits, ARepeatedBackgroundIsDrawnOnlyWhereItShows)
{
    TiledPage page(m_publisher, testsupport::RegressionInputs::Bytes("web-page-background-tiles.html"));
    const port::ui::Size viewport{320, 200};
    ASSERT_TRUE(page.LaidOutWithItsImage(m_web, viewport));
    EXPECT_GE(page.Content().height, 100000);
    for (const port::ui::Point& offset : {port::ui::Point{0, 0}, port::ui::Point{0, 60000}})
        EXPECT_GT(page.GreenPixels(viewport, offset, 2.0).size(), 640u * 400u / 2) << "most of the view";
}

// A page's pictures share one budget in its renderer. Two of 4096 x 2048 fill it; a page
// that names a third has the one that arrives last refused, with one line; the next page has
// a renderer of its own, and there the complete 16384-pixel square (1 GiB decoded) is refused
// from its header.
TEST_F(WebPageLimits, APagesPicturesShareOneBudget)
{
    const std::string wide = testsupport::PngFixture::Encode(4096, 2048, testsupport::PngFixture::kGrey,
                                                             std::vector<uint8_t>(size_t{4096} * 2048, 128));
    // Each page's renderer asks for its pictures afresh.
    for (const char* path : {"/pictures/a.png", "/pictures/b.png", "/pictures/c.png"})
        for (int page = 0; page < 2; ++page)
            WebPages::Serve(m_publisher, path, wide);
    WebPages::Serve(m_publisher, "/pictures/huge.png",
                    testsupport::RegressionInputs::Bytes("png-16384-square-complete.png.gz"));
    testsupport::LogCapture log;
    // A page naming the pictures, each shown 10 points square, painted once `lines` lines
    // were written; the grey points of its picture.
    auto show = [&](const std::vector<std::string>& names, size_t lines, size_t grey) {
        std::string html = "<body style=\"margin:0\">";
        for (const std::string& name : names)
            html += "<img src=\"" + name + "\" width=\"10\" height=\"10\">";
        testsupport::WebPageRun run(testsupport::FakePublisher::HttpUrl("/pictures/page.html"), html);
        size_t painted = 0;
        EXPECT_TRUE(m_web.Pump([&] {
            std::shared_ptr<const port::ui::Image> picture = run.Paint({200, 20}, {0, 0}, 1.0);
            painted = 0;
            for (size_t at = 0; picture && at < picture->Pixels().size(); at += 4)
                painted += picture->Pixels()[at] == 128 && picture->Pixels()[at + 3] == 255 ? 1 : 0;
            return painted == grey && log.Count() == lines;
        }));
        return painted;
    };
    const std::string refused = "] the page's pictures pass their budget of " +
                                std::to_string(port::ui::WebImageCache::kMaxPixels) +
                                " pixels; pictures past it are not decoded";

    EXPECT_EQ(2u * 100, show({"a.png", "b.png"}, 0, 2 * 100));
    EXPECT_EQ(0u, log.Count());

    EXPECT_EQ(2u * 100, show({"a.png", "b.png", "c.png"}, 1, 2 * 100));
    EXPECT_EQ(1u, log.Count("WebImageCache : [" + testsupport::FakePublisher::HttpUrl("/pictures/")));
    EXPECT_EQ(1u, log.Count(refused));

    EXPECT_EQ(100u, show({"c.png", "huge.png"}, 2, 100));
    EXPECT_EQ(1u, log.Count("WebImageCache : [" + testsupport::FakePublisher::HttpUrl("/pictures/huge.png") + refused));
    EXPECT_EQ(2u, log.Count());
}

// Along an axis that does not repeat, the image is drawn once, where it is placed.
TEST_F(WebPageLimits, ABackgroundRepeatsOnlyAlongItsAxes)
{
    TiledPage page(m_publisher,
                   "<body style=\"margin:0\"><div style=\"width:50px;height:30px;background:url(a.png) no-repeat "
                   "10px 5px\"></div><div style=\"width:50px;height:30px;background:url(a.png) repeat-x 0 5px\"></div>"
                   "<div style=\"width:50px;height:30px;background:url(a.png) repeat-y 7px 0\"></div></body>");
    const port::ui::Size viewport{100, 100};
    ASSERT_TRUE(page.LaidOutWithItsImage(m_web, viewport));
    std::vector<std::pair<int, int>> expected = {{10, 5}};
    for (int x = 0; x < 50; ++x)
        expected.emplace_back(x, 35);
    for (int y = 60; y < 90; ++y)
        expected.emplace_back(7, y);
    EXPECT_EQ(expected, page.GreenPixels(viewport, {0, 0}, 1.0));
}

// A page taller than the limit of a document (a billion points) is its own fault: it shows,
// cut to the limit, with one line saying so, and its renderer goes on.
TEST(WebPagePainter, APageTallerThanTheLimitIsCutWithOneLine)
{
    testsupport::LogCapture log;
    testsupport::WebPageRun run("http://pages.test/tall.html", "<div style=\"margin-top:1000000001px\">x</div>");
    const port::ui::Size viewport{320, 200};
    EXPECT_EQ(port::ui::WebRendererMessage::kMaxDocumentPoints, run.LayOut(viewport).height);
    EXPECT_NE(nullptr, run.Paint(viewport, {0, 0}, 1));
    EXPECT_FALSE(run.Failed());
    EXPECT_EQ(1u, log.Count("WebPageDocument : the page is larger than 1000000000 points; it is cut there"));
    EXPECT_EQ(1u, log.Count());
}

// The renderer holds itself to its memory limit in megabytes: its address space, or in a
// build with a sanitizer (whose shadow memory an address-space limit would break) the
// sanitizer's memory limit.
TEST(WebPagePainter, TheRendererIsHeldToItsMemoryLimitInMegabytes)
{
    port::Settings::Set("web_renderer_max_megabytes", "700");
    testsupport::WebPageRun run("http://pages.test/a.html", "<p>A page</p>");
    run.LayOut({320, 200});
    ASSERT_FALSE(run.Failed());
    const std::string renderer = "/proc/" + testsupport::ChildProcesses::NewestOfThisThread();
    if (port::ui::WebRendererProcess::Sanitized()) {
        std::ifstream environment(renderer + "/environ");
        const std::string variables((std::istreambuf_iterator<char>(environment)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, variables.find("malloc_limit_mb=700:"));
        return;
    }
    std::ifstream limits(renderer + "/limits");
    std::string line;
    while (std::getline(limits, line) && line.compare(0, 17, "Max address space") != 0) {
    }
    std::istringstream fields(line.substr(17));
    std::string soft;
    std::string hard;
    fields >> soft >> hard;
    EXPECT_EQ(std::to_string(700 << 20), soft);
    EXPECT_EQ(std::to_string(700 << 20), hard);
}

} // namespace
