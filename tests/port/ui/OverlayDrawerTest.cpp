/*
 * Draws overlays through OpenGL ES into an off-screen surface and checks the resulting pixels.
 * Tests that use views change them first, then TakeViews ends the turn and copies the published
 * draw list into m_scene; text fields and hand-made items go into m_scene directly. Draw renders
 * the scene and reads the surface into m_pixels, which At and Near then examine. SetUp makes the
 * surface current before any GL call and resets the shared screen, dialog and window state.
 */
#include "port/ui/OverlayDrawer.h"

#include "port/core/Clock.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"
#include "port/graphics/PngWriter.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/OverlayLayout.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/ScreenSize.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using port::OverlayRect;

struct Rgb {
    int r, g, b;
};

// One solid picture per loading frame, each of its own red.
void WriteLoadingImages(const std::string& bundle)
{
    // Red runs from 20 in loading1.png to 200 in loading10.png, so a pixel's red tells which frame
    // was drawn.
    for (int i = 1; i <= 10; ++i) {
        testsupport::SpriteSheet image;
        image.width = 96;
        image.height = 96;
        // Pixels are appended below, so the buffer has to start empty to end at 96 * 96 * 4 =
        // 36864 bytes.
        image.rgba.clear();
        for (int p = 0; p < 96 * 96; ++p)
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(20 * i), 200, 40, 255});
        ASSERT_TRUE(image.Write(bundle + "/loading" + std::to_string(i) + ".png"));
    }
}

class OverlayDrawerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_surface.MakeCurrent());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        port::Clock::SetMonotonicSource([] { return 0.0; }); // the first loading frame
        port::Screen::Set(kWidth, kHeight, 1);
        port::DialogLayer::Reset();
        port::ui::Window::Reset();
        m_scene.viewWidth = kWidth;
        m_scene.viewHeight = kHeight;
    }
    // The clock source is static, so the fixed time would otherwise carry over into later tests.
    void TearDown() override { port::Clock::SetMonotonicSource(nullptr); }

    // What the view layer shows now (the engine's indicator and alerts live there).
    void TakeViews()
    {
        // Ending the turn comes first, so that the list read next includes the views changed since
        // the last one.
        port::ui::Window::EndTurn();
        m_scene.views = port::ui::Window::PublishedDrawList();
    }

    // Nothing here clears the surface, so a second call in one test paints over the first picture.
    void Draw()
    {
        port::OverlayDrawer::Instance().Draw(m_scene);
        m_pixels = m_surface.ReadPixelsTopDown();
    }

    // Reads one pixel, counted from the top left. Fractions are dropped, so 39.5 means column 39.
    // Draw must have run, and the point must lie on the surface, because the index is not checked.
    Rgb At(double x, double y) const
    {
        const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Each channel may differ by up to 3, which leaves room for rounding when colours are blended.
    static bool Near(Rgb a, Rgb b)
    {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    // Kept for a person to look at.
    void SavePicture(const std::string& name) const
    {
        // With the variable unset, no picture is written.
        const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
        if (folder)
            port::PngWriter::Write(std::string(folder) + "/" + name, kWidth, kHeight, m_pixels);
    }

    testsupport::TestRoots m_roots;
    port::EglPbufferContext m_surface{kWidth, kHeight};
    port::OverlayScene m_scene;
    std::vector<uint8_t> m_pixels;
};

TEST_F(OverlayDrawerTest, DrawsTheIndicatorImagesAWebViewAndAnAlertAtTheirFrames)
{
    WriteLoadingImages(m_roots.Bundle());
    port::DialogLayer::SetIndicatorActive(true, 1);
    auto view = std::make_shared<port::ui::WebView>(OverlayRect::Make(20, 20, 300, 200));
    view->SetBackgroundColor(port::ui::Color::Rgba(0, 1, 0, 1));
    port::ui::Window::GameViewController()->RootView()->AddSubview(view);
    // This copy is needed again for the layout below. Its texts and buttons must match the alert
    // shown, or the checked positions would not fit the drawn panel.
    port::AlertOverlay alert;
    alert.hasTitle = true;
    alert.title = "Connection";
    alert.message = "Try again?";
    alert.buttons = {"No", "Yes"};
    port::DialogLayer::ShowAlert(alert.title.c_str(), alert.message, alert.buttons, nullptr);
    TakeViews();
    Draw();
    SavePicture("overlays.png");

    EXPECT_TRUE(Near({0, 255, 0}, At(22, 22))); // the web view's corner
    EXPECT_TRUE(Near({0, 0, 0}, At(18, 22)));

    const port::AlertLayout layout = port::OverlayLayout::Alert(alert, kWidth, kHeight);
    // The panel's grey is 0.95 * 0.97 * 255 = 234.98, so 235 is expected.
    EXPECT_TRUE(Near({235, 235, 235}, At(layout.panel.x + 2, layout.panel.y + 2))); // 0.95 at 0.97 over black
    EXPECT_TRUE(Near({51, 115, 217}, At(layout.buttons[1].x + 1, layout.buttons[1].y + 1)));
}

TEST_F(OverlayDrawerTest, LoadingImagesAreCentredAtHalfSizeOnASmallScreen)
{
    WriteLoadingImages(m_roots.Bundle());
    port::DialogLayer::SetIndicatorActive(true, 1);
    TakeViews();
    Draw();
    // The 96 pixel picture is halved to 48. With 376 pixels on either side that makes a width of
    // 800, and 216 above and below make a height of 480. Red 20 identifies the first frame, and a
    // 1024 by 768 screen keeps the full 96.
    const OverlayRect image = port::OverlayLayout::LoadingImage(96, 96, kWidth, kHeight);
    EXPECT_DOUBLE_EQ(376, image.x);
    EXPECT_DOUBLE_EQ(216, image.y);
    EXPECT_DOUBLE_EQ(48, image.width);
    EXPECT_TRUE(Near({20, 200, 40}, At(image.x + 2, image.y + 2)));
    EXPECT_TRUE(Near({0, 0, 0}, At(image.x - 2, image.y + 2)));
    EXPECT_DOUBLE_EQ(96, port::OverlayLayout::LoadingImage(96, 96, 1024, 768).width);
}

TEST_F(OverlayDrawerTest, SpinnerStandsInForMissingImagesAndOtherTypesDrawNothing)
{
    // Type 2 is active but draws nothing, so the whole surface must still be black.
    port::DialogLayer::SetIndicatorActive(true, 2);
    TakeViews();
    Draw();
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        ASSERT_EQ(0, m_pixels[i] | m_pixels[i + 1] | m_pixels[i + 2]);

    // No loading pictures were written in this test, so type 1 has to fall back to the spinner.
    // Any pixel with some red counts as its ink.
    port::DialogLayer::SetIndicatorActive(true, 1);
    TakeViews();
    Draw();
    int inked = 0;
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        inked += m_pixels[i] != 0;
    EXPECT_GT(inked, 0);
}

TEST_F(OverlayDrawerTest, TextFieldsShowTheirTextAndHideSecureOnes)
{
    port::TextFieldOverlay plain;
    plain.frame = OverlayRect::Make(40, 40, 300, 40);
    plain.fontSize = 24;
    plain.text = "WWWW";
    port::TextFieldOverlay secret = plain;
    secret.frame = OverlayRect::Make(40, 120, 300, 40);
    secret.secure = true;
    secret.text = "WWWW";
    m_scene.textFields = {plain, secret};
    Draw();

    EXPECT_TRUE(Near({255, 255, 255}, At(330, 42)));  // the box beyond the text
    // The frame starts at x 40, and 39.5 reads column 39, so the border lies just outside the
    // frame.
    EXPECT_TRUE(Near({128, 128, 128}, At(39.5, 60))); // the border
    // Counts dark pixels inside a box, leaving out 3 pixels at each edge to keep clear of the
    // border. For the first field that is columns 43 to 336 and rows 43 to 76.
    auto darkPixels = [this](const OverlayRect& box) {
        int dark = 0;
        for (int y = static_cast<int>(box.y) + 3; y < box.y + box.height - 3; ++y)
            for (int x = static_cast<int>(box.x) + 3; x < box.x + box.width - 3; ++x)
                dark += At(x, y).r < 100;
        return dark;
    };
    const int plainInk = darkPixels(plain.frame);
    const int secretInk = darkPixels(secret.frame);
    EXPECT_GT(plainInk, 0);
    EXPECT_GT(secretInk, 0);
    EXPECT_GT(plainInk, secretInk * 2); // four dots hold far less ink than four W's
}

TEST_F(OverlayDrawerTest, AtTwoPixelsPerPointAClippedViewIsCutToItsFrameInPixels)
{
    constexpr double kScale = 2;
    // Screen and scene sizes are in points, so both are divided by the scale while the surface
    // keeps its size in pixels.
    port::Screen::Set(kWidth / kScale, kHeight / kScale, kScale);
    m_scene.viewWidth = kWidth / kScale;
    m_scene.viewHeight = kHeight / kScale;
    m_scene.scale = kScale;
    auto scroll = std::make_shared<port::ui::ScrollView>(OverlayRect::Make(50, 40, 100, 60));
    // The content reaches past the scroll view on all four sides: it spans 30 to 330 by 20 to 320
    // in points, while the scroll view shows only 50 to 150 by 40 to 100.
    auto content = std::make_shared<port::ui::View>(OverlayRect::Make(-20, -20, 300, 300));
    content->SetBackgroundColor(port::ui::Color::Rgba(0, 1, 0, 1));
    scroll->AddSubview(content);
    port::ui::Window::GameViewController()->RootView()->AddSubview(scroll);
    TakeViews();
    Draw();
    SavePicture("overlay-clip-2x.png");

    // Pixels just inside and just outside each edge of the frame (100, 80)-(300, 200).
    const struct {
        // Two of the black points catch particular mistakes. (50, 40) would be green if the clip
        // were left in points, and (420, 300) would be green if the content were not clipped at
        // all.
        int x, y;
        Rgb expected;
    } cases[] = {
        {101, 81, {0, 255, 0}}, {298, 198, {0, 255, 0}}, {98, 81, {0, 0, 0}}, {101, 78, {0, 0, 0}},
        {302, 198, {0, 0, 0}},  {298, 202, {0, 0, 0}},   {50, 40, {0, 0, 0}}, {420, 300, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(c.expected, At(c.x, c.y))) << c.x << "," << c.y;
}

TEST_F(OverlayDrawerTest, GlStateIsPutBack)
{
    // The state is set to recognisable values first: a texture of the test's own, blending off,
    // the colour array on and an unusual current colour.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_BLEND);
    glEnableClientState(GL_COLOR_ARRAY);
    glColor4f(0.5f, 0.25f, 1, 1);
    // One white item gives the drawer something to draw, so that its own state changes come into
    // play.
    port::ui::DrawItem fill;
    fill.frame = OverlayRect::Make(0, 0, 100, 100);
    fill.color = port::ui::Color::White();
    m_scene.views.push_back(fill);
    Draw();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(texture), bound);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    // Index 1 is green. White left over from the fill would read 1 here, not 0.25.
    EXPECT_FLOAT_EQ(0.25f, color[1]);
}

} // namespace
