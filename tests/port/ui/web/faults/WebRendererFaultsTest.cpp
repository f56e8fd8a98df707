// Web views whose page renderer breaks its protocol or misbehaves: the renderer beside this
// program is a fake that reads its fault from the page's address
// (web/faults/FakeWebRenderer.cpp). Each fault ends in the view's load failure with one line
// naming why, and no renderer is left; the game's frames go on throughout, since nothing
// waits on the renderer.
#include "port/core/Clock.h"
#include "port/core/Settings.h"
#include "port/ui/DialogLayer.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebView.h"
#include "tests/port/ui/web/WebViewFixture.h"
#include "tests/support/app/ChildProcesses.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/app/standins/WebPageRun.h"
#include "tests/support/net/WebPages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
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

    // Runs frames until the view's load ends.
    void FramesUntilTheLoadEnds()
    {
        FramesUntil([&] { return m_delegate->Ends() > 0; });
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
        {"address-too-long", kUnreadable},
        {"log-line-too-long", kUnreadable},
        {"reply-too-long", "it sent what cannot be read: a message's length is out of range; it was stopped"},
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
// load still pending, however many are drawn, until the call's wall-clock backstop passes.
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

        FramesUntil([&] {
            m_now += 1;
            return m_delegate->Ends() > 0;
        });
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
        {"picture-height-wrong", "it sent a picture of another size; it was stopped"},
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

// The renderer this thread started.
std::string Child()
{
    return ChildProcesses::NewestOfThisThread();
}

// Waits, running no frame (so the game reads nothing), until the process takes the name.
bool NamedWithoutFrames(const std::string& pid, const std::string& name)
{
    for (int wait = 0; wait < 60000; ++wait) {
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string current;
        std::getline(comm, current);
        if (current == name)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A renderer that waits (using no CPU time) is given the wall-clock backstop of a call,
// however long the call's CPU time is: twenty times that across the game's turns, and a stall
// of the game's own of an hour, which counts as one short turn, do not fail the page; it shows
// once the renderer answers.
TEST_F(WebRendererFaults, AWaitingRendererHasTheBackstopAndTheGamesOwnStallsDoNotCount)
{
    port::Settings::Set("web_renderer_cpu_seconds", "1");
    const char* fault = "answers-when-signalled";
    testsupport::LogCapture log;
    std::shared_ptr<port::ui::WebView> view = Open(fault);
    FramesUntil([&] { return log.Count("waiting for a signal") == 1; });
    m_now += 3600;
    int frames = 0;
    FramesUntil([&] {
        m_now += 0.2;
        return ++frames >= 100;
    });
    EXPECT_TRUE(view->IsLoading());
    EXPECT_EQ(1u, log.Count());

    ASSERT_EQ(0, kill(std::stoi(Child()), SIGUSR1));
    FramesUntilTheLoadEnds();
    EXPECT_EQ("finish " + Url("/faults/" + std::string(fault)), m_delegate->calls.back());
    EXPECT_EQ(1u, log.Count());
    view->RemoveFromSuperview();
}

// The CPU time of each call is limited, not the renderer's life: a renderer that works on a
// call past it is stopped while the clock stands still; one that takes 40% of it on every
// paint paints for as long as it is asked, past the limit in all.
TEST_F(WebRendererFaults, EachCallIsHeldToItsCpuTimeNotTheRenderersLife)
{
    port::Settings::Set("web_renderer_cpu_seconds", "1");
    const port::ui::Size viewport{320, 200};
    testsupport::LogCapture log;
    testsupport::WebPageRun spinning(Url("/faults/spins-laying-out"), "<p>A page</p>");
    spinning.LayOut(viewport);
    EXPECT_TRUE(spinning.Failed());
    EXPECT_EQ(1u, log.Count(Line("spins-laying-out", "it passed the CPU-time limit of a call; it was stopped")));

    testsupport::WebPageRun scrolled(Url("/faults/spins-a-while-each-paint"), "<p>A page</p>");
    for (double offset : {0.0, 10.0, 20.0})
        EXPECT_NE(nullptr, scrolled.Paint(viewport, {0, offset}, 1));
    EXPECT_FALSE(scrolled.Failed());
    EXPECT_EQ(1u, log.Count());
}

// A renderer that writes more log lines in a call than the real one ever does is stopped past
// a call's worth, its first lines written. One that sends a burst of messages within a call's
// worth is read a turn's worth at a time (so many messages, so many bytes), the rest waiting
// in its socket, and its page shows.
TEST_F(WebRendererFaults, ARenderersMessagesAreReadATurnsWorthAtATimeAndACallsWorthAtMost)
{
    {
        testsupport::LogCapture log;
        std::shared_ptr<port::ui::WebView> view = Open("floods-the-log");
        FramesUntilTheLoadEnds();
        EXPECT_EQ("fail -1", m_delegate->calls.back());
        EXPECT_EQ(16u, log.Count("a line"));
        EXPECT_EQ(1u, log.Count(Line("floods-the-log", "it sent more than a call's worth; it was stopped")));
        EXPECT_EQ(17u, log.Count());
        EXPECT_EQ("", ChildProcesses::OfThisThread());
        view->RemoveFromSuperview();
    }
    // Each burst waits whole in the socket before the game's next turn: 202 messages (14 KB),
    // read at 64 messages a turn; 18 of up to 8 KB, read at 64 KiB a turn. The turns are
    // counted from the one that reads the burst's first line, that one included.
    const std::pair<const char*, int> bursts[] = {{"asks-a-burst", 4}, {"asks-a-burst-of-long-addresses", 3}};
    for (const auto& [fault, turnsAfterTheFirst] : bursts) {
        SCOPED_TRACE(fault);
        testsupport::LogCapture log;
        std::shared_ptr<port::ui::WebView> view = Open(fault);
        FramesUntil([&] { return log.Count("waiting for a signal") == 1; });
        const std::string child = Child();
        ASSERT_EQ(0, kill(std::stoi(child), SIGUSR1));
        ASSERT_TRUE(NamedWithoutFrames(child, "burst-written"));
        FramesUntil([&] { return log.Count("burst starts") == 1; });
        EXPECT_GE(FramesUntil([&] { return log.Count("burst ends") == 1; }), turnsAfterTheFirst);
        FramesUntilTheLoadEnds();
        EXPECT_EQ("finish " + Url("/faults/" + std::string(fault)), m_delegate->calls.back());
        view->RemoveFromSuperview();
    }
}

// True once the process is gone (or ended, waiting to be reaped by whoever took it over).
bool Ended(const std::string& pid)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(file, stat);
    const size_t nameEnd = stat.rfind(')');
    return nameEnd == std::string::npos || stat.compare(nameEnd, 3, ") Z") == 0;
}

// The renderer holds no descriptor of the game's but its channel and picture, not even one the
// game left open across a program start; its standard input and output lead nowhere. What it
// starts ends with it.
TEST_F(WebRendererFaults, NothingOfTheGameReachesTheRendererAndNothingOutlivesIt)
{
    const int leftOpen = open("/dev/null", O_RDONLY);
    ASSERT_GT(leftOpen, 4);
    testsupport::LogCapture log;
    std::shared_ptr<port::ui::WebView> view = Open("lists-its-descriptors");
    FramesUntilTheLoadEnds();
    close(leftOpen);
    EXPECT_EQ(1u, log.Count("descriptors 0 1 2 3 4 /dev/null /dev/null")) << testing::PrintToString(log.Lines());
    view->RemoveFromSuperview();

    view = Open("starts-a-child");
    FramesUntilTheLoadEnds();
    std::string child;
    for (const std::string& line : log.Lines())
        if (line.compare(0, 6, "child ") == 0)
            child = line.substr(6);
    ASSERT_NE("", child);
    EXPECT_FALSE(Ended(child));
    view->RemoveFromSuperview();
    view.reset();
    FramesUntil([&] { return Ended(child); });
    EXPECT_TRUE(Ended(child));
}

} // namespace
