#pragma once
// The start-up scene in the game-scene host, frame by frame through the host driver: a
// fresh bundle and home (the sprite fixture sets, the popup and start sheets, a text table
// with the start-up texts), the offscreen GL context and the player record. The host
// builds the real start-up scene for index 1 and recording scenes for 0, 4 and 7.
// The game starts the publisher SDK against the publisher-service fake; construction
// waits until the platform answered: ready, or (a refused start) its failure alert open.
// Start shows the scene.

#include "tests/support/app/HostDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sdk/PublisherServiceScope.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Scene;
class SceneUpdate;

namespace testsupport {

class StartupDriver {
  public:
    enum class PlatformStart { Answered, Refused };
    using Pixels = GlTestContext::Pixels;

    explicit StartupDriver(PlatformStart start = PlatformStart::Answered, Pixels pixels = Pixels::Unread);
    // A later start on the folders of `earlier` (kept by their owner), as the program starts
    // again: the player record starts from what the home holds.
    explicit StartupDriver(const TestRoots& earlier);
    ~StartupDriver();
    StartupDriver(const StartupDriver&) = delete;
    StartupDriver& operator=(const StartupDriver&) = delete;

    // Starts the host, which builds the start-up scene in the first frame.
    void Start();
    void Frame() { m_host.Frame(); }
    void Frames(int count) { m_host.Frames(count); }
    // Frames until `done` holds, at most `maxFrames`; a frame with no main-thread task
    // pending first waits a millisecond for transfers. `done` is asked once per frame (it
    // may take what it looks for). Returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());
    // The start-up texts and these (key, text) pairs become the text table, loaded now.
    void UseTexts(const std::vector<std::pair<std::string, std::string>>& extra);
    bool RunUntilStep(int step, int maxFrames);
    // Plants the game tables and records the language as chosen: with an empty archive list
    // start-up then goes from patch information straight to the tables. False (with the
    // reason in `error`) when the tables could not be written.
    bool SkipPatching(std::string* error);
    // Starts the scene and runs until the log-in buttons are shown (step 21).
    bool StartToLoginButtons(int maxFrames);
    // Taps the guest button of the shown log-in buttons and answers its prompt with OK;
    // false when there was no prompt to answer.
    bool SignInAsGuest();
    // A first launch signed in as a guest: starts the scene, keeps the current language,
    // waits past patching for the log-in buttons, signs in as a guest and runs until
    // another game scene is asked for. False at the first of these that does not come.
    bool FirstLaunchAsGuest(int maxFrames);
    // A later launch signed in as a guest: as the first, but the language popup is answered
    // only if it comes.
    bool LaunchAgainAsGuest(int maxFrames);
    // Clicks a button of an open window popup; false when there is no such button.
    bool ClickPopupButton(int handle, int id);
    // The newest open popup of a type, -1 when none.
    int FindPopup(int type) const;

    // Null while another game scene is shown.
    SceneUpdate* StartupScene() const;
    // The start-up scene's step, -1 without it.
    int Step() const;
    // The index of the game scene shown or asked for last.
    int SceneIndex() const;
    // The engine scene on top of the stack (0 the logo scene, 1 the game-scene host); -1 for none.
    int EngineSceneId() const;

    HostDriver& Host() { return m_host; }
    GlTestContext& Gl() { return m_gl; }
    LogCapture& Log() { return m_log; }
    PublisherServiceScope& PublisherServices() { return m_publisher; }
    const TestRoots& Roots() const { return *m_roots; }
    // What the recording scenes did.
    const std::vector<std::string>& SceneLog() const { return m_sceneLog; }
    std::string SaveFolder() const;

  private:
    StartupDriver(PlatformStart start, Pixels pixels, std::unique_ptr<TestRoots> roots, bool freshHome);
    static ::Scene* Build(int index);
    bool LaunchAsGuest(int maxFrames, bool languagePopupRequired);
    bool LoginButtonsShown() const;
    // Main-thread turns until the platform is ready or a message box opened, bounded in time.
    void WaitForPlatformAnswer();

    // First: it holds every line from the driver's start.
    LogCapture m_log;
    std::unique_ptr<TestRoots> m_roots;
    PublisherServiceScope m_publisher;
    GlTestContext m_gl;
    HostDriver m_host;
    std::vector<std::string> m_sceneLog;
};

} // namespace testsupport
