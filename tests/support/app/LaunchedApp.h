#pragma once
// The whole application launched on the test driver: fresh bundle and home, a recording
// scene registered as scene 0 (the first scene), the application object launched.
// Frames run only when the test ticks. As the program, it keeps the game's own scenes and
// runs each refresh as the program's driver loop does: the main-thread queue first, then
// the refresh, with the monotonic clock moving by 1/60 s per refresh.

#include "app/AppDelegate.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/SceneEventLog.h"

namespace testsupport {

class RecordingScene;

class LaunchedApp {
  public:
    struct AsTheProgram {};
    static constexpr double kRefreshSeconds = 1.0 / 60.0;

    explicit LaunchedApp(int width = 1136, int height = 640);
    // The game's own first scene and the stepped clock, on the given bundle and home.
    // The screen is width x height points at `scale` pixels per point.
    LaunchedApp(AsTheProgram, const std::string& bundle, const std::string& home, int width, int height,
                double scale = 1.0);
    // Gives the clock back to the system.
    ~LaunchedApp();
    LaunchedApp(const LaunchedApp&) = delete;
    LaunchedApp& operator=(const LaunchedApp&) = delete;

    // One refresh, then waits for the frame it started; the log's frame number advances.
    void Frame();

    TestRoots roots;
    SceneEventLog log;
    AppDelegate app;
    TestAppHost host;
    // Null as the program.
    RecordingScene* firstScene;

  private:
    bool m_asTheProgram = false;
    double m_now = 0;
};

} // namespace testsupport
