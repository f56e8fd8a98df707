#pragma once
// Runs the program's two engine scenes frame by frame: a fresh bundle with the sprite
// fixture sets, the publisher's services the game-scene host starts the SDK against, the
// offscreen GL context, the player record, and the frames run by the host driver (clock,
// main-thread queue, frame thread).

#include "tests/support/app/HostDriver.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/render/GlTestContext.h"
#include "tests/support/sdk/PublisherServiceScope.h"

#include <cstdint>
#include <string>
#include <vector>

class VantrelSceneManager;

namespace testsupport {

class SceneHostHarness {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    SceneHostHarness();
    SceneHostHarness(const SceneHostHarness&) = delete;
    SceneHostHarness& operator=(const SceneHostHarness&) = delete;

    // Queues the engine scene (0 the logo, 1 the host); it starts with the next frame.
    void Start(int sceneId);
    // One frame: the main-thread tasks, then the clock moves by 1/60 s and the scene
    // manager updates and draws.
    void Frame() { m_host.Frame(); }
    void Frames(int count) { m_host.Frames(count); }
    // A tap at a logical point, delivered between frames as the main thread does.
    void Tap(double x, double y) { m_host.Tap(x, y); }
    // A finger down, a frame, the finger up and a frame, as a button needs to see a click.
    void TapAcrossFrames(double x, double y);
    // Makes the game-server list this one address. Called once the start-up scene the host
    // opens first is gone: a server list it fetched in its frames adds its own address.
    static void UseOnlyGameServer(const std::string& gameBase);
    // The last drawn frame, RGBA rows from the top.
    std::vector<uint8_t> Pixels();
    Rgba PixelAt(double x, double y);

    std::string Bundle() const { return m_roots.Bundle(); }
    int FrameCount() const { return m_host.FrameCount(); }
    LogCapture& Log() { return m_log; }

  private:
    TestRoots m_roots;
    PublisherServiceScope m_publisher;
    GlTestContext m_gl;
    LogCapture m_log;
    HostDriver m_host;
};

} // namespace testsupport
