#pragma once
// What popup tests stand on: a fresh bundle and home with the popup sheet (sprite id 158)
// and the sprite list, the offscreen GL context on an 800 x 480 logical screen, the game
// clock stepped by hand and touches injected through the test host. Frame and Touch run
// the popup manager as the game-scene host does.

#include "engine/platform/system/VtPoint.h"
#include "tests/support/app/FingerTrail.h"
#include "tests/support/app/FrameClock.h"
#include "tests/support/app/TestAppHost.h"
#include "tests/support/app/testbeds/SpriteTestEnvironment.h"

namespace testsupport {

class PopupTestEnvironment {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kBegan = 0, kMoved = 1, kEnded = 3;

    using Pixels = GlTestContext::Pixels;

    explicit PopupTestEnvironment(Pixels pixels = Pixels::Read);

    // Steps the game clock, then updates the popups.
    void Frame(double seconds = kFrameSeconds);
    // Frames until the opening bounce of popups opened now is over.
    void PassOpening();
    // Clears the screen to white and draws the popups.
    void Draw();
    // One touch event at a logical point; returns whether the popups took it.
    bool Touch(int phase, VtPoint at);
    // Began and ended at one point.
    bool Tap(VtPoint at);

    GlTestContext& Gl() { return m_sprites.Gl(); }
    LogCapture& Log() { return m_sprites.Log(); }
    std::string Bundle() const { return m_sprites.Bundle(); }

  private:
    TestAppHost m_host{800, 480};
    SpriteTestEnvironment m_sprites;
    FrameClock m_clock;
    FingerTrail m_finger;
};

} // namespace testsupport
