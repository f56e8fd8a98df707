#pragma once
// The whole application launched on the test driver: fresh bundle and home, a recording
// scene registered as scene 0 (the first scene), the application object launched.
// Frames run only when the test ticks. As the program, it keeps the game's own scenes and
// runs each refresh as the program's driver loop does: the main-thread queue first, then
// the refresh, with the monotonic clock moving by 1/60 s per refresh. A frame takes several
// refreshes, as a busy machine's do: the dropped ones run the main-thread queue only. At the
// window's pace their number varies and the real clock moves with the monotonic one, as in
// a window.

#include "app/AppDelegate.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WindowPacing.h"
#include "tests/support/app/recorders/SceneEventLog.h"

#include <optional>

namespace testsupport {

class RecordingScene;

class LaunchedApp {
  public:
    struct AsTheProgram {};
    // kSteppedRefreshes of game time per frame, where the pacing is not what a test checks;
    // or a window's uneven pace.
    enum class Pace { Stepped, Window };
    static constexpr double kRefreshSeconds = 1.0 / 60.0;
    static constexpr int kSteppedRefreshes = 4;

    explicit LaunchedApp(int width = 1136, int height = 640);
    // The game's own first scene and the stepped clock, on the given bundle and home.
    // The screen is width x height points at `scale` pixels per point.
    LaunchedApp(AsTheProgram, const std::string& bundle, const std::string& home, int width, int height, double scale,
                Pace pace);
    // Gives the clock back to the system.
    ~LaunchedApp();
    LaunchedApp(const LaunchedApp&) = delete;
    LaunchedApp& operator=(const LaunchedApp&) = delete;

    // One frame, then waits for it; the log's frame number advances. Returns the display
    // refreshes the frame took: at the window's pace, one to several.
    int Frame();
    // As the program: from now on the real clock moves with the monotonic one, as at the
    // window's pace, so the game and a world on the real clock keep one time.
    void TieTheRealClock();
    // As the program: both clocks move on by `seconds` before the next frame, as when the
    // program waits that long between two frames.
    void PassTime(double seconds) { m_now += seconds; }

    TestRoots roots;
    SceneEventLog log;
    AppDelegate app;
    TestAppHost host;
    // Null as the program.
    RecordingScene* firstScene;

  private:
    // A refresh whose tick finds the frame thread busy: the main-thread queue only.
    void DropRefresh();

    bool m_asTheProgram = false;
    double m_now = 0;
    bool m_realClockTied = false;
    int m_refreshesPerFrame = 1;
    std::optional<WindowPacing> m_pacing;
};

} // namespace testsupport
