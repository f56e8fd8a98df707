/*
 * Launches the application on a test host, either with a recording scene or as the program with
 * its own scenes, and steps it one frame at a time. As the program, time is `m_now`, which moves
 * only by refreshes and PassTime. Frame first spends the dropped refreshes, then ticks once and
 * waits until the frame is idle.
 */
#include "tests/support/app/LaunchedApp.h"

#include "engine/scene/RXProjectSceneMain.h"
#include "engine/scene/VantrelSceneLogo.h"
#include "engine/scene/VantrelSceneManager.h"
#include "port/core/Clock.h"
#include "port/ui/views/Window.h"
#include "tests/support/app/TestProgress.h"
#include "tests/support/app/recorders/RecordingScene.h"

namespace testsupport {

LaunchedApp::LaunchedApp(int width, int height) : host(width, height), firstScene(new RecordingScene(&log, 0, "First"))
{
    VantrelSceneManager::GetInstance()->Scene_Register(firstScene);
    host.Run(app);
}

LaunchedApp::LaunchedApp(AsTheProgram, const std::string& bundle, const std::string& home, int width, int height,
                         double scale, Pace pace)
    : roots(bundle, home), host(width, height, scale), firstScene(nullptr), m_asTheProgram(true),
      m_now(port::Clock::Monotonic())
{
    // Set before the scenes exist and the app runs, so that they start on `m_now`.
    port::Clock::SetMonotonicSource([this] { return m_now; });
    if (pace == Pace::Stepped)
        m_refreshesPerFrame = kSteppedRefreshes;
    if (pace == Pace::Window) {
        m_pacing.emplace();
        TieTheRealClock();
    }
    // The two engine scenes register themselves as IDs 0 and 1, as the program's main does.
    VantrelSceneLogo::GetInstance();
    RXProjectSceneMain::GetInstance();
    host.Run(app);
}

LaunchedApp::~LaunchedApp()
{
    // The clock sources read this object's `m_now`, so a running frame has to end before they are
    // taken out.
    host.WaitFrameIdle();
    if (m_asTheProgram)
        port::Clock::SetMonotonicSource({});
    if (m_realClockTied)
        port::Clock::SetRealTimeSource({});
}

void LaunchedApp::TieTheRealClock()
{
    if (m_realClockTied)
        return;
    m_realClockTied = true;
    const double start = m_now;
    const double epoch = port::Clock::RealTime();
    // Tied at `m_now` 500, the real clock reads epoch + 3 once `m_now` is 503.
    port::Clock::SetRealTimeSource([this, start, epoch] { return epoch + (m_now - start); });
}

int LaunchedApp::Frame()
{
    const int refreshes = m_pacing ? m_pacing->NextFrameRefreshes() : m_refreshesPerFrame;
    // Of 4 refreshes, 3 are dropped here and the last carries the tick.
    for (int dropped = refreshes - 1; dropped > 0; --dropped)
        DropRefresh();
    if (m_asTheProgram) {
        host.RunPendingMainTasks();
        port::ui::Window::EndTurn();
    }
    log.NextFrame();
    host.Tick();
    host.WaitFrameIdle();
    TestProgress::FrameRun();
    if (m_asTheProgram)
        m_now += kRefreshSeconds;
    return refreshes;
}

void LaunchedApp::DropRefresh()
{
    host.RunPendingMainTasks();
    port::ui::Window::EndTurn();
    m_now += kRefreshSeconds;
}

} // namespace testsupport
