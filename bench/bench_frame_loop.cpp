// Cost of one frame of the bare frame loop, offscreen: the display-link tick, the frame
// thread's start, the frame and queue mutexes, the scene manager's event processing and
// the update and draw of 8 empty stacked scenes, with the GL clear and present.

#include "app/AppDelegate.h"
#include "app/VantrelView.h"
#include "engine/scene/VantrelSceneManager.h"
#include "engine/scene/VtScene.h"
#include "port/app/DisplayLink.h"
#include "port/core/Paths.h"
#include "port/core/Screen.h"
#include "port/gl/EglPbufferContext.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The scenes take ids 0 to 7. BM_FrameLoop registers all of them but itself pushes only 1 to 7.
constexpr int kSceneCount = 8;

// Every event handler is empty, so the measured time belongs to the frame loop and the scene
// manager, not to scene work.
class EmptyScene : public VtScene {
  public:
    explicit EmptyScene(int id) { ID_Set(id); }
    void Event_Initialize() override {}
    void Event_Finalize() override {}
    void Event_Input() override {}
    void Event_Touch() override {}
    void Event_Update() override {}
    void Event_Draw() override {}
    void Event_WillResignActive() override {}
    void Event_DidBecomeActive() override {}
    void Event_DidEnterBackground() override {}
    void Event_WillEnterForeground() override {}
};

// Returns the new folder's path, or an empty string when it can't be made.
std::string MakeTemporaryHome()
{
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmerfolk-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_FrameLoop(benchmark::State& state)
{
    const std::string home = MakeTemporaryHome();
    // Set before the application launches, so that paths derived from the home during launch
    // already point into the temporary folder.
    port::Paths::SetHome(home);
    port::EglPbufferContext surface(800, 480);
    if (!surface.MakeCurrent()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    port::Screen::Set(800, 480, 1.0);
    port::GlSurface::SetActive(&surface);

    VantrelSceneManager* manager = VantrelSceneManager::GetInstance();
    // Registration comes before the pushes, which name their scenes by id.
    for (int id = 0; id < kSceneCount; ++id)
        manager->Scene_Register(new EmptyScene(id));
    AppDelegate application;
    application.Launch();
    // A GL context can be current on only one thread at a time, so this thread gives it up before
    // the frame thread draws with it.
    surface.ReleaseCurrent();
    for (int id = 1; id < kSceneCount; ++id)
        manager->Push(id, false, true, true, true);
    VantrelView* view = application.View();

    for (auto _ : state) {
        // The tick only sets a frame going; waiting for idle keeps one iteration equal to one
        // finished frame.
        port::DisplayLink::TickAll();
        view->WaitFrameIdle();
    }
    state.SetItemsProcessed(state.iterations());

    // The timer stops before the surface is withdrawn, because the surface is a local that is
    // destroyed on return.
    view->stopTimer();
    port::GlSurface::SetActive(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

// The frame runs on another thread, so this thread's CPU time would miss most of the cost; wall
// time includes it.
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
