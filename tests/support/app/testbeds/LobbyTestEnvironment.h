#pragma once
// What lobby tests stand on: a fresh bundle and home with the lobby's sprite sets, the item
// sets, the popup sheet, the number and currency sets and the minimum game tables loaded; the offscreen GL
// context on an 800 x 480 logical screen; the publisher's services the social manager
// starts the SDK against; both clocks stepped by hand (the real clock gives
// the local date, in UTC); touches at logical points. Frame, Draw and Touch run a game scene
// the way the game-scene host does: popups first, then the scene.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/app/FingerTrail.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"
#include "tests/support/sdk/PublisherServiceScope.h"

#include <string>

class Scene;

namespace testsupport {

class LobbyTestEnvironment {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kBegan = 0, kMoved = 1, kEnded = 3, kCancelled = 4;

    using Pixels = GlTestContext::Pixels;

    explicit LobbyTestEnvironment(Pixels pixels = Pixels::Read);
    ~LobbyTestEnvironment();
    LobbyTestEnvironment(const LobbyTestEnvironment&) = delete;
    LobbyTestEnvironment& operator=(const LobbyTestEnvironment&) = delete;

    // The lobby's files for any bundle (also the scene-host harness's): sprite sets (with the
    // item icons of the fixture bundle), popup sheet, number and currency sets; the minimum
    // game tables written into the save folder and loaded; the sprite list registered.
    static void PrepareGameFiles(const std::string& bundle);

    // The real clock at that date and time (UTC, which is the tests' local zone).
    void SetLocalTime(int year, int month, int day, int hour, int minute);
    double Now() const { return m_realTime; }

    // The clocks move by one frame, and nothing else.
    void Tick();
    // The clocks move by one frame, then the popups and the scene update, then both draw.
    void Frame(Scene& scene);
    // The same without a scene: popups only, drawn on white.
    void Frame();
    void Frames(Scene& scene, int count);
    void Draw(Scene& scene);
    void DrawPopups();
    // One touch event: the popups take it first, else the scene.
    void Touch(Scene& scene, int phase, VtPoint at);
    // One touch event offered to the popups alone; true when one took it.
    bool Touch(int phase, VtPoint at);
    // Began and ended at one point, with a frame after each as a finger takes.
    void Tap(Scene& scene, VtPoint at);
    // Runs the main-thread tasks posted so far (platform callbacks).
    void RunMainTasks();
    // The bundle's "tutorial.xml" becomes `document`, and the tutorial reads it again.
    void UseTutorialScript(const std::string& document);

    Rgba PixelAt(double x, double y) { return m_sprites.Gl().LogicalPixelAt(x, y); }
    GlTestContext& Gl() { return m_sprites.Gl(); }
    LogCapture& Log() { return m_sprites.Log(); }
    std::string Bundle() const { return m_sprites.Bundle(); }
    std::string SaveFolder() const { return m_sprites.SaveFolder(); }

  private:
    TestAppHost m_host{800, 480};
    SpriteTestEnvironment m_sprites;
    // The social manager's first use starts the SDK against the publisher fake.
    PublisherServiceScope m_publisher;
    FrameClock m_clock;
    FingerTrail m_finger;
    double m_realTime = 0.0;
};

} // namespace testsupport
