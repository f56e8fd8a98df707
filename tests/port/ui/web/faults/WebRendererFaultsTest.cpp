// Web views whose page renderer breaks its protocol: the renderer beside this program is a
// fake that reads its fault from the page's address (web/faults/FakeWebRenderer.cpp). Each
// fault ends in the view's load failure with one line naming why, and no renderer is left;
// the game's frames go on throughout, since nothing waits on the renderer.
#include "port/core/Clock.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/ChildProcesses.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/net/WebPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ChildProcesses;
using testsupport::RecordingWebDelegate;

constexpr const char* kStopped = "the page renderer was stopped: ";
constexpr const char* kUnreadable =
    "it sent what cannot be read: a message does not hold its kind's fields; it was stopped";
constexpr const char* kNotAskedFor = "it sent a reply that was not asked for; it was stopped";

struct Fault {
    const char* name;
    const char* why;
};

class WebRendererFaults : public testsupport::WebViewFixture {
  protected:
    void SetUp() override
    {
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Window);
        // The deadline of a renderer's call runs on this clock: only the test moves it.
        port::Clock::SetMonotonicSource([this] { return m_now; });
    }
    void TearDown() override
    {
        port::Clock::SetMonotonicSource({});
        port::DialogLayer::SetBackend(port::DialogLayer::Backend::Recorded);
    }

    // A view that loads the page whose fake renderer has the fault.
    std::shared_ptr<port::ui::WebView> Open(const std::string& fault)
    {
        m_delegate = std::make_unique<RecordingWebDelegate>();
        const std::string path = "/faults/" + fault;
        testsupport::WebPages::Serve(m_publisher, path, "<p>A page</p>");
        std::shared_ptr<port::ui::WebView> view = MakeView(*m_delegate);
        view->LoadRequest(Url(path));
        return view;
    }

    // Frames, as the main loop runs them, until `done`; the number run.
    int FramesUntil(const std::function<bool()>& done)
    {
        int frames = 0;
        EXPECT_TRUE(m_web.Pump([&] {
            ++frames;
            return done();
        }));
        return frames;
    }

    static std::string Line(const std::string& fault, const std::string& why)
    {
        return "WebPagePainter : [" + Url("/faults/" + fault) + "] " + kStopped + why;
    }

    double m_now = 1000;
    std::unique_ptr<RecordingWebDelegate> m_delegate;
};

// Faults before the page is shown: unreadable frames (a length past the limit, an unknown
// kind, fields cut short or running past their frame, a number that is not one), replies of
// the wrong kind, a document size past any page, a frame cut off by the renderer's end, and
// a crash while laying out.
TEST_F(WebRendererFaults, EachFaultFailsTheLoadWithOneLineNamingWhy)
{
    const Fault faults[] = {
        {"length-out-of-range", "it sent what cannot be read: a message's length is out of range; it was stopped"},
        {"unknown-kind", kUnreadable},
        {"fields-cut-short", kUnreadable},
        {"text-past-its-frame", kUnreadable},
        {"not-a-number", kUnreadable},
        {"request-kind", kNotAskedFor},
        {"reply-not-asked-for", kNotAskedFor},
        {"huge-document", "it sent a document size out of range; it was stopped"},
        {"cut-then-closed", "it closed its channel; it ended with status 0"},
        {"dies-laying-out", "it closed its channel; it ended by signal 11"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        testsupport::LogCapture log;
        std::shared_ptr<port::ui::WebView> view = Open(fault.name);
        FramesUntil([&] { return m_delegate->Ends() > 0 && log.Count() > 0; });
        EXPECT_EQ("fail -1", m_delegate->calls.back());
        EXPECT_EQ(1, m_delegate->Ends());
        EXPECT_FALSE(view->IsLoading());
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count(Line(fault.name, fault.why)));
        EXPECT_EQ("", ChildProcesses::OfThisThread());
        view->RemoveFromSuperview();
    }
}

// A renderer that never answers, or stops in the middle of a frame: the frames go on with the
// load still pending, however many are drawn, until the call's deadline passes.
TEST_F(WebRendererFaults, ASilentRendererFailsTheLoadAtItsDeadlineWhileFramesGoOn)
{
    for (const char* fault : {"silent", "cut-then-silent"}) {
        SCOPED_TRACE(fault);
        testsupport::LogCapture log;
        std::shared_ptr<port::ui::WebView> view = Open(fault);
        FramesUntil([] { return !ChildProcesses::OfThisThread().empty(); });
        constexpr int kFramesWhileSilent = 50;
        int frames = 0;
        FramesUntil([&] { return ++frames >= kFramesWhileSilent; });
        EXPECT_TRUE(view->IsLoading());
        EXPECT_EQ(0, m_delegate->Ends());
        EXPECT_EQ(0u, log.Count());

        m_now += 3600;
        FramesUntil([&] { return m_delegate->Ends() > 0; });
        EXPECT_EQ("fail -1", m_delegate->calls.back());
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count(Line(fault, "it missed the deadline of a call; it was stopped")));
        EXPECT_EQ("", ChildProcesses::OfThisThread());
        view->RemoveFromSuperview();
    }
}

// Faults once the page is shown (a crash while painting, a picture larger than the shared
// memory that carries it): the renderer is stopped with one line, the view lets the page go
// and draws on without a picture, and the page's failure reaches the delegate once, as a
// load's, so that the game takes its failure path rather than showing a frozen page.
TEST_F(WebRendererFaults, AFaultAfterThePageIsShownStopsTheRendererWithOneLine)
{
    const Fault faults[] = {
        {"dies-painting", "it closed its channel; it ended by signal 11"},
        {"picture-past-the-shared-memory", "it sent a picture of another size; it was stopped"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        testsupport::LogCapture log;
        std::shared_ptr<port::ui::WebView> view = Open(fault.name);
        FramesUntil([&] { return log.Count() > 0 && m_delegate->Ends() == 2; });
        constexpr int kFramesAfter = 20;
        int frames = 0;
        FramesUntil([&] { return ++frames >= kFramesAfter; });
        EXPECT_EQ("", ChildProcesses::OfThisThread());
        const std::vector<std::string> ends = {"finish " + Url("/faults/" + std::string(fault.name)), "fail -1"};
        EXPECT_EQ(ends, std::vector<std::string>(m_delegate->calls.end() - 2, m_delegate->calls.end()));
        EXPECT_EQ(2, m_delegate->Ends());
        EXPECT_FALSE(view->IsLoading());
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.Count(Line(fault.name, fault.why)));
        view->RemoveFromSuperview();
    }
}

} // namespace
