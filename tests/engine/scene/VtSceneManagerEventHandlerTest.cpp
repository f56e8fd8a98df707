/*
 * Follows application events, notifications and whole frames through the scene manager to the
 * scenes on its stack. Recording scenes write each event they receive into a shared log, grouped
 * by frame number, and the tests compare that log with the expected order. The first fixture sends
 * update and draw directly and so needs no graphics. The second runs UpdateFrame on a separate
 * thread, for which it sets up an offscreen context, and checks how frames and events from other
 * threads exclude each other.
 */
#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/scene/VtNotificationData.h"
#include "engine/scene/VtSceneManager.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"
#include "tests/support/app/recorders/RecordingScene.h"
#include "tests/support/app/recorders/SceneEventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testsupport::RecordingScene;
using testsupport::SceneEventLog;

namespace {

class SceneManagerEvents : public ::testing::Test {
  protected:
    RecordingScene* AddScene(int id, const char* name)
    {
        auto* scene = new RecordingScene(&log, id, name);
        manager->Scene_Register(scene);
        return scene;
    }

    void RunFrameContent()
    {
        // The frame number has to advance first, so that the update and the draw are recorded
        // under the new frame.
        log.NextFrame();
        manager->Event_Update();
        manager->Event_Draw();
    }

    SceneEventLog log;
    std::unique_ptr<VtSceneManager> manager = std::make_unique<VtSceneManager>();
};

struct AppEventStep {
    const char* event;
    std::function<void(VtSceneManager&)> send;
    std::vector<std::string> delivered;
    bool pausedAfter;
};

TEST_F(SceneManagerEvents, ApplicationEventsSetAndClearThePausedFlag)
{
    AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    RunFrameContent();
    log.Clear();

    // The steps share one manager, so each starts from the paused flag left by the one before.
    // Become active reaches the scene only when the flag was set: the first step delivers nothing,
    // the same event after a resign does. Entering the foreground is delivered but leaves the flag
    // set.
    const std::vector<AppEventStep> steps{
        {"become active while running", [](VtSceneManager& m) { m.Event_DidBecomeActive(); }, {}, false},
        {"resign", [](VtSceneManager& m) { m.Event_WillResignActive(); }, {"S.willResignActive"}, true},
        {"enter foreground", [](VtSceneManager& m) { m.Event_WillEnterForeground(); }, {"S.willEnterForeground"}, true},
        {"become active", [](VtSceneManager& m) { m.Event_DidBecomeActive(); }, {"S.didBecomeActive"}, false},
        {"enter background", [](VtSceneManager& m) { m.Event_DidEnterBackground(); }, {"S.didEnterBackground"}, true},
        {"become active again", [](VtSceneManager& m) { m.Event_DidBecomeActive(); }, {"S.didBecomeActive"}, false},
    };
    for (const AppEventStep& step : steps) {
        SCOPED_TRACE(step.event);
        log.Clear();
        step.send(*manager);
        EXPECT_EQ(step.delivered, log.Sequence());
        EXPECT_EQ(step.pausedAfter, manager->IsPaused());
    }
}

TEST_F(SceneManagerEvents, NotificationsArriveThroughTheRegisteredCallback)
{
    RecordingScene* bottom = AddScene(0, "Bottom");
    AddScene(1, "NotInitialized");
    manager->Scene_Set(0, false, true);
    // Scene 1 goes on top without being initialised, and the expected log shows that such a scene
    // gets no notification.
    manager->Push(1, false, false, true, true);
    RunFrameContent();
    log.Clear();
    // Covering a scene turns its notifications off even when it keeps drawing and updating, so
    // they are turned on again by hand; otherwise the log would stay empty.
    bottom->EventEnable_Set(VtSceneEvent_Type_Notification, true);

    VtNotificationCallback* callback = VtNotificationManager::GetInstance()->Callback_Get();
    // Nothing in the test registers the callback, so this also shows that the manager does so by
    // itself.
    ASSERT_EQ(static_cast<VtNotificationCallback*>(manager.get()), callback);
    auto* data = new VtNotificationData("reminder");
    data->Pair_Add("notificationID", "7");
    callback->OnEvent(7, 1, data); // the handler destroys the data

    EXPECT_EQ((std::vector<std::string>{"Bottom.notification"}), log.Sequence());
    EXPECT_EQ(7, bottom->LastNotificationCode());

    // The registration must end with the manager, or the notification manager would be left with a
    // dangling pointer.
    manager.reset();
    EXPECT_EQ(nullptr, VtNotificationManager::GetInstance()->Callback_Get());
}

// Frames through UpdateFrame need the renderer, hence an offscreen GL context.
class SceneManagerFrame : public SceneManagerEvents {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no frame is tried
        // without a context.
        ASSERT_TRUE(m_context.IsValid());
        port::Screen::Set(64, 64, 1);
        VtDevice_SetApplication(nullptr, nullptr);
        VtDevice_SetOrientation(3);
        VtDevice_SetLogicalScreen(1, 64, 64);
        port::GlSurface::SetActive(&m_context);
        VtGraphic2D::GetInstance();
        // An EGL context can be current on only one thread at a time, so this thread has to let go
        // of it before a frame thread can use it.
        m_context.ReleaseCurrent();
    }
    // Runs before the fixture's members are destroyed, so the active surface never points to a
    // dead context.
    void TearDown() override { port::GlSurface::SetActive(nullptr); }

    // One frame on a frame thread of its own, as the view runs it.
    void RunFrameThread()
    {
        log.NextFrame();
        std::thread frame([this] { manager->UpdateFrame(); });
        // Joining here makes the frame synchronous: the log is complete when the call returns.
        frame.join();
    }

    port::EglPbufferContext m_context{64, 64};
};

TEST_F(SceneManagerFrame, PausedFramesDoNothing)
{
    AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    RunFrameThread();
    manager->Event_WillResignActive();
    // The log still moves on to frame 2, but the paused manager sends nothing, so that frame holds
    // just the become active event that follows.
    RunFrameThread();
    manager->Event_DidBecomeActive();
    RunFrameThread();

    // Application events are recorded under the frame number before them.
    EXPECT_EQ((std::vector<std::string>{"S.initialize", "S.update", "S.draw", "S.willResignActive"}), log.Sequence(1));
    EXPECT_EQ((std::vector<std::string>{"S.didBecomeActive"}), log.Sequence(2));
    EXPECT_EQ((std::vector<std::string>{"S.update", "S.draw"}), log.Sequence(3));
}

TEST_F(SceneManagerFrame, MainThreadEventsWaitForTheRunningFrame)
{
    RecordingScene* scene = AddScene(0, "S");
    manager->Scene_Set(0, false, true);
    RunFrameThread();
    std::thread mainThread;
    scene->OnEvent(VtSceneEvent_Type_Update, [&] {
        // Later updates must not start a second thread: assigning to a std::thread that is still
        // joinable ends the program.
        if (mainThread.joinable())
            return;
        mainThread = std::thread([this] { manager->Event_Input(); });
        // Keeps the update busy long enough for the input event to arrive in the middle of the
        // frame. Without the pause the input could come after the draw merely because its thread
        // started late.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    RunFrameThread();
    mainThread.join();

    EXPECT_EQ((std::vector<std::string>{"S.update", "S.draw", "S.input"}), log.Sequence(2));
}

} // namespace
