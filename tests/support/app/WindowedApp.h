#pragma once
// The whole application in an SDL window, run by the program's window driver on a thread
// of its own that plays the main thread, while the test's thread plays the person in front
// of it. They take turns: each turn of the driver's loop first waits for the running frame,
// moves the injected monotonic clock by a few display refreshes (a busy machine's window,
// whose ticks find the frame thread still busy: the road plays in fewer frames) and hands
// the turn to the test, which looks at the game, pushes mouse events into SDL's queue and
// hands the turn back; then the turn starts the next frame. So the test only reads the game
// between frames. The display must be set before construction.

#include "app/AppDelegate.h"
#include "tests/support/app/TestRoots.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace port {
class DisplayLink;
}

namespace testsupport {

class WindowedApp {
  public:
    static constexpr double kRefreshSeconds = 1.0 / 60.0;
    static constexpr int kRefreshesPerFrame = 8;

    // A window of width x height pixels showing points at `scale` pixels per point, on the
    // given bundle and home; returns once the application is launched and its first turn
    // is the test's, or the driver ended.
    WindowedApp(const std::string& bundle, const std::string& home, int width, int height, double scale);
    // Asks the driver to quit, lets it finish and gives the clock back to the system.
    ~WindowedApp();
    WindowedApp(const WindowedApp&) = delete;
    WindowedApp& operator=(const WindowedApp&) = delete;

    // Whether the driver runs its loop.
    bool IsRunning() const;
    // Hands the turn back for one frame and waits (at most kWaitLimitSeconds) for the next;
    // false when the driver ended or took no turn (a failure).
    bool Frame();
    // A left-button press (phase 0) or release (3) at a point of the screen, as SDL reports
    // the mouse of a window at the scale; it reaches the game in the next turn.
    void Mouse(int phase, double x, double y) const;

    TestRoots roots;
    AppDelegate app;

  private:
    void RunDriver(int width, int height, double scale);
    // On the driver's thread, once per turn of its loop.
    void TakeTurn();
    // True when the turn is the test's and the driver runs.
    bool WaitForTestsTurn(std::unique_lock<std::mutex>& lock);

    double m_now;
    double m_scale;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_testsTurn = false;
    bool m_running = true;
    std::unique_ptr<port::DisplayLink> m_turns;
    std::thread m_driver;
};

} // namespace testsupport
