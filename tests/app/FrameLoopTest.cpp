/*
 * Checks how frames, which run apart from the thread that ticks them, keep out of the way of
 * application events, main-thread tasks and touches. Several tests stop a frame halfway: a scene's
 * update handler blocks in a gate, the test acts meanwhile, then opens the gate and looks at the
 * log. Whatever has to wait for that frame is sent from a second thread, because the test's own
 * thread must stay free to open the gate.
 */
#include "app/VantrelView.h"
#include "engine/platform/device/VtAdtrace.h"
#include "engine/scene/VtSceneEvent.h"
#include "port/app/AppEvent.h"
#include "port/app/DisplayLink.h"
#include "port/clients/AdAttributionClient.h"
#include "port/clients/CallRecorder.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/recorders/RecordingScene.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using testsupport::LaunchedApp;

// A check that something has not happened yet needs this pause: without it the check could pass
// merely because the other thread had not started.
constexpr auto kLongEnoughToHaveRun = std::chrono::milliseconds(50);

// Holds a frame inside a scene event until the test opens it.
class FrameGate {
  public:
    void Hold()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        // Both waits share one condition variable, so every waiter is woken and tests its own
        // flag.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is never reset: a later Hold returns at once, so frames after the blocked one
        // run through.
        m_open = true;
        m_changed.notify_all();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// A launched app whose first frame ran; the next update of the first scene blocks in `gate`.
struct BlockedFrame {
    BlockedFrame()
    {
        launched.Frame();
        launched.firstScene->OnEvent(VtSceneEvent_Type_Update, [this] { gate.Hold(); });
        // Starts a new frame in the log, so the blocked frame's events can be read apart from the
        // first frame's.
        launched.log.NextFrame();
        // The tick has to return while its frame is still blocked, since the gate opens only after
        // this constructor ends.
        launched.host.Tick();
        gate.WaitEntered();
    }
    int Updates() const { return launched.log.Count("First", VtSceneEvent_Type_Update); }

    LaunchedApp launched;
    FrameGate gate;
};

TEST(FrameLoop, ATickWhileAFrameRunsIsDropped)
{
    BlockedFrame frame;
    for (int i = 0; i < 3; ++i)
        frame.launched.host.Tick();
    EXPECT_TRUE(frame.launched.app.View()->IsUpdateThreadAlive());
    frame.gate.Open();
    frame.launched.host.WaitFrameIdle();
    // The first frame and the blocked one make 2; had the three ticks been queued instead of
    // dropped, more updates would follow.
    EXPECT_EQ(2, frame.Updates());

    frame.launched.Frame();
    EXPECT_EQ(3, frame.Updates());
}

TEST(FrameLoop, APausedFrameDoesNothing)
{
    LaunchedApp launched;
    launched.Frame();
    launched.host.SendAppEvent(port::AppEvent::WillResignActive);
    EXPECT_FALSE(launched.app.View()->HasDisplayLink());
    // Drops what the first frame and the resign logged, so anything found at the end came from the
    // paused calls.
    launched.log.Clear();

    // Called directly because the display link is gone: the callback itself must respect the
    // pause.
    launched.app.View()->UpdateCallback();
    launched.host.WaitFrameIdle();
    launched.Frame();

    EXPECT_TRUE(launched.log.Sequence().empty());
}

TEST(FrameLoop, AResignDuringAFrameWaitsForItAndTheNextFrameSeesPaused)
{
    BlockedFrame frame;
    std::thread mainThread([&] { frame.launched.host.SendAppEvent(port::AppEvent::WillResignActive); });
    std::this_thread::sleep_for(kLongEnoughToHaveRun);
    EXPECT_EQ(0, frame.launched.log.Count("First", VtSceneEvent_Type_WillResignActive));

    frame.gate.Open();
    mainThread.join();
    // The resign reaches the scene only after the held frame's draw, not between its update and
    // draw.
    EXPECT_EQ((std::vector<std::string>{"First.update", "First.draw", "First.willResignActive"}),
              frame.launched.log.Sequence(frame.launched.log.Frame()));

    frame.launched.app.View()->UpdateCallback();
    frame.launched.host.WaitFrameIdle();
    // Still the first and the blocked frame: the callback after the resign added no update.
    EXPECT_EQ(2, frame.Updates());
}

TEST(FrameLoop, MainThreadTasksWaitForTheRunningFrame)
{
    BlockedFrame frame;
    bool ran = false;
    frame.launched.host.PostToMain([&] { ran = true; });
    std::thread mainThread([&] { frame.launched.host.RunPendingMainTasks(); });
    std::this_thread::sleep_for(kLongEnoughToHaveRun);
    EXPECT_FALSE(ran);
    frame.gate.Open();
    mainThread.join();
    EXPECT_TRUE(ran);
}

TEST(FrameLoop, AReportMadeInAFrameReachesTheClientOnTheMainThreadAfterIt)
{
    LaunchedApp launched;
    launched.firstScene->OnEvent(VtSceneEvent_Type_Update, [] { VtAdtrace::GetInstance()->ReportOpen(); });
    launched.Frame();
    // The update handler has already reported by now, yet the client hears of it only when the
    // main tasks run.
    EXPECT_TRUE(port::AdAttributionClient::Recorder().Calls().empty());

    EXPECT_TRUE(launched.host.RunPendingMainTasks());
    EXPECT_EQ(std::vector<std::string>{"open"}, port::AdAttributionClient::Recorder().Calls());
}

TEST(FrameLoop, TouchesReachTheTopSceneBetweenFrames)
{
    LaunchedApp launched;
    launched.Frame();
    port::TouchPoint point;
    // Previous and current positions are equal, so the touch carries no movement.
    point.x = point.previousX = 100;
    point.y = point.previousY = 100;
    launched.host.InjectTouch(0, {point});
    EXPECT_EQ(1, launched.log.Count("First", VtSceneEvent_Type_Touch));
}

// A touch may open a popup whose text becomes a texture: the main thread borrows the
// context for the delivery and gives it back to the next frame.
TEST(FrameLoop, ATouchHandlerCanCreateGlObjectsAndTheNextFrameStillDraws)
{
    LaunchedApp launched;
    launched.Frame();
    GLuint madeInTouch = 0;
    GLuint madeInFrame = 0;
    launched.firstScene->OnEvent(VtSceneEvent_Type_Touch, [&] { glGenTextures(1, &madeInTouch); });
    launched.firstScene->OnEvent(VtSceneEvent_Type_Update, [&] { glGenTextures(1, &madeInFrame); });
    port::TouchPoint point;
    point.x = point.previousX = 100;
    point.y = point.previousY = 100;

    launched.host.InjectTouch(0, {point});
    launched.Frame();

    // glGenTextures never hands out the name 0, so a value still 0 means no texture name was made.
    EXPECT_NE(0u, madeInTouch);
    EXPECT_NE(0u, madeInFrame);
}

TEST(FrameLoop, TheDisplayLinkExistsOnceAndStopsQuietly)
{
    LaunchedApp launched;
    VantrelView* view = launched.app.View();
    view->setTimer();
    view->setTimer();
    EXPECT_EQ(1, port::DisplayLink::LiveCount());
    view->stopTimer();
    view->stopTimer();
    EXPECT_EQ(0, port::DisplayLink::LiveCount());
    // With the link stopped, even a requested frame must not update the scene; no earlier frame
    // ran here, so the count stays 0.
    launched.Frame();
    EXPECT_EQ(0, launched.log.Count("First", VtSceneEvent_Type_Update));
}

} // namespace
