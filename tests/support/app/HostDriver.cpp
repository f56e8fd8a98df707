/*
 * Runs the program frame by frame on an injected clock, playing the host's main thread. Frame
 * first lets transfers finish when asked to, then runs queued main-thread tasks, advances the
 * clock and has the frame thread update the scene. Touches are dispatched and then handled by the
 * scene manager at once, without waiting for a frame. The clock sources capture this object, so it
 * must live as long as they are installed; the destructor takes them out.
 */
#include "tests/support/app/HostDriver.h"

#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/VantrelSceneManager.h"
#include "game/foundation/requests/RXHttp.h"
#include "port/app/MainThreadQueue.h"
#include "port/app/TouchPoint.h"
#include "port/core/Clock.h"
#include "port/gl/GlSurface.h"
#include "tests/support/app/TestProgress.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace testsupport {

HostDriver::HostDriver()
{
    port::Clock::SetMonotonicSource([this] { return m_now; });
    VtTimer::Initialize();
    VtTimer::Tick();
}

HostDriver::~HostDriver()
{
    port::Clock::SetMonotonicSource({});
    port::Clock::SetRealTimeSource({});
}

void HostDriver::InjectRealTime(double epochSeconds)
{
    const double start = m_now;
    // Real time moves with the driver's clock: injected as 5000 when m_now is 10, it reads 5002.5
    // once m_now is 12.5.
    port::Clock::SetRealTimeSource([this, start, epochSeconds] { return epochSeconds + (m_now - start); });
}

int HostDriver::RunMainThreadTasks()
{
    int ran = 0;
    VantrelSceneManager::GetInstance()->RunLocked([&ran] { ran = port::MainThreadQueue::RunPending(); });
    return ran;
}

void HostDriver::AwaitTransfers()
{
    const TestProgress::Wait wait("the game-server transfers");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
    while (RXHttp::GetInstance()->IsTransferRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "host driver: a game-server transfer still runs after %.0f s; frames go on\n",
                         kWaitLimitSeconds);
            return;
        }
        // Queued tasks keep running during the wait, so one that a transfer depends on cannot hold
        // it up; the thread sleeps just when the queue had nothing to run.
        if (RunMainThreadTasks() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HostDriver::Frame(double seconds)
{
    if (m_waitForTransfers)
        AwaitTransfers();
    RunMainThreadTasks();
    AdvanceClock(seconds);
    port::GlSurface* surface = port::GlSurface::Active();
    // A GL context can be current on one thread at a time, so this thread gives it up for the
    // frame and takes it back after.
    surface->ReleaseCurrent();
    m_frameThread.Run([] { VantrelSceneManager::GetInstance()->UpdateFrame(); });
    surface->MakeCurrent();
    ++m_frames;
    TestProgress::FrameRun();
}

void HostDriver::Frames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

void HostDriver::Tap(double x, double y)
{
    port::TouchPoint point;
    point.x = x;
    point.y = y;
    point.previousX = x;
    point.previousY = y;
    point.phase = 0;
    VtTouch_Dispatch(point.phase, {point});
    VantrelSceneManager::GetInstance()->Event_Touch();
    point.phase = 3;
    VtTouch_Dispatch(point.phase, {point});
    VantrelSceneManager::GetInstance()->Event_Touch();
}

void HostDriver::Touch(int finger, int phase, double x, double y)
{
    // A finger outside 0 to kFingers - 1 is ignored, as it would index past m_fingers.
    if (finger < 0 || finger >= kFingers)
        return;
    VtTouch_Dispatch(phase, {m_fingers[finger].Next(phase, VtPoint::Make(x, y))});
    VantrelSceneManager::GetInstance()->Event_Touch();
}

} // namespace testsupport
