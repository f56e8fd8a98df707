#include "port/app/MainThreadQueue.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpEvent.h"
#include "port/net/UrlError.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/DrawItem.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebPageLoader.h"
#include "port/ui/web/WebPagePainter.h"
#include "port/ui/web/WebPictureFetcher.h"
#include "port/ui/web/WebRendererProcess.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/RegressionInputs.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/support/net/WebPages.h"
#include "tests/support/render/PngFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <time.h>
#include <vector>

namespace {

using testsupport::FakePublisher;

const uint8_t kGreen[4] = {0, 200, 0, 255};

std::string GreenPng()
{
    return testsupport::PngFixture::Encode(1, 1, testsupport::PngFixture::kRgba,
                                           testsupport::PngFixture::MarkedRgba(1, 1, kGreen, 0, 0, kGreen));
}

// A page showing each address as a picture 10 points square, in a row.
std::string PageNaming(const std::vector<std::string>& addresses)
{
    std::string html = "<body style=\"margin:0\">";
    for (const std::string& address : addresses)
        html += "<img src=\"" + address + "\" width=\"10\" height=\"10\">";
    return html;
}

size_t GreenPixels(const std::shared_ptr<const port::ui::Image>& picture)
{
    size_t green = 0;
    for (size_t at = 0; picture && at < picture->Pixels().size(); at += 4)
        green += picture->Pixels()[at] == 0 && picture->Pixels()[at + 1] == 200 ? 1 : 0;
    return green;
}

// Holds the server's answers (on its threads) until the test lets them through, one a call,
// and counts the requests that arrived and the most held at once.
class Gate {
  public:
    void Enter()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_arrived;
        m_most = std::max(m_most, ++m_held);
        m_changed.wait_for(lock, std::chrono::duration<double>(testsupport::kWaitLimitSeconds),
                           [this] { return m_passes > 0; });
        m_passes -= m_passes > 0 ? 1 : 0;
        --m_held;
    }
    void PassOne()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_passes;
        m_changed.notify_all();
    }
    size_t Arrived() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrived;
    }
    size_t Most() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_most;
    }

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_arrived = 0;
    size_t m_held = 0;
    size_t m_most = 0;
    size_t m_passes = 0;
};

// The CPU time the calling thread has used, in seconds.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WebPictureFetch : public testsupport::WebViewFixture {
  protected:
    void SetUp() override { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window); }
    void TearDown() override { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded); }

    // Serves `body` at the path, whatever the query, counting the requests.
    void ServeCounted(const std::string& path, const std::string& body, int status = 200)
    {
        m_publisher.Handle("GET", path, [this, body, status](const httplib::Request&, httplib::Response& response) {
            {
                std::lock_guard<std::mutex> lock(m_countMutex);
                ++m_requests;
            }
            response.status = status;
            response.set_content(body, "image/png");
        });
    }
    size_t Requests() const
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        return m_requests;
    }

    mutable std::mutex m_countMutex;
    size_t m_requests = 0;
};

// A page naming twelve pictures fetches four at a time, the next as one is handed over, and
// every one of them reaches the page.
TEST_F(WebPictureFetch, PicturesAreFetchedAFewAtATimeAndEachReachesThePage)
{
    constexpr size_t kPictures = 12;
    Gate gate;
    const std::string png = GreenPng();
    m_publisher.Handle("GET", "/gated/p.png", [&gate, png](const httplib::Request&, httplib::Response& response) {
        gate.Enter();
        response.set_content(png, "image/png");
    });
    std::vector<std::string> addresses;
    for (size_t i = 0; i < kPictures; ++i)
        addresses.push_back("p.png?" + std::to_string(i));
    testsupport::WebPageRun run(FakePublisher::HttpUrl("/gated/page.html"), PageNaming(addresses));
    const port::ui::Size viewport{kPictures * 10, 20};
    run.Painter().Layout(viewport);

    for (size_t passed = 0; passed < kPictures; ++passed) {
        const size_t expected = std::min(kPictures, passed + port::ui::WebPictureFetcher::kMaxTransfers);
        ASSERT_TRUE(m_web.Pump([&] { return gate.Arrived() >= expected; })) << passed;
        EXPECT_EQ(expected, gate.Arrived()) << "after " << passed << " answers";
        gate.PassOne();
    }
    EXPECT_EQ(port::ui::WebPictureFetcher::kMaxTransfers, gate.Most());
    EXPECT_EQ(kPictures * 100, GreenPixels(run.Paint(viewport, {0, 0}, 1.0)));
}

// What is no picture is refused from its status or its first bytes, with one line for the
// page; a picture beside such bodies still shows.
TEST_F(WebPictureFetch, BodiesThatAreNoPicturesAreRefusedWithOneLine)
{
    const std::string png = GreenPng();
    ServeCounted("/mixed/green.png", png);
    ServeCounted("/mixed/junk.bin", std::string(size_t{4} << 20, 'j'));
    ServeCounted("/mixed/html.png", "<html>" + png);
    ServeCounted("/mixed/missing.png", png, 404);
    testsupport::LogCapture log;
    testsupport::WebPageRun run(FakePublisher::HttpUrl("/mixed/page.html"),
                                PageNaming({"junk.bin?x=1", "html.png", "missing.png", "green.png"}));
    EXPECT_EQ(100u, GreenPixels(run.Paint({40, 20}, {0, 0}, 1.0)));
    EXPECT_EQ(4u, Requests());
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(1u, log.Count("WebPictureFetcher : [" + FakePublisher::HttpUrl("/mixed/page.html") +
                            "] a picture is not a PNG, "));
}

// The bodies of a page's pictures share one budget: sixteen bodies of 4 MiB fill it, the
// picture whose bytes would pass it is refused with one line, and no more are fetched.
TEST_F(WebPictureFetch, APagesPictureBodiesShareOneBudget)
{
    constexpr size_t kBodyBytes = size_t{4} << 20;
    constexpr size_t kNamed = 24;
    static_assert(port::ui::WebPictureFetcher::kMaxBodyBytes == 16 * kBodyBytes, "sixteen bodies fill the budget");
    std::string body = GreenPng().substr(0, 8);
    body.resize(kBodyBytes, 'j');
    ServeCounted("/heavy/p.png", body);
    std::vector<std::string> addresses;
    for (size_t i = 0; i < kNamed; ++i)
        addresses.push_back("p.png?" + std::to_string(i));
    testsupport::LogCapture log;
    testsupport::WebPageRun run(FakePublisher::HttpUrl("/heavy/page.html"), PageNaming(addresses));
    run.LayOut({240, 20});
    EXPECT_FALSE(run.Failed());
    EXPECT_GT(Requests(), 16u);
    EXPECT_LE(Requests(), 16u + port::ui::WebPictureFetcher::kMaxTransfers);
    EXPECT_EQ(1u, log.Count("WebPictureFetcher : [" + FakePublisher::HttpUrl("/heavy/page.html") +
                            "] the page's "
                            "pictures pass 67108864 bytes; the rest are not fetched"));
}

// A web view over pages that once held the game's main thread for seconds a frame: one
// naming 64 addresses of a 4 MB body that is no picture, a page of 4 MB (a comment, which its
// renderer skips) and a page showing a 4 MB picture. Driven frame by frame until the page is shown and every picture
// was asked for and answered, no frame takes the main thread 100 ms, measured as the thread's CPU time so that a busy
// machine does not count (times the renderer's slowdown in a sanitizer build). The longest frame and the wall time to
// the page's first picture are recorded.
TEST_F(WebPictureFetch, NoFrameHoldsTheMainThreadWhileHeavyPagesLoad)
{
    ServeCounted("/heavy-pages/junk-4mb.bin", std::string(size_t{4} << 20, 'j'));
    // A picture of 4 MB that no compression makes smaller.
    std::vector<uint8_t> noise(size_t{1000} * 1000 * 4);
    uint32_t state = 1;
    for (uint8_t& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    ServeCounted("/heavy-pages/noise.png",
                 testsupport::PngFixture::Encode(1000, 1000, testsupport::PngFixture::kRgba, noise));
    struct Case {
        const char* path;
        std::string html;
        size_t pictures;
    };
    const Case cases[] = {
        {"/heavy-pages/64-pictures.html", testsupport::RegressionInputs::Bytes("web-page-64-pictures.html"), 64},
        {"/heavy-pages/4mb.html", "<p>A page</p><!--" + std::string((size_t{4} << 20) - 32, 'x') + "-->", 0},
        {"/heavy-pages/4mb-picture.html", PageNaming({"noise.png"}), 1},
    };
    const double bound = 0.1 * port::ui::WebRendererProcess::Slowdown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::WebPages::Serve(m_publisher, c.path, c.html);
        testsupport::RecordingWebDelegate delegate;
        std::shared_ptr<port::ui::WebView> view = MakeView(delegate);
        const size_t requestsBefore = Requests();
        const auto started = std::chrono::steady_clock::now();
        std::optional<double> firstPicture;
        double longest = 0;
        // Once reached, it stays so (the pump asks once more after the last frame).
        bool done = false;
        double before = ThreadCpuSeconds();
        view->LoadRequest(Url(c.path));
        EXPECT_TRUE(m_web.Pump([&] {
            longest = std::max(longest, ThreadCpuSeconds() - before);
            const port::ui::DrawList drawn = port::ui::Window::PublishedDrawList();
            if (!firstPicture && std::any_of(drawn.begin(), drawn.end(), [](const port::ui::DrawItem& item) {
                    return item.kind == port::ui::DrawItem::Kind::Image && item.image && item.surfaceId != 0;
                }))
                firstPicture = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            done = done || (firstPicture && delegate.Ends() > 0 && Requests() - requestsBefore == c.pictures &&
                            !port::MainThreadQueue::HasPending());
            before = ThreadCpuSeconds();
            return done;
        }));
        EXPECT_EQ("finish " + Url(c.path), delegate.calls.back());
        EXPECT_LE(longest, bound);
        RecordProperty(std::string(c.path) + " longest frame (ms)", static_cast<int>(longest * 1000));
        RecordProperty(std::string(c.path) + " first picture (ms)", static_cast<int>(firstPicture.value_or(-1) * 1000));
        view->RemoveFromSuperview();
        port::ui::Window::EndTurn();
    }
}

// A loader whose receiver refuses the body, at the response or at a piece of the body, fails
// with -999 there and then, keeps nothing of it and reports nothing more.
TEST(WebPageLoader, ARefusedBodyEndsWhereItIsRefused)
{
    struct Case {
        const char* name;
        long status;
        // The first piece refused; 0 for the response itself.
        int refusedPiece;
    };
    const Case cases[] = {{"the response", 404, 0}, {"the first piece", 200, 1}, {"a later piece", 200, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        std::vector<int> failures;
        bool finished = false;
        port::ui::WebPageLoader::Handlers handlers;
        handlers.accept = [&](const port::ui::WebPage& page, const std::string& piece) {
            EXPECT_EQ(asked == 0 ? "" : "x", piece);
            EXPECT_EQ(static_cast<size_t>(std::max(0, asked - 1)), page.content.size());
            return asked++ < c.refusedPiece && page.status == 200;
        };
        handlers.finished = [&](port::ui::WebPage) { finished = true; };
        handlers.failed = [&](int code) { failures.push_back(code); };
        std::shared_ptr<port::ui::WebPageLoader> loader =
            port::ui::WebPageLoader::Start("http://127.0.0.1:9/p.png", handlers);
        const uint64_t transfer = loader->TransferId();
        port::HttpClient::Cancel(transfer);
        port::HttpEvent event;
        event.transferId = transfer;
        event.kind = port::HttpEvent::Kind::Response;
        event.httpStatus = c.status;
        loader->Receive(event);
        event.kind = port::HttpEvent::Kind::Data;
        event.bytes = "x";
        for (int piece = 0; piece < 5; ++piece)
            loader->Receive(event);
        event.kind = port::HttpEvent::Kind::Finished;
        loader->Receive(event);
        EXPECT_EQ(c.refusedPiece + 1, asked);
        EXPECT_EQ(std::vector<int>{port::kUrlErrorCancelled}, failures);
        EXPECT_FALSE(finished);
    }
}

} // namespace
