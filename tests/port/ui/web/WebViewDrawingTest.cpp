/*
 * Draws web pages into a GL test context and checks the pixels read back. ShowPage loads a page
 * into a view, DrawFrame paints until no main-thread work is pending and leaves the last picture
 * in m_pixels, and Find and At read that picture, so they need a DrawFrame after each change.
 * Clicks and wheel turns go in through DialogLayer at screen positions, often taken from what Find
 * located, and the recording delegate shows the navigation they led to.
 */
#include "port/graphics/PngWriter.h"
#include "port/net/Cookie.h"
#include "port/net/CookieStore.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/ScreenSize.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/net/WebPages.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/PngFixture.h"

#include <GLES/gl.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using port::ui::Rect;
using testsupport::RecordingWebDelegate;
using testsupport::Rgba;
using testsupport::WebPages;

// How far each colour channel may be off, which leaves room for rounding in blending and scaling.
constexpr int kTolerance = 8;

// Alpha is not compared.
bool Near(const Rgba& pixel, int r, int g, int b)
{
    return std::abs(pixel.r - r) <= kTolerance && std::abs(pixel.g - g) <= kTolerance &&
           std::abs(pixel.b - b) <= kTolerance;
}

// How many pixels of an area match, and the smallest rectangle that holds them.
struct Found {
    // The edges start inside out, so the first match sets all four. They are inclusive: a box from
    // 100 to 499 is 400 wide. With a count of 0 they mean nothing, so tests check the count before
    // they use them.
    int count = 0;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

class WebViewDrawing : public testsupport::WebViewFixture {
  protected:
    // A failed assertion here makes gtest skip the test body but still run TearDown, which puts
    // the Recorded backend back for the tests that follow.
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsValid());
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
    }
    void TearDown() override { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded); }

    // The white background sets the view's frame apart from the black that DrawOneFrame clears to.
    // A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    std::shared_ptr<port::ui::WebView> ShowPage(const std::string& path, const Rect& frame)
    {
        std::shared_ptr<port::ui::WebView> view = MakeView(m_delegate);
        view->SetFrame(frame);
        view->SetBackgroundColor(port::ui::Color::White());
        EXPECT_TRUE(LoadAndSettle(*view, Url(path)));
        return view;
    }

    // Frames until the page's renderer has nothing more to paint for the view (its replies
    // come on later main-loop turns); the last one is read back.
    void DrawFrame()
    {
        // The queue is looked at after the drawing, because drawing can itself ask for more
        // painting; a frame that leaves nothing queued is the final one.
        EXPECT_TRUE(m_web.Pump([this] {
            DrawOneFrame();
            return !port::MainThreadQueue::HasPending();
        }));
    }

    void DrawOneFrame()
    {
        // Queued replies are applied before anything is drawn, so this frame already shows them.
        port::MainThreadQueue::RunPending();
        port::ui::Window::EndTurn();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        port::DialogLayer::DrawOverlays();
        m_pixels = m_gl.ReadPixels();
    }

    Rgba At(int x, int y) const
    {
        // Four bytes a pixel, rows from the top of the screen down, as in view coordinates.
        // Nothing checks the range, so x and y must lie inside the window.
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    Found Find(const Rect& area, const std::function<bool(const Rgba&)>& matches) const
    {
        // The right and bottom edges of the area are exclusive: a frame at 100, 60 of 400 by 300
        // covers x from 100 to 499 and y from 60 to 359. The area has to lie inside the window, as
        // At does not check.
        Found found;
        for (int y = static_cast<int>(area.y); y < area.y + area.height; ++y)
            for (int x = static_cast<int>(area.x); x < area.x + area.width; ++x)
                if (matches(At(x, y))) {
                    ++found.count;
                    found.left = std::min(found.left, x);
                    found.top = std::min(found.top, y);
                    found.right = std::max(found.right, x);
                    found.bottom = std::max(found.bottom, y);
                }
        return found;
    }

    // Kept for a reviewer, whatever the outcome.
    void SavePicture(const std::string& name) const
    {
        const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
        // The variable has to be set, or the test fails. The assertion leaves this function alone;
        // the test that called it goes on.
        ASSERT_NE(nullptr, folder);
        // An error in making the folder is not reported here, but then the write below fails and
        // is.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(port::PngWriter::Write(std::string(folder) + "/" + name, kWidth, kHeight, m_pixels));
    }

    testsupport::GlTestContext m_gl{kWidth, kHeight};
    RecordingWebDelegate m_delegate;
    std::vector<uint8_t> m_pixels;
};

TEST_F(WebViewDrawing, SmallPage)
{
    const Rect frame = Rect::Make(100, 60, 400, 300);
    WebPages::Serve(m_publisher, "/notice", WebPages::SmallPage());
    std::shared_ptr<port::ui::WebView> view = ShowPage("/notice", frame);
    DrawFrame();
    SavePicture("WebViewDrawing.SmallPage.png");

    // The paragraph's background fills its box across the page's width.
    const Found note = Find(
        frame, [](const Rgba& p) { return Near(p, WebPages::kNoteRed, WebPages::kNoteGreen, WebPages::kNoteBlue); });
    ASSERT_GT(note.count, 0);
    EXPECT_EQ(100, note.left);
    // The frame starts at 100 and is 400 wide, so its last column is 499.
    EXPECT_EQ(499, note.right);
    EXPECT_NEAR(80, note.bottom - note.top + 1, 2); // 64 high plus 8 of padding above and below
    // The extremes above may come from different rows; this row is checked near both ends, clear
    // of the box's top and bottom edges.
    const int noteMiddle = (note.top + note.bottom) / 2;
    EXPECT_TRUE(Near(At(101, noteMiddle), WebPages::kNoteRed, WebPages::kNoteGreen, WebPages::kNoteBlue));
    EXPECT_TRUE(Near(At(498, noteMiddle), WebPages::kNoteRed, WebPages::kNoteGreen, WebPages::kNoteBlue));

    // The heading's dark ink lies above the paragraph, whose white ink lies inside its box.
    const Found heading = Find(frame, [](const Rgba& p) { return p.r < 80 && p.g < 80 && p.b < 80; });
    ASSERT_GT(heading.count, 0);
    EXPECT_LT(heading.bottom, note.top);
    // Found's edges are inclusive, hence the added 1. The search for white ink has to stay in this
    // box because the page around it is white as well.
    const Rect noteBox = Rect::Make(note.left, note.top, note.right - note.left + 1, note.bottom - note.top + 1);
    const Found paragraph = Find(noteBox, [](const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    ASSERT_GT(paragraph.count, 0);
    EXPECT_GT(paragraph.top, heading.bottom);

    // Nothing outside the frame.
    const Found outside = Find(Rect::Make(0, 0, kWidth, kHeight), [](const Rgba& p) { return p.r || p.g || p.b; });
    // Equal on all four sides, so the view's background reaches each edge of the frame and nothing
    // is painted beyond it.
    EXPECT_EQ(100, outside.left);
    EXPECT_EQ(60, outside.top);
    EXPECT_EQ(499, outside.right);
    EXPECT_EQ(359, outside.bottom);

    // A click on the link offers a link navigation to its address.
    const Found link = Find(
        frame, [](const Rgba& p) { return Near(p, WebPages::kLinkRed, WebPages::kLinkGreen, WebPages::kLinkBlue); });
    ASSERT_GT(link.count, 0);
    EXPECT_GT(link.top, note.bottom);
    // Refusing the address ends the navigation at the delegate's answer, so the click leaves a
    // single call and loads no page.
    m_delegate.refused = {Url(WebPages::kLink)};
    // Without this the calls of the first load would end the wait below at once and spoil the
    // comparison.
    m_delegate.calls.clear();
    ASSERT_TRUE(port::DialogLayer::PointerPress((link.left + link.right) / 2.0, (link.top + link.bottom) / 2.0));
    ASSERT_TRUE(m_web.Pump([this] { return !m_delegate.calls.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"should 0 " + Url(WebPages::kLink)}, m_delegate.calls);
}

TEST_F(WebViewDrawing, CloseButtonStaysOverThePage)
{
    const Rect frame = Rect::Make(100, 60, 400, 300);
    WebPages::Serve(m_publisher, "/notice", WebPages::SmallPage());
    std::shared_ptr<port::ui::WebView> view = ShowPage("/notice", frame);
    // The button is placed in the view's coordinates: 360, 0 in a view at 100, 60 is 460, 60 on
    // the screen, so the pixel checked at 480, 80 is its middle.
    auto close = std::make_shared<port::ui::Button>(Rect::Make(360, 0, 40, 40));
    close->SetBackgroundColor(port::ui::Color::Rgb255(255, 0, 0));
    view->AddSubview(close);
    DrawFrame();
    EXPECT_TRUE(Near(At(480, 80), 255, 0, 0));
}

TEST_F(WebViewDrawing, WheelScrollsThePageAndImagesArriveWithTheCookies)
{
    port::Cookie session;
    session.name = "PublicToken";
    session.value = "T0K3N";
    session.domain = ".publisher.test";
    port::CookieStore::Set(session);
    const uint8_t green[4] = {0, 200, 0, 255};
    // The mark has the colour of the rest, so the picture is one even green and each of its pixels
    // can be counted.
    const uint8_t mark[4] = {0, 200, 0, 255};
    WebPages::Serve(m_publisher, "/green.png",
                    testsupport::PngFixture::Encode(20, 20, testsupport::PngFixture::kRgba,
                                                    testsupport::PngFixture::MarkedRgba(20, 20, green, 0, 0, mark)));
    WebPages::Serve(m_publisher, "/long",
                    "<html><body style=\"margin:0\"><div style=\"height:600px\">top</div>"
                    "<img src=\"green.png\" style=\"display:block\" width=\"100\" height=\"100\"></body></html>");
    const Rect frame = Rect::Make(0, 0, 400, 300);
    std::shared_ptr<port::ui::WebView> view = ShowPage("/long", frame);
    DrawFrame(); // lays out the page and asks for its image
    ASSERT_TRUE(m_web.Pump([this] { return !m_publisher.RequestsTo("/green.png").empty(); }));
    EXPECT_EQ("PublicToken=T0K3N", m_publisher.RequestsTo("/green.png").back().Header("Cookie"));
    // Drawing goes on inside the wait, because the content grows to its 700 points as replies are
    // taken in and laid out.
    ASSERT_TRUE(m_web.Pump([&] {
        DrawFrame();
        return view->GetScrollView()->ContentSize().height >= 700;
    }));
    auto isGreen = [](const Rgba& p) { return Near(p, 0, 200, 0); };
    // The image begins 600 down the page and the view shows the first 300, so there is no green
    // before the scroll.
    EXPECT_EQ(0, Find(frame, isGreen).count);

    // The page can scroll by 700 - 300 = 400, so a turn of 500 is held to that and the image's top
    // lands at 600 - 400 = 200.
    EXPECT_TRUE(port::DialogLayer::PointerWheel(200, 150, 0, 500));
    DrawFrame();
    const Found image = Find(frame, isGreen);
    // The 20 by 20 picture is stretched to 100 by 100, and its edge pixels have to keep their
    // colour too.
    EXPECT_EQ(100 * 100, image.count);
    EXPECT_EQ(0, image.left);
    EXPECT_EQ(200, image.top); // scrolled to the end: the page is 700 high, the view 300
}

// A box that the scroll leaves straddling the view's top edge shows only its part below the
// edge, from the top row down (a box moved into the view at the edge would stand taller).
TEST_F(WebViewDrawing, ABoxAcrossTheTopEdgeShowsOnlyItsLowerPart)
{
    WebPages::Serve(m_publisher, "/straddle",
                    "<html><body style=\"margin:0\"><div style=\"height:100px\"></div>"
                    "<div style=\"height:200px;background:rgb(0,200,0)\"></div><div style=\"height:600px\"></div>"
                    "</body></html>");
    const Rect frame = Rect::Make(0, 0, 400, 300);
    std::shared_ptr<port::ui::WebView> view = ShowPage("/straddle", frame);
    auto isGreen = [](const Rgba& p) { return Near(p, 0, 200, 0); };
    // At 150 the box shows 150 rows from the top edge, at 299 a single row. The 0 comes last to
    // check that scrolling back brings back the whole box, from row 100 to 299.
    for (const int offset : {150, 299, 0}) {
        SCOPED_TRACE(offset);
        view->GetScrollView()->SetContentOffset({0, static_cast<double>(offset)});
        DrawFrame();
        const Found box = Find(frame, isGreen);
        // The box spans 100 to 300 on the page; what the scroll pushes above the view is cut off
        // at row 0.
        const int top = std::max(0, 100 - offset);
        const int bottom = 300 - offset;
        EXPECT_EQ(400 * (bottom - top), box.count);
        EXPECT_EQ(top, box.top);
        EXPECT_EQ(bottom - 1, box.bottom);
    }
}

// An image is an inline box of its own size, also inside a link (as event pages wrap their
// banners): it is drawn where it stands in the line, and a click on it follows the link.
TEST_F(WebViewDrawing, ImageInsideALinkIsDrawnAndFollowsTheLink)
{
    const uint8_t green[4] = {0, 200, 0, 255};
    WebPages::Serve(m_publisher, "/green.png",
                    testsupport::PngFixture::Encode(20, 20, testsupport::PngFixture::kRgba,
                                                    testsupport::PngFixture::MarkedRgba(20, 20, green, 0, 0, green)));
    WebPages::Serve(m_publisher, "/banner",
                    "<html><body style=\"margin:0\"><a href=\"next.html\">Before <img src=\"" + Url("/green.png") +
                        "\" width=\"100\" height=\"100\"></a><p>After</p></body></html>");
    const Rect frame = Rect::Make(0, 0, 400, 300);
    std::shared_ptr<port::ui::WebView> view = ShowPage("/banner", frame);
    auto isGreen = [](const Rgba& p) { return Near(p, 0, 200, 0); };
    // The image arrives some time after the page, so frames are drawn until its green shows.
    ASSERT_TRUE(m_web.Pump([&] {
        DrawFrame();
        return Find(frame, isGreen).count > 0;
    }));
    const Found image = Find(frame, isGreen);
    EXPECT_EQ(100 * 100, image.count);
    EXPECT_GT(image.left, 0) << "after the link's text";
    // The image is taller than the text beside it, so it sets the height of the line and starts at
    // the page's top.
    EXPECT_EQ(0, image.top);
    const Found after = Find(frame, [](const Rgba& p) { return p.r < 80 && p.g < 80 && p.b < 80; });
    EXPECT_GT(after.bottom, image.bottom) << "the paragraph below the image";

    // The link's relative address is resolved against /banner, which gives /next.html on the same
    // host.
    m_delegate.refused = {Url("/next.html")};
    m_delegate.calls.clear();
    // The press lands in the middle of the image, away from the link's text, so the link has to be
    // found from the image inside it.
    ASSERT_TRUE(port::DialogLayer::PointerPress((image.left + image.right) / 2.0, (image.top + image.bottom) / 2.0));
    ASSERT_TRUE(m_web.Pump([this] { return !m_delegate.calls.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"should 0 " + Url("/next.html")}, m_delegate.calls);
}

} // namespace
