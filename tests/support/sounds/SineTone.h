#pragma once
// The tone every sound fixture carries: 440 Hz at half scale, each channel with its own phase
// so swapped channels show.

#include <cmath>
#include <cstdint>

namespace testsupport {

class SineTone {
  public:
    static constexpr double kHz = 440.0;

    // The tone's value in [-0.5, 0.5] at `frame` of a stream of `sampleRate` frames a second.
    static double At(int64_t frame, int sampleRate, int channel)
    {
        return 0.5 * std::sin(kTwoPi * kHz * static_cast<double>(frame) / sampleRate + channel);
    }

  private:
    static constexpr double kTwoPi = 6.283185307179586;
};

} // namespace testsupport
