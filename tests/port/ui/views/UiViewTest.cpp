/*
 * Builds small view trees and images by hand and reads back what the view layer makes of them:
 * window positions, hit tests, ownership, the picture or animated value of the moment, draw items
 * and rendered pixels. Where time matters, a ScreenScript stands for the clock and the main loop:
 * Advance moves the time, and RunTurn delivers what was posted, such as an animation's completion.
 * The text tests compare measured widths with the ink found in the pixels, allowing a few points
 * for the empty space beside the glyphs.
 */
#include "port/core/Screen.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/OverlayDrawer.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageText.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ScrollView.h"
#include "port/ui/views/TextMeasure.h"
#include "port/ui/views/ViewAnimation.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/ScreenScript.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/render/ImageInk.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/SpriteSheet.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace port::ui;

std::shared_ptr<View> MakeView(double x, double y, double width, double height)
{
    return std::make_shared<View>(Rect::Make(x, y, width, height));
}

// A 1 x 1 picture whose red channel tells the frames apart.
std::shared_ptr<const Image> Frame(uint8_t red)
{
    // Static, so the ids go on rising from call to call: the first picture gets 1001 and no two
    // made here share one.
    static uint64_t id = 1000;
    auto pixels = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{red, 0, 0, 255});
    return std::make_shared<const Image>(1, 1, pixels, ++id);
}

// Compares the origin only; the width and height of the rect play no part.
bool NearPoint(const Rect& rect, double x, double y)
{
    return std::abs(rect.x - x) < 1e-9 && std::abs(rect.y - y) < 1e-9;
}

TEST(UiView, FramesNestThroughSuperviewsAndScrollOffsets)
{
    auto outer = MakeView(100, 50, 400, 300);
    auto scroll = std::make_shared<ScrollView>(Rect::Make(10, 20, 200, 100));
    auto inner = MakeView(5, 150, 40, 40);
    outer->AddSubview(scroll);
    scroll->AddSubview(inner);
    // The origins add up: 100 + 10 + 5 across and 50 + 20 + 150 down.
    EXPECT_TRUE(NearPoint(inner->FrameInWindow(), 115, 220));

    scroll->SetContentSize({200, 400});
    // The content is 400 high in a view of 100, so 120 is within the scrollable 300. It lifts the
    // child from 220 to 100 in the window, and from below the scroll view's lower edge into its
    // visible part.
    scroll->SetContentOffset({0, 120});
    EXPECT_TRUE(NearPoint(inner->FrameInWindow(), 115, 100));
    // The way back takes off the child's window origin: 120 - 115 and 110 - 100.
    const Point local = inner->ConvertFromWindow({120, 110});
    EXPECT_DOUBLE_EQ(5, local.x);
    EXPECT_DOUBLE_EQ(10, local.y);
    // The hit test walks the same offsets: (120, 110) lands on the scrolled child.
    EXPECT_EQ(inner, outer->HitTest(outer->ConvertFromWindow({120, 110})));
}

TEST(UiView, HiddenNearlyTransparentOrNonInteractiveViewsTakeNoPress)
{
    struct Case {
        const char* name;
        std::function<void(View&)> change;
        bool childTakes;
    };
    // The two alpha cases bracket the limit below which a view takes no press: it lies between
    // 0.005 and 0.02.
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.SetHidden(true); }, false},
        {"alpha 0.005", [](View& v) { v.SetAlpha(0.005); }, false},
        {"alpha 0.02", [](View& v) { v.SetAlpha(0.02); }, true},
        {"no interaction", [](View& v) { v.SetUserInteractionEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so no change carries over. In the parent's coordinates the
        // child spans 50 to 150 and the grandchild 60 to 80: (65, 65) is in all three, (120, 120)
        // misses the grandchild.
        auto parent = MakeView(0, 0, 200, 200);
        auto child = MakeView(50, 50, 100, 100);
        auto grandchild = MakeView(10, 10, 20, 20);
        child->AddSubview(grandchild);
        parent->AddSubview(child);
        c.change(*child);
        // A child that refuses lets the press fall through to the parent; the hit test does not
        // come back empty.
        const std::shared_ptr<View> expected = c.childTakes ? grandchild : parent;
        EXPECT_EQ(expected, parent->HitTest({65, 65})) << c.name; // the subtree goes with its root
        EXPECT_EQ(c.childTakes ? child : parent, parent->HitTest({120, 120})) << c.name;
    }
}

TEST(UiView, BringToFrontAndViewWithTagSearchDepthFirst)
{
    auto root = MakeView(0, 0, 100, 100);
    auto a = MakeView(0, 0, 10, 10);
    auto b = MakeView(0, 0, 10, 10);
    auto c = MakeView(0, 0, 10, 10);
    // Smaller than its parent on purpose: (7, 7) lies outside it, so the hit test below ends at
    // the parent.
    auto deepInA = MakeView(0, 0, 5, 5);
    a->AddSubview(deepInA);
    for (const auto& v : {a, b, c})
        root->AddSubview(v);
    deepInA->SetTag(7);
    b->SetTag(7);
    EXPECT_EQ(deepInA, root->ViewWithTag(7)); // a's subtree comes before b
    EXPECT_EQ(nullptr, root->ViewWithTag(8));

    root->BringSubviewToFront(a);
    EXPECT_EQ((std::vector<std::shared_ptr<View>>{b, c, a}), root->Subviews());
    EXPECT_EQ(a, root->HitTest({7, 7})); // the front view takes the press
    EXPECT_EQ(b, root->ViewWithTag(7));  // z-order changed the search
    // Inserting a view that is already a subview moves it; the list still holds three entries.
    root->InsertSubview(a, 0);
    EXPECT_EQ((std::vector<std::shared_ptr<View>>{a, b, c}), root->Subviews());
}

TEST(UiView, RemovingAViewThatNothingElseHoldsFreesIt)
{
    auto root = MakeView(0, 0, 100, 100);
    // Weak pointers watch the views without keeping them alive. When the block ends, the tree is
    // the only owner left.
    std::weak_ptr<View> child;
    std::weak_ptr<View> grandchild;
    {
        auto made = MakeView(0, 0, 10, 10);
        auto below = MakeView(0, 0, 5, 5);
        made->AddSubview(below);
        root->AddSubview(made);
        child = made;
        grandchild = below;
    }
    ASSERT_FALSE(child.expired());
    // The pointer from lock() lives until the end of the statement, so the view outlasts its own
    // removal and is freed right after it.
    child.lock()->RemoveFromSuperview();
    EXPECT_TRUE(child.expired());
    EXPECT_TRUE(grandchild.expired());
    EXPECT_TRUE(root->Subviews().empty());

    // Moving a view to another superview keeps it alive and leaves the first one.
    auto moved = MakeView(0, 0, 10, 10);
    auto other = MakeView(0, 0, 10, 10);
    root->AddSubview(moved);
    // A view has one superview at a time: adding it here takes it out of the first one.
    other->AddSubview(moved);
    EXPECT_TRUE(root->Subviews().empty());
    EXPECT_EQ(other.get(), moved->Superview());
    other.reset();
    EXPECT_EQ(nullptr, moved->Superview()); // a freed superview leaves no dangling link
}

TEST(UiView, ImageAnimationPicksItsFrameByTheClock)
{
    testsupport::ScreenScript screen;
    std::vector<std::shared_ptr<const Image>> frames;
    for (uint8_t i = 0; i < 8; ++i)
        frames.push_back(Frame(i));
    auto still = Frame(200);
    ImageView view(still);
    view.SetAnimationImages(frames);
    // Eight frames in one second last 0.125 s each: 0.124 is still frame 0, 0.4 / 0.125 = 3.2
    // gives frame 3, and 2.4 wraps round to 0.4 and frame 3 again.
    view.SetAnimationDuration(1.0);
    view.StartAnimating();
    struct Step {
        double at;
        int frame; // -1: the still image
    };
    for (const Step& step : {Step{0.0, 0}, Step{0.124, 0}, Step{0.4, 3}, Step{0.999, 7}, Step{1.0, 0}, Step{2.4, 3}}) {
        // Advance takes a difference while the steps are counted from the start, which is taken to
        // be at 100 on the script's clock. From 0.124 to 0.4 it moves by 0.276.
        screen.Advance(step.at - (screen.Now() - 100.0));
        EXPECT_EQ(frames[static_cast<size_t>(step.frame)], view.ShownImage()) << step.at;
    }
    EXPECT_TRUE(view.IsAnimating()); // repeat count 0: without end

    view.SetAnimationRepeatCount(1);
    // Stopping and starting again begins the run anew at the present time: half a second later
    // frame 4 shows. Counted on from the old start it would be 2.9 s, and frame 7.
    view.StopAnimating();
    view.StartAnimating();
    screen.Advance(0.5);
    EXPECT_EQ(frames[4], view.ShownImage());
    screen.Advance(0.5);
    // The single round ends by itself when its second is over, without a call to StopAnimating,
    // and the still picture returns.
    EXPECT_FALSE(view.IsAnimating());
    EXPECT_EQ(still, view.ShownImage());
    view.StopAnimating();
    EXPECT_EQ(still, view.ShownImage());
}

TEST(UiView, FrameAndAlphaAnimationsFollowTheClockAndCompleteOnTheMainLoop)
{
    testsupport::ScreenScript screen;
    auto view = MakeView(0, 0, 100, 40);
    std::vector<bool> completions;
    ViewAnimation::Target target;
    target.frame = Rect::Make(200, 100, 100, 40);
    target.alpha = 0.0;
    ViewAnimation::Animate(view, target, 0.5, [&](bool finished) { completions.push_back(finished); });
    screen.Advance(0.25);
    // Half of the 0.5 s has passed and the values move linearly: x is halfway from 0 to 200, y
    // from 0 to 100, and alpha from 1 to 0.
    EXPECT_DOUBLE_EQ(100, view->Frame().x);
    EXPECT_DOUBLE_EQ(50, view->Frame().y);
    EXPECT_DOUBLE_EQ(0.5, view->Alpha());
    screen.Advance(0.25);
    EXPECT_DOUBLE_EQ(200, view->Frame().x);
    EXPECT_TRUE(completions.empty()); // posted for the next turn
    screen.RunTurn();
    EXPECT_EQ(std::vector<bool>{true}, completions);

    // A new animation of the view takes over: the old one completes unfinished.
    ViewAnimation::Animate(view, target, 1.0, [&](bool finished) { completions.push_back(finished); });
    // A target without an alpha animates the frame alone, and the completion may be null.
    ViewAnimation::Animate(view, ViewAnimation::Target{Rect::Make(0, 0, 100, 40), std::nullopt}, 1.0, nullptr);
    screen.RunTurn();
    EXPECT_EQ((std::vector<bool>{true, false}), completions);

    // A cross-dissolve makes its changes at once and fades the view in.
    bool changed = false;
    // Not 1, so that the check at the end can tell a fade back to the view's own alpha from a fade
    // to full.
    view->SetAlpha(0.8);
    ViewAnimation::CrossDissolve(
        view, 0.3, [&] { changed = true; }, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_DOUBLE_EQ(0, view->Alpha());
    screen.Advance(0.3);
    EXPECT_NEAR(0.8, view->Alpha(), 1e-9);
}

TEST(UiView, BundleImagesAreSizedInPixelsAndAMissingOneLogsOneLineAndDrawsNothing)
{
    testsupport::TestRoots roots;
    testsupport::ScreenScript screen;
    const std::string name = "CVSignResources.bundle/images/ImageActivityIndicator0.png";
    ASSERT_TRUE(testsupport::SpriteSheet::Gradient(24, 12).Write(roots.Bundle() + "/" + name));
    std::shared_ptr<const Image> image = Image::Named(name);
    ASSERT_NE(nullptr, image);
    EXPECT_DOUBLE_EQ(24, image->GetSize().width);
    EXPECT_DOUBLE_EQ(12, image->GetSize().height);
    // The left cap of 60 is more than the width of 24 and comes back as 24; the top cap of 5 fits
    // the height of 12 and stays.
    std::shared_ptr<const Image> capped = image->Stretchable(60, 5);
    EXPECT_EQ(24, capped->LeftCap()); // cut to the picture
    EXPECT_EQ(5, capped->TopCap());
    EXPECT_EQ(image->PixelsId(), capped->PixelsId());

    testsupport::LogCapture log;
    // A name with no file behind it, one that climbs out of the bundle and an absolute path: each
    // gives null and one log line.
    for (const std::string& bad : {std::string("CVSignResources.bundle/images/ImageIconNotShow.png"),
                                   std::string("../outside.png"), std::string("/etc/passwd")}) {
        EXPECT_EQ(nullptr, Image::Named(bad)) << bad;
    }
    EXPECT_EQ(3u, log.Count());
    EXPECT_TRUE(log.Contains("ImageIconNotShow.png"));

    auto controller = std::make_shared<ViewController>();
    Window::SetRootViewController(controller);
    auto view = std::make_shared<ImageView>(Image::Named("CVSignResources.bundle/images/missing.png"));
    // A real area, so that the draw list lacks the picture for want of an image and not for want
    // of room.
    view->SetFrame(Rect::Make(0, 0, 50, 50));
    controller->RootView()->AddSubview(view);
    for (const DrawItem& item : Window::BuildDrawList())
        EXPECT_NE(DrawItem::Kind::Image, item.kind);
    // One line more than the three above, from the failed load; building the draw list adds none.
    EXPECT_EQ(4u, log.Count());
}

TEST(UiView, MeasuredTextAndDrawnInkAgreeInWidth)
{
    testsupport::GlTestContext gl(800, 480);
    ASSERT_TRUE(gl.IsValid());
    port::Screen::Set(800, 480, 1);
    testsupport::ScreenScript screen;
    port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
    auto controller = std::make_shared<ViewController>();
    Window::SetRootViewController(controller);
    testsupport::TextSamples samples;
    for (const std::string text : {"Close", "Reload", "Network error"}) {
        const Font font = Font::System(17);
        const Size measured = TextMeasure::LineSize(text, font);
        ASSERT_GT(measured.width, 0) << text;
        // The box is just as wide as the measured text, so a width measured too small would leave
        // the drawn line no room.
        auto label = std::make_shared<Label>(Rect::Make(100, 100, measured.width, measured.height));
        label->SetText(text);
        label->SetFont(font);
        label->SetTextColor(Color::White());
        controller->RootView()->AddSubview(label);
        screen.RunTurn();
        // Black under white text, and wiped on every round, so the ink found belongs to this text
        // alone.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        port::DialogLayer::DrawOverlays();
        // The region starts 50 left of the label and 10 above it, so ink that strays out of the
        // box is seen too. Ink positions count from the region's left edge, hence the + 50 below.
        const testsupport::InkPicture picture = testsupport::ReadRegion(gl, 50, 90, 300, 40);
        samples.Keep(text, picture);
        const testsupport::InkBounds ink = testsupport::FindInk(picture);
        ASSERT_FALSE(ink.empty) << text;
        // The measured width is the advance width: the first glyph's left and the last
        // glyph's right side bearing carry no ink, a point or two at this size.
        EXPECT_LE(ink.Width(), measured.width) << text;
        EXPECT_GE(ink.Width(), measured.width - 2) << text;
        EXPECT_GE(ink.left + 50, 100) << text; // inside the measured box, on one line
        EXPECT_LE(ink.right + 50, 100 + measured.width) << text;
        EXPECT_EQ(1, testsupport::InkRowCount(picture)) << text;
        // The next text goes to the same place and must not be drawn over this one.
        label->RemoveFromSuperview();
    }
}

TEST(UiView, TextDrawnIntoAnImageStartsAtItsBoxTakesItsColourAndIsCutAtTheEdges)
{
    const std::shared_ptr<const Image> grey = Image::FromPixels(120, 40, std::vector<uint8_t>(120 * 40 * 4, 128));
    const Font font = Font::BoldSystem(20);
    const Size measured = TextMeasure::LineSize("Close", font);

    // The box reaches to 150 by 50, past the picture's right and lower edges, yet the result keeps
    // the size of 120 by 40.
    const std::shared_ptr<const Image> white =
        ImageText::Draw(*grey, "Close", font, Color::White(), Rect::Make(30, 10, 120, 40));
    ASSERT_EQ(120, white->Width());
    ASSERT_EQ(40, white->Height());
    const testsupport::ImageInk drawn = testsupport::InkDrawnInto(*grey, *white);
    ASSERT_FALSE(drawn.bounds.empty);
    EXPECT_GE(drawn.bounds.left, 30);
    EXPECT_GE(drawn.bounds.top, 10);
    EXPECT_LE(drawn.bounds.right, 30 + measured.width);
    EXPECT_GE(drawn.bounds.Width(), measured.width - 3);
    EXPECT_GT(drawn.red, 0.9);
    EXPECT_EQ(grey->Pixels(), std::vector<uint8_t>(120 * 40 * 4, 128)); // the original is untouched

    // A box that starts left of the picture and low in it: what lies outside is cut.
    const std::shared_ptr<const Image> black =
        ImageText::Draw(*grey, "Close", font, Color::Black(), Rect::Make(-6, 30, 120, 40));
    // From y 30 only ten rows of the picture are left, and the first six columns of the box lie
    // outside it. The ink therefore begins at column 0 and is narrower than in the first drawing.
    const testsupport::ImageInk cut = testsupport::InkDrawnInto(*grey, *black);
    ASSERT_FALSE(cut.bounds.empty);
    EXPECT_EQ(0, cut.bounds.left);
    EXPECT_GE(cut.bounds.top, 30);
    EXPECT_LT(cut.red, 0.1);
    EXPECT_LT(cut.bounds.Width(), drawn.bounds.Width());
}

} // namespace
