/*
 * Checks the error page, the shaded backdrop and the link button on their own, without the popup
 * overlay that normally holds them. Each test adds a view to the root view of a fresh controller
 * and then lets the window draw or deliver a touch. The error page is the order-sensitive one: it
 * makes its icon and label at its first draw, so its bundle has to be written before that and its
 * parts can be read only afterwards. The backdrop is checked twice, first as a formula and then as
 * pixels read back from a GL surface.
 */
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "sdk/notices/CVPopupBackgroundView.h"
#include "sdk/notices/CVPopupCustomButton.h"
#include "sdk/notices/CVPopupErrorView.h"
#include "tests/sdk/notices/FrameMatch.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sdk/SdkBundleFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using noticetest::SameFrame;
using port::ui::Color;
using port::ui::Rect;
using port::ui::Window;

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr const char* kMessage = "The page cannot be shown.";

// Members are destroyed in reverse order, so the fixture's hold on the controller goes before the
// screen script and the roots it was set up under.
class CVPopupSmallViews : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The screen gets the same 800 by 480 as the GL surface further down, which lets the
        // backdrop test read view point (340, 240) as pixel (340, 240).
        port::Screen::Set(kWidth, kHeight, 1);
        m_root = std::make_shared<port::ui::ViewController>();
        Window::SetRootViewController(m_root);
    }

    // The backend is a static setting that outlives a test. The backdrop test switches it to
    // Window, so it is put back here for whichever test runs next.
    void TearDown() override { port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded); }

    // Call this before the first draw of an error page, which takes its text and icon from the
    // bundle. A failed ASSERT in here returns from this helper only; the calling test carries on.
    static void WriteBundle(int iconWidth, int iconHeight)
    {
        testsupport::SdkBundleFixture bundle(port::Paths::Bundle(), "CVPopupResources.bundle");
        ASSERT_TRUE(bundle.WriteStrings({{"CVPopupNetworkError", kMessage}}));
        ASSERT_TRUE(bundle.WriteImage("images/ImageIconNotShow.png", iconWidth, iconHeight));
    }

    // Building the draw list is what makes the page create its parts, so a view returned from here
    // already has its icon and label.
    std::shared_ptr<CVPopupErrorView> ShownErrorView(const Rect& frame)
    {
        auto view = std::make_shared<CVPopupErrorView>(frame);
        m_root->RootView()->AddSubview(view);
        Window::BuildDrawList();
        return view;
    }

    testsupport::TestRoots m_roots;
    testsupport::ScreenScript m_screen;
    std::shared_ptr<port::ui::ViewController> m_root;
};

// Icon and label are placed as a pair: the icon's middle sits 25 points above the page's middle
// and the label starts 10 below the icon. For 320 x 480 and a 100 x 80 icon that is x = (320 -
// 100) / 2 = 110, y = 240 - 25 - 40 = 175, and a label at 175 + 80 + 10 = 265.
TEST_F(CVPopupSmallViews, TheErrorPageCentresItsIconAndMessageAndFollowsARotation)
{
    WriteBundle(100, 80);
    auto view = std::make_shared<CVPopupErrorView>(Rect::Make(12, 34, 320, 480));
    EXPECT_EQ(nullptr, view->errorView()); // built when first drawn
    EXPECT_EQ(Color::Clear(), view->BackgroundColor());
    m_root->RootView()->AddSubview(view);
    Window::BuildDrawList();
    ASSERT_NE(nullptr, view->errorView());
    EXPECT_DOUBLE_EQ(12, view->posX());
    EXPECT_DOUBLE_EQ(34, view->posY());
    // The outer view keeps its offset of (12, 34), while the inner page starts at (0, 0) because
    // its frame is relative to that view.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), view->errorView()->Frame()));
    EXPECT_EQ(Color::White(), view->errorView()->BackgroundColor());
    EXPECT_TRUE(SameFrame(Rect::Make(110, 175, 100, 80), view->errorImageView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(10, 265, 300, 50), view->errorLabel()->Frame()));
    const port::ui::Label& label = *view->errorLabel();
    EXPECT_EQ(kMessage, label.Text());
    EXPECT_EQ(port::ui::Font::System(16), label.GetFont());
    EXPECT_EQ(Color::Rgb255(57, 45, 45), label.TextColor());
    EXPECT_EQ(port::ui::TextAlignment::Center, label.Alignment());
    EXPECT_EQ(0, label.NumberOfLines());
    EXPECT_TRUE(m_screen.Shows(kMessage));

    // The parts exist by now, so the turn moves them at once, before another draw. At 480 x 320
    // the icon goes to x = (480 - 100) / 2 = 190 and y = 160 - 25 - 40 = 95, and the label keeps
    // 10 points on each side: 480 - 20 = 460.
    view->deviceOrientationDidChange(Rect::Make(0, 45, 480, 320));
    EXPECT_TRUE(SameFrame(Rect::Make(0, 45, 480, 320), view->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 480, 320), view->errorView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(190, 95, 100, 80), view->errorImageView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(10, 185, 460, 50), view->errorLabel()->Frame()));
    EXPECT_DOUBLE_EQ(320, view->size().width); // the size it was made with
    EXPECT_DOUBLE_EQ(480, view->size().height);
    Window::BuildDrawList();
    EXPECT_EQ(1u, view->Subviews().size()); // built once
}

TEST_F(CVPopupSmallViews, AnErrorPageRotatedBeforeItsFirstDrawIsBuiltAtItsFirstSize)
{
    WriteBundle(100, 80);
    auto view = std::make_shared<CVPopupErrorView>(Rect::Make(0, 0, 320, 480));
    // A hidden view is passed over when the draw list is built, which delays the creation of its
    // parts until after the turn.
    view->SetHidden(true);
    m_root->RootView()->AddSubview(view);
    Window::BuildDrawList();
    view->deviceOrientationDidChange(Rect::Make(0, 0, 480, 320));
    EXPECT_EQ(nullptr, view->errorView());
    view->SetHidden(false);
    Window::BuildDrawList();
    ASSERT_NE(nullptr, view->errorView());
    // Building uses the size remembered from construction, not the turned frame, so the parts come
    // out as for 320 x 480 although the view was told of 480 x 320.
    EXPECT_TRUE(SameFrame(Rect::Make(0, 0, 320, 480), view->errorView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(110, 175, 100, 80), view->errorImageView()->Frame()));
}

TEST_F(CVPopupSmallViews, WithoutItsBundleTheErrorPageHasAnEmptyIconAndNoText)
{
    // WriteBundle is left out on purpose. The missing icon counts as 0 x 0 and the usual rule
    // still applies: x = 320 / 2 = 160, y = 240 - 25 = 215, and the label 10 points lower at 225.
    // Both parts exist, so callers need no null check for them.
    std::shared_ptr<CVPopupErrorView> view = ShownErrorView(Rect::Make(0, 0, 320, 480));
    EXPECT_TRUE(SameFrame(Rect::Make(160, 215, 0, 0), view->errorImageView()->Frame()));
    EXPECT_TRUE(SameFrame(Rect::Make(10, 225, 300, 50), view->errorLabel()->Frame()));
    EXPECT_EQ("", view->errorLabel()->Text());
}

TEST_F(CVPopupSmallViews, TheBackdropIsClearAtItsCentreAndDarkensToThreeQuartersBlack)
{
    // Beyond the view's corners (288 points out) only the shade's rule can be asked.
    const port::ui::Size size{480, 320};
    // The expected alpha grows evenly with distance up to 0.75 at 320 points and stays there: 160
    // gives 0.75 * 160 / 320 = 0.375, and 500 is held at 0.75.
    struct Probe {
        double distance;
        double alpha;
    };
    // The offsets 0.6 and 0.8 form a direction of length one (0.36 + 0.64 = 1), so each point lies
    // exactly p.distance from the centre (240, 160) while both axes take part.
    for (const Probe& p : {Probe{0, 0}, Probe{160, 0.375}, Probe{240, 0.5625}, Probe{320, 0.75}, Probe{500, 0.75}})
        EXPECT_NEAR(p.alpha, CVPopupBackgroundView::shadeAlpha(size, {240 + p.distance * 0.6, 160 + p.distance * 0.8}),
                    1e-9)
            << p.distance;

    testsupport::GlTestContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.IsValid());
    // The shade has to be really drawn for the pixels to be read, hence the Window backend, chosen
    // before the backdrop is added.
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
    auto backdrop = std::make_shared<CVPopupBackgroundView>(Rect::Make(100, 80, 480, 320));
    m_root->RootView()->AddSubview(backdrop);
    m_screen.RunTurn();
    glViewport(0, 0, kWidth, kHeight);
    // The white clear has to come before the overlays are drawn: the black shade blends over it,
    // and each grey value then gives the alpha directly.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    port::DialogLayer::DrawOverlays();

    // White under the shade: 255 * (1 - alpha).
    auto grey = [&gl](double x, double y) {
        // The cast drops the fraction, so 100.5 reads pixel 100, whose middle lies at 100.5. The
        // expected distances can therefore stay whole, with a few grey levels of tolerance for the
        // half point.
        return static_cast<int>(gl.PixelAt(static_cast<int>(x), static_cast<int>(y)).r);
    };
    // The backdrop starts at (100, 80), which puts its centre at (100 + 240, 80 + 160). The left
    // edge expects 255 * 0.4375, about 112, and the top edge 255 * 0.625, about 159.
    EXPECT_NEAR(255, grey(340, 240), 3);                                              // the centre
    EXPECT_NEAR(255 * (1 - 0.5625), grey(100.5, 240), 4);                             // 240 points to the left
    EXPECT_NEAR(255 * (1 - 0.75 * 160 / 320), grey(340, 80.5), 4);                    // 160 points up
    EXPECT_NEAR(255 * (1 - 0.75 * std::hypot(240, 160) / 320), grey(100.5, 80.5), 4); // a corner
    EXPECT_NEAR(255, grey(90, 240), 1);                                               // outside the view
}

TEST_F(CVPopupSmallViews, ACustomButtonHandsItsLinkToItsAction)
{
    auto button = std::make_shared<CVPopupCustomButton>(Rect::Make(0, 0, 200, 100));
    button->setLink("http://[selfLink]http://x/page");
    std::string touched;
    // The action receives the plain Button type, so the link is reached by a cast to the custom
    // class. The string is captured by reference and stays empty if the action does not run.
    button->AddAction([&touched](port::ui::Button& sender) {
        if (auto* custom = dynamic_cast<CVPopupCustomButton*>(&sender))
            touched = custom->link();
    });
    m_root->RootView()->AddSubview(button);
    // Press and release both fall on the middle of the 200 x 100 button. The link has to arrive
    // unchanged, with its [selfLink] prefix still on it.
    ASSERT_TRUE(port::ui::Window::PressOverGame({100, 50}));
    port::ui::Window::EndTouch({100, 50});
    EXPECT_EQ("http://[selfLink]http://x/page", touched);
}

} // namespace
