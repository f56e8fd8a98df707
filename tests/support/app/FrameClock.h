#pragma once
// Drives the engine frame timer and the game clock from an injected monotonic clock,
// so a test steps frames of exact lengths and never sleeps.

namespace testsupport {

class FrameClock {
  public:
    FrameClock();
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // One frame of `seconds`: the engine timer ticks, then the game clock.
    void Frame(double seconds);
    // `count` frames of `seconds` each.
    void Frames(int count, double seconds);

  private:
    void RestartGameClock();

    double m_now = 1000.0;
};

} // namespace testsupport
