/*
 * Draws view trees into a test GL context and reads the pixels back, so that layout, clipping and
 * colours are checked as they reach the screen. A test builds its controllers and views, calls
 * DrawFrame, then probes single pixels or counts those near a colour. The context and the screen
 * have the same size at scale 1, so a point in the window is one pixel. The dialog backend and the
 * bar look are shared state, which TearDown puts back for the tests that follow.
 */
#include "port/core/Screen.h"
#include "port/core/Settings.h"
#include "port/graphics/PngWriter.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/BarButtonItem.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/NavigationBar.h"
#include "port/ui/views/NavigationController.h"
#include "port/ui/views/NavigationItem.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "tests/port/ui/ScreenSize.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/render/GlTestContext.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace port::ui;
using testsupport::Rgba;

// Each channel is compared by itself and may differ by the tolerance inclusive; alpha is left out.
bool Near(const Rgba& pixel, int r, int g, int b, int tolerance)
{
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance;
}

// Pixels of the rectangle (window points, scale 1) that are near the colour.
int CountNear(const testsupport::GlTestContext& gl, const Rect& area, int r, int g, int b, int tolerance)
{
    int count = 0;
    // The start is rounded down and the end is exclusive, so an area from 0 with height 32 covers
    // rows 0 to 31.
    for (int y = static_cast<int>(area.y); y < area.y + area.height; ++y)
        for (int x = static_cast<int>(area.x); x < area.x + area.width; ++x)
            count += Near(gl.PixelAt(x, y), r, g, b, tolerance);
    return count;
}

class UiDrawing : public testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, which could not draw without a context;
        // TearDown still runs.
        ASSERT_TRUE(m_gl.IsValid());
        port::Screen::Set(kWidth, kHeight, 1);
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
    }
    void TearDown() override
    {
        NavigationBar::SetBarLook(nullptr);
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded);
    }

    void DrawFrame()
    {
        // Runs posted work first, so that a presentation just begun has taken its steps before the
        // frame is drawn.
        m_screen.RunTurn();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        port::DialogLayer::DrawOverlays();
    }

    void SavePicture(const std::string& name) const
    {
        const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
        // Ends only this helper when no output folder is set: the test is marked as failed but
        // goes on to its pixel checks.
        ASSERT_NE(nullptr, folder);
        std::error_code ignored;
        // The error code keeps this from throwing; if the folder is really missing, the write
        // below fails and reports it.
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(port::PngWriter::Write(std::string(folder) + "/" + name, kWidth, kHeight, m_gl.ReadPixels()));
    }

    testsupport::GlTestContext m_gl{kWidth, kHeight};
    testsupport::ScreenScript m_screen;
};

TEST_F(UiDrawing, NavigationBarLabelButton)
{
    // The account screens' look: the bar colour through the application-wide bar look,
    // a bold dark title, a dark label on a white page, and a Close button in the bar.
    NavigationBar::SetBarLook([](NavigationBar& bar) {
        bar.SetBarTintColor(Color::Rgb255(255, 217, 13));
        bar.SetTranslucent(false);
    });
    auto root = std::make_shared<ViewController>();
    Window::SetRootViewController(root);
    auto page = std::make_shared<ViewController>();
    page->RootView()->SetBackgroundColor(Color::White());
    page->GetNavigationItem()->SetTitle("Sign in");
    auto label = std::make_shared<Label>(Rect::Make(40, 60, 240, 30));
    label->SetText("Your account");
    label->SetTextColor(Color::DarkText());
    page->RootView()->AddSubview(label);

    auto close = std::make_shared<Button>();
    close->SetTitle("Close", Button::State::Normal);
    close->SetTitleFont(Font::System(17));
    close->SetTitleColor(Color::DarkText(), Button::State::Normal);
    close->SetTitleColor(Color::Rgb255(85, 79, 67), Button::State::Highlighted);
    const Size title = TextMeasure::LineSize("Close", Font::System(17));
    // The measured title plus 10 points of width gives the letters room at the sides.
    close->SetFrame(Rect::Make(0, 0, title.width + 10, title.height));
    page->GetNavigationItem()->SetLeftBarButtonItem(std::make_shared<BarButtonItem>(close));

    auto navigation = std::make_shared<NavigationController>(page);
    navigation->Bar()->SetTitleTextAttributes({Font::BoldSystem(16), Color::DarkText(), Color::Clear(), {}});
    root->Present(navigation, true, nullptr);
    DrawFrame();
    SavePicture("UiDrawing.NavigationBarLabelButton.png");

    // The bar: its colour across the top 32 points, the page below it.
    for (int x : {150, 500, 790})
        EXPECT_TRUE(Near(m_gl.PixelAt(x, 2), 255, 217, 13, 2)) << x;
    // Row 31 is the bar's last and row 32 the page's first, which pins the 32-point landscape bar
    // to the pixel.
    EXPECT_TRUE(Near(m_gl.PixelAt(790, 31), 255, 217, 13, 2));
    EXPECT_TRUE(Near(m_gl.PixelAt(790, 32), 255, 255, 255, 2));
    EXPECT_TRUE(m_screen.Shows("Sign in"));
    const Rect titleArea = Rect::Make(300, 0, 200, 32);
    EXPECT_GT(CountNear(m_gl, titleArea, 0, 0, 0, 40), 20); // the bold dark title

    // The label's ink lies inside its frame and nowhere else on the page.
    const Rect labelFrame = label->FrameInWindow();
    // The label lies at 60 in the page and the page starts below the bar, so 60 + 32 = 92.
    ASSERT_DOUBLE_EQ(92, labelFrame.y);
    const int labelInk = CountNear(m_gl, labelFrame, 0, 0, 0, 60);
    EXPECT_GT(labelInk, 20);
    // Equal counts over the frame and over the whole page mean that no dark pixel fell outside the
    // label.
    EXPECT_EQ(labelInk, CountNear(m_gl, Rect::Make(0, 32, kWidth, kHeight - 32), 0, 0, 0, 60));

    // The button's title in the normal colour, then the highlighted one while pressed.
    const Rect button = close->FrameInWindow();
    EXPECT_GT(CountNear(m_gl, button, 0, 0, 0, 40), 10);
    // Blended letter edges cannot pass for the pressed colour: black mixed with the bar down to
    // red 85 has a blue of about 4, far from 67.
    EXPECT_EQ(0, CountNear(m_gl, button, 85, 79, 67, 6));
    ASSERT_TRUE(port::DialogLayer::PointerDown(button.x + button.width / 2, button.y + button.height / 2));
    DrawFrame();
    SavePicture("UiDrawing.NavigationBarLabelButton-pressed.png");
    EXPECT_GT(CountNear(m_gl, button, 85, 79, 67, 6), 10);
    // The pressed colour is lighter than the 40 allowed around black in every channel, so any
    // match would be a title still drawn in the normal colour.
    EXPECT_EQ(0, CountNear(m_gl, button, 0, 0, 0, 40));
    port::DialogLayer::PointerUp(0, 400); // released off the button
    DrawFrame();
    EXPECT_GT(CountNear(m_gl, button, 0, 0, 0, 40), 10);
}

TEST_F(UiDrawing, ScrollViewsCutTheirContentAndStretchedImagesKeepTheirCaps)
{
    auto root = std::make_shared<ViewController>();
    Window::SetRootViewController(root);
    auto scroll = std::make_shared<ScrollView>(Rect::Make(100, 100, 200, 100));
    scroll->SetContentSize({200, 300});
    // Scrolled by 50, the content would reach from y 50 to y 350 if it were not cut, so it runs
    // past the view's 100 to 200 both above and below.
    scroll->SetContentOffset({0, 50});
    auto content = std::make_shared<View>(Rect::Make(0, 0, 200, 300));
    content->SetBackgroundColor(Color::Rgb255(255, 0, 0));
    scroll->AddSubview(content);
    root->RootView()->AddSubview(scroll);

    // A 3 x 3 picture: a red ring around one green pixel, stretched with caps of 1.
    std::vector<uint8_t> ring;
    // Index 4 is the middle of the nine pixels and the only green one.
    for (int i = 0; i < 9; ++i)
        ring.insert(ring.end(),
                    {static_cast<uint8_t>(i == 4 ? 0 : 255), static_cast<uint8_t>(i == 4 ? 255 : 0), 0, 255});
    auto picture = std::make_shared<const Image>(3, 3, std::make_shared<const std::vector<uint8_t>>(ring), 9001);
    auto framed = std::make_shared<ImageView>(picture->Stretchable(1, 1));
    framed->SetFrame(Rect::Make(400, 100, 40, 40));
    root->RootView()->AddSubview(framed);
    DrawFrame();

    struct Probe {
        int x, y;
        int r, g, b;
    };
    // With caps of 1 the ring stays one pixel wide and the green fills the 38 points between.
    // Scaled evenly, each source pixel would cover about 13 points, and the probe at 405, 105
    // would be red.
    const Probe probes[] = {
        {150, 99, 0, 0, 0},    {150, 100, 255, 0, 0}, {150, 199, 255, 0, 0},
        {150, 200, 0, 0, 0},   {99, 150, 0, 0, 0},    {300, 150, 0, 0, 0},   // cut at every side of the scroll view
        {400, 100, 255, 0, 0}, {439, 139, 255, 0, 0}, {420, 100, 255, 0, 0}, // the caps keep their size
        {405, 105, 0, 255, 0}, {420, 120, 0, 255, 0}, {434, 134, 0, 255, 0}, // the middle stretches
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(m_gl.PixelAt(p.x, p.y), p.r, p.g, p.b, 8)) << p.x << "," << p.y;
}

TEST_F(UiDrawing, OlderSystemsFillTheBarWithItsBackgroundColourUnderAnEmptyImage)
{
    // The version is set before the bar is made and drawn, since it decides which of the bar's
    // colours counts.
    port::Settings::Set("system_version", "6.1");
    auto root = std::make_shared<ViewController>();
    Window::SetRootViewController(root);
    auto navigation = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    // The navigation controller exists already, so the look has to reach a bar made before it was
    // set.
    NavigationBar::SetBarLook([](NavigationBar& bar) {
        bar.SetBarTintColor(Color::Rgb255(0, 0, 255)); // ignored before version 7
        bar.SetBackgroundColor(Color::Rgb255(216, 30, 39));
        bar.SetOpaque(true);
        bar.SetBackgroundImage(Image::Empty());
        bar.SetShadowImage(Image::Empty());
    });
    root->Present(navigation, false, nullptr);
    DrawFrame();
    // The empty background image covers nothing, so the background colour shows through, and the
    // blue tint is not seen.
    EXPECT_TRUE(Near(m_gl.PixelAt(400, 10), 216, 30, 39, 2));
    EXPECT_DOUBLE_EQ(216 / 255.0, navigation->Bar()->BarColor().red);
}

} // namespace
