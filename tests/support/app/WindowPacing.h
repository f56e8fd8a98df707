#pragma once
// The refreshes a window's frames take on a busy machine: most frames take one display
// refresh, some two to four (the refreshes whose tick found the frame thread still busy are
// dropped), and now and then one stalls for half a second, as a frame that loads textures
// does. A fixed sequence, so a paced run repeats itself.

#include <cstdint>

namespace testsupport {

class WindowPacing {
  public:
    // The refreshes that pass for the next frame: one or more.
    int NextFrameRefreshes();

  private:
    uint32_t m_state = 88;
};

} // namespace testsupport
