/*
 * Checks which overlay takes a pointer press and how URLs are handed to the system. PointerPress
 * returns true when an overlay takes the press: an alert takes it anywhere, a visible web view
 * inside its frame, the indicator not at all. An alert's answer goes through the main thread
 * queue, so it arrives only once RunPending is called. SetUp fixes an 800 by 480 screen at scale
 * 1, which the literal coordinates rely on.
 */
#include "port/ui/DialogLayer.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/ui/OverlayLayout.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebView.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WaitLimit.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using port::DialogLayer;
using port::OverlayRect;

class DialogLayerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        port::Screen::Set(800, 480, 1);
        DialogLayer::Reset();
    }

    // A web view over the game with a close button in its top right corner; presses on the
    // button are counted.
    std::shared_ptr<port::ui::WebView> ShowWebView(const OverlayRect& frame)
    {
        auto view = std::make_shared<port::ui::WebView>(frame);
        // The button is placed relative to the web view. In a frame at (100, 100) that is 300 wide
        // it starts at x 270, which is 370 to 400 on the screen, so a press at (390, 110) hits it.
        auto close = std::make_shared<port::ui::Button>(OverlayRect::Make(frame.width - 30, 0, 30, 30));
        close->AddAction([this](port::ui::Button&) { ++m_closePresses; });
        view->AddSubview(close);
        port::ui::Window::GameViewController()->RootView()->AddSubview(view);
        return view;
    }

    // The button's action reaches this through the captured fixture, so it may run only while the
    // test is alive.
    int m_closePresses = 0;
};

TEST_F(DialogLayerTest, AlertIsModalAndAButtonPressAnswersWithItsIndex)
{
    std::vector<int> answers;
    DialogLayer::ShowAlert("Title", "Message", {"No", "Yes", "Later"}, [&](int index) { answers.push_back(index); });
    // The web view is added after the alert and fills the screen, yet the alert still gets the
    // presses.
    ShowWebView(OverlayRect::Make(0, 0, 800, 480));

    EXPECT_TRUE(DialogLayer::PointerPress(2, 2)); // outside every button: taken, nothing answered
    ASSERT_EQ(1u, DialogLayer::Alerts().size());

    // The layout is worked out before the press, because the press removes the alert. Button 1 is
    // "Yes", and its centre is pressed.
    const port::AlertLayout layout = port::OverlayLayout::Alert(DialogLayer::Alerts()[0], 800, 480);
    ASSERT_EQ(3u, layout.buttons.size());
    const OverlayRect yes = layout.buttons[1];
    EXPECT_TRUE(DialogLayer::PointerPress(yes.x + yes.width / 2, yes.y + yes.height / 2));
    EXPECT_TRUE(DialogLayer::Alerts().empty());
    EXPECT_TRUE(answers.empty()); // delivered later, through the queue
    port::MainThreadQueue::RunPending();
    EXPECT_EQ(std::vector<int>{1}, answers);
    EXPECT_TRUE(DialogLayer::PointerPress(785, 15)); // the alert is gone: the close button takes it
    EXPECT_EQ(1, m_closePresses);
}

TEST_F(DialogLayerTest, WebViewTakesPressesInsideItsFrameOnly)
{
    // The frame covers x from 100 up to but not including 400, so 99 and 400 both miss. The point
    // (110, 250) is inside the view but off the button, so the count stays 0.
    std::shared_ptr<port::ui::WebView> view = ShowWebView(OverlayRect::Make(100, 100, 300, 200));
    EXPECT_TRUE(DialogLayer::PointerPress(110, 250));
    EXPECT_FALSE(DialogLayer::PointerPress(99, 250));
    EXPECT_FALSE(DialogLayer::PointerPress(400, 250));
    EXPECT_EQ(0, m_closePresses);

    EXPECT_TRUE(DialogLayer::PointerPress(390, 110)); // the close button
    EXPECT_EQ(1, m_closePresses);

    view->SetHidden(true);
    EXPECT_FALSE(DialogLayer::PointerPress(110, 250));
}

TEST_F(DialogLayerTest, IndicatorTakesNoPress)
{
    // The indicator covers the whole screen, so the press in the middle lands on it and is still
    // not taken.
    DialogLayer::SetIndicatorFrame(OverlayRect::Make(0, 0, 800, 480));
    DialogLayer::SetIndicatorActive(true, 0);
    EXPECT_FALSE(DialogLayer::PointerPress(400, 240));
}

TEST_F(DialogLayerTest, RefusedUrlsLeaveOneLogLineWithoutTheUrl)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(DialogLayer::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(1u, log.Count());
    EXPECT_FALSE(log.Contains("passwd"));
    EXPECT_TRUE(DialogLayer::HandOffs().empty());
}

TEST_F(DialogLayerTest, WindowBackendStartsXdgOpenWithTheUrlAsItsOnlyArgument)
{
    testsupport::TestRoots roots;
    const std::string bin = roots.Base() + "/bin";
    const std::string received = roots.Base() + "/received";
    // The script writes its argument count and then each argument, with a bar after each. It fills
    // a temporary file and renames it, so the loop below cannot read a half-written result.
    testsupport::TestRoots::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + received +
                                                             ".tmp\" && mv \"" + received + ".tmp\" \"" + received +
                                                             "\"\n");
    ASSERT_EQ(0, chmod((bin + "/xdg-open").c_str(), 0700));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The new folder goes first so that the script is found before an installed xdg-open. The old
    // path stays behind it because the script itself needs mv.
    setenv("PATH", (bin + ":" + path).c_str(), 1);

    DialogLayer::SetBackend(DialogLayer::Backend::Window);
    // A shell would act on the dollar, backquote, ampersand and semicolon here, so an unchanged
    // URL shows that none was involved.
    const std::string url = "https://example.org/a?b=$(touch%20x)&c=`d`;e";
    EXPECT_TRUE(DialogLayer::OpenURL(url));
    std::string arguments;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(testsupport::kWaitLimitSeconds);
    // The started program may still be running when OpenURL returns, so its result is polled for
    // until the deadline.
    while (!testsupport::TestRoots::ReadFile(received, &arguments) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ("1|" + url + "|", arguments); // one argument, taken literally by no shell
    EXPECT_FALSE(DialogLayer::OpenURL("file:///etc/passwd"));
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // script.
    setenv("PATH", path.c_str(), 1);
}

} // namespace
