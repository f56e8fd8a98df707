/*
 * Runs the application's driver on a second thread and passes a turn flag back and forth with the
 * test's thread. The driver stops inside TakeTurn until Frame clears the flag, and Frame then
 * blocks until the next TakeTurn sets it or the driver ends. One mutex guards the flag and the
 * running state, and one condition variable announces changes to either.
 */
#include "tests/support/app/WindowedApp.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "port/app/AppDriver.h"
#include "port/app/AppOptions.h"
#include "port/app/DisplayLink.h"
#include "port/app/WindowDriver.h"
#include "port/core/Clock.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/app/WaitLimit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

namespace testsupport {

WindowedApp::WindowedApp(const std::string& bundle, const std::string& home, int width, int height, double scale)
    : roots(bundle, home), m_now(port::Clock::Monotonic()), m_scale(scale)
{
    // Must be in place before the driver's thread starts. The injected time continues from the
    // real clock's value, read when m_now was initialised.
    port::Clock::SetMonotonicSource([this] { return m_now; });
    // The two engine scenes register themselves as IDs 0 and 1, as the program's main does.
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();
    m_driver = std::thread(&WindowedApp::RunDriver, this, width, height, scale);
    std::unique_lock<std::mutex> lock(m_mutex);
    WaitForTestsTurn(lock);
}

WindowedApp::~WindowedApp()
{
    port::AppDriver::RequestQuit();
    // The driver may be parked in TakeTurn and sees the quit request only when it gets turns, so
    // they are handed over until its loop ends; join alone would block.
    while (IsRunning() && Frame()) {
    }
    m_driver.join();
    // Leaves no quit request behind for a later driver in this process.
    port::AppDriver::CancelQuitRequest();
    // The source captures this object, so it is removed before the members go, and after the join,
    // when the driver no longer needs it.
    port::Clock::SetMonotonicSource({});
}

bool WindowedApp::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void WindowedApp::RunDriver(int width, int height, double scale)
{
    port::AppOptions options;
    options.width = width;
    options.height = height;
    options.scale = scale;
    // Made on this thread, before the launch: its tick comes before the view's.
    m_turns = std::make_unique<port::DisplayLink>([this] { TakeTurn(); });
    port::WindowDriver(options).Run(app);
    m_turns.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    // Wakes a test thread waiting for a turn that will not come.
    m_changed.notify_all();
}

void WindowedApp::TakeTurn()
{
    app.WaitFrameIdle();
    // The driver waits for the display's next refresh on the monotonic clock: on a busy
    // machine the frame has taken a few.
    SDL_DisplayMode mode;
    const double refresh =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? 1.0 / mode.refresh_rate : kRefreshSeconds;
    // At 60 Hz this adds 8/60 s, about 0.133 s. The idle wait above means no client frame is
    // running while the time jumps.
    m_now += kRefreshesPerFrame * refresh;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_testsTurn = true;
    m_changed.notify_all();
    // Waiting releases the mutex, which lets Frame take it and clear the flag.
    m_changed.wait(lock, [this] { return !m_testsTurn; });
}

bool WindowedApp::Frame()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_running)
        return false;
    // Cleared before waiting; otherwise the wait below would see the old turn and return at once.
    m_testsTurn = false;
    m_changed.notify_all();
    TestProgress::FrameRun();
    return WaitForTestsTurn(lock);
}

bool WindowedApp::WaitForTestsTurn(std::unique_lock<std::mutex>& lock)
{
    // The end of the driver also satisfies the wait, so only a silent driver uses up the limit and
    // counts as a failure.
    const bool turned = m_changed.wait_for(lock, std::chrono::duration<double>(kWaitLimitSeconds),
                                           [this] { return m_testsTurn || !m_running; });
    if (!turned)
        ADD_FAILURE() << "the window's driver took no turn in " << kWaitLimitSeconds << " s";
    return turned && m_running;
}

void WindowedApp::Mouse(int phase, double x, double y) const
{
    SDL_Event event = {};
    event.type = phase == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = phase == 0 ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    // SDL takes window pixels: at scale 2, the point (100, 50) becomes (200, 100).
    event.button.x = static_cast<int>(x * m_scale);
    event.button.y = static_cast<int>(y * m_scale);
    SDL_PushEvent(&event);
}

} // namespace testsupport
