#pragma once
// The whole program against the local world, as a user on a fresh machine runs it: a fresh
// home and the sample bundle (written by the sample-bundle generator, naming the world's
// configuration service), a local world on free ports with its data folder in the home,
// the home's "settings.json" pointing the game at it, trusting its certificate, opening its
// help site, taking store purchases in the stand-in store's sandbox and the game service's
// stand-in on with the world's script (the local player signed in), and the real application
// launched on the test driver. Touches reach the application as the driver delivers them; screenshots are
// PNGs under $GLIMMERFOLK_TEST_OUTPUT/MainRoad/, with the views over the game drawn on them
// when the dialog layer's window backend is on.
// On an X display the application runs in a window instead (1136x640 pixels at two pixels
// per point), touches arrive as mouse events and screenshots read the display back.
//
// The engine lives as long as its process, so a second launch on the same home runs in a
// process of its own: RunSecondLaunch starts this test program afresh on the running test
// alone, naming the home and the bundle in its environment. There the test runs up to this
// host's construction, which launches the application on them against the same world (whose
// address the home's settings hold), runs the second launch's road and ends the process;
// its failures print as they happen and its exit status says whether it passed.

#include "engine/platform/system/VtRect.h"
#include "port/app/TouchPoint.h"
#include "tests/support/app/LaunchedApp.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/WindowedApp.h"
#include "tests/support/app/XvfbDisplay.h"
#include "tools/local_world/server/LocalWorldServer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class MainRoadApp {
  public:
    using Road = std::function<void(MainRoadApp&)>;
    // The surface's size in pixels unless given, whatever the scale.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    static constexpr int kWindowWidth = 1136;
    static constexpr int kWindowHeight = 640;
    static constexpr double kWindowScale = 2.0;
    // Frames to wait for a popup to take touches, and to close once answered.
    static constexpr int kPopupFrames = 600;

    // `scale` pixels per point; each launch's frames at `pace`, on a surface of that many pixels.
    MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, double scale = 1.0,
                LaunchedApp::Pace pace = LaunchedApp::Pace::Stepped, int width = kWidth, int height = kHeight);
    // In a window on that display, which must outlive the application and be started before
    // Launch; the second launch shows its window on the same display.
    MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, const XvfbDisplay& window);
    // Stops the application and the world.
    ~MainRoadApp();
    MainRoadApp(const MainRoadApp&) = delete;
    MainRoadApp& operator=(const MainRoadApp&) = delete;

    // Writes the bundle, starts the world, writes the settings, launches the program. False
    // with the reason in `error`.
    bool Launch(std::string* error);
    // Runs the second launch's road in a process of its own and waits for it (at most
    // `timeoutSeconds`, times the hang factor of a sanitizer build); true when it ended without
    // a failure.
    bool RunSecondLaunch(double timeoutSeconds);

    // One frame; the host's scene index is recorded whenever it changes.
    void Frame();
    void Frames(int count);
    // Frames until that many display refreshes have passed: a frame takes several at a
    // stepped pace and in a window, one to several at a window's pace.
    void Refreshes(int count);
    // Frames until `done` holds, at most `maxFrames` unless the wait is younger than
    // kWaitLimitSeconds: a busy machine's slow disk or server delays what the game waits for,
    // not its frames. A frame with nothing for the main thread first waits a millisecond for
    // transfers. Returns whether it held; when not, prints the local world's last lines. The
    // wait is named by the caller's line (see TestProgress).
    bool RunUntil(const std::function<bool()>& done, int maxFrames, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());
    // A finger down and up at a logical point (turned into the view's points), a refresh apart.
    void Tap(double x, double y);
    void TapCentre(const VtRect& rect);
    // Offscreen: a finger down at a logical point, moved in `steps` frames to another and lifted.
    void Drag(double fromX, double fromY, double toX, double toY, int steps);
    // A finger held down at a logical point until `done` holds, at most `maxFrames`, then
    // lifted; returns whether it held.
    bool Hold(double x, double y, const std::function<bool()>& done, int maxFrames, const char* file = __builtin_FILE(),
              int line = __builtin_LINE());
    // A press and release on the views over the game (the SDK's screens and web views) at a
    // point of the screen: the mouse in a window, the dialog layer's press path offscreen.
    void TapOverlay(double x, double y);
    // Waits until the popup takes touches (see PopupInspector::TakesTouches), then taps its
    // button at the button's touch rectangle. False, reported as a test failure with the
    // popup's state, when the popup does not take touches or has no such button.
    bool TapPopupButton(int handle, int id);
    // The same, for a button that answers or closes the popup: then waits until it has closed.
    bool AnswerPopup(int handle, int id);
    // The newest open popup of a type; -1 when none.
    static int NewestPopup(int type);
    // The host's game-scene index.
    static int SceneIndex();
    // The host's scene indexes, in the order its game scenes were shown.
    const std::vector<int>& ShownScenes() const { return m_shownScenes; }
    // Writes the last frame as "<name>" in the running test's own output folder; false when it could not.
    bool Screenshot(const std::string& name);
    std::string ScreenshotPath(const std::string& name) const;

    // The world's account of `email` (made as its first log-in makes it, when there is none:
    // a guest's, or with `publisher` that publisher account's) has played the first lesson,
    // so start-up hands it over to the lobby, not the opening. After Launch; a second call
    // changes nothing.
    void AccountHasPlayedTheFirstLesson(const std::string& email, const std::string& nickname,
                                        std::optional<int> publisher) const;
    // The guest this home signs in as (kReturningGuest, kept in the game's file of the guest
    // id a device used) has played the first lesson. Before the guest button.
    void GuestHasPlayedTheFirstLesson() const;
    static constexpr const char* kReturningGuest = "9000000000000000001";

    // From now on the world's clock (the real one) moves with the game's frames, and
    // PassTime moves both (after Launch).
    void TieTheWorldsClockToTheGames() { m_app->TieTheRealClock(); }
    void PassTime(double seconds) { m_app->PassTime(seconds); }

    // The world's request log lines so far.
    std::vector<std::string> WorldLog() const;
    std::string WorldDataFolder() const { return m_roots->Home() + "/local_world"; }
    // The running world (after Launch).
    localworld::LocalWorldServer& World() { return *m_world; }

  private:
    MainRoadApp(std::string sampleBundleProgram, Road secondLaunch, double scale, LaunchedApp::Pace pace, int width,
                int height, const XvfbDisplay* window);
    // In the process RunSecondLaunch started: the road on the first launch's home and bundle.
    [[noreturn]] void RunAsTheSecondLaunch();
    bool StartWorld(std::string* error);
    bool WriteBundle(std::string* error) const;
    // The SDK's configuration list naming the world's service, and the settings pointing the game at the world.
    bool WriteSettings(std::string* error) const;
    void LaunchApplication();
    void WaitFrameIdle();
    // One frame; returns the display refreshes it took.
    int RunFrame();
    // The view's pixel point of a logical point.
    static port::TouchPoint ViewPoint(double x, double y);
    static port::TouchPoint PixelPoint(double x, double y);
    // A finger's phase (0 down, 3 up) at a pixel point of the view: in a window, the mouse, taken
    // in by one frame.
    void Finger(int phase, const port::TouchPoint& point);
    // A finger down and up at a pixel point, a refresh apart.
    void Press(const port::TouchPoint& point);
    bool ScreenshotOfTheWindow(const std::string& path) const;

    std::string m_sampleBundleProgram;
    Road m_secondLaunch;
    double m_scale;
    LaunchedApp::Pace m_pace;
    int m_width;
    int m_height;
    const XvfbDisplay* m_window;
    std::optional<TestRoots> m_roots;
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_worldLog;
    std::unique_ptr<localworld::LocalWorldServer> m_world;
    std::unique_ptr<LaunchedApp> m_app;
    std::unique_ptr<WindowedApp> m_windowed;
    std::vector<int> m_shownScenes;
};

} // namespace testsupport
