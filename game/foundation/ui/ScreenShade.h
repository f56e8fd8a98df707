#pragma once
// Black laid over the whole screen, for dimming what is behind and for fades.

class ScreenShade {
  public:
    // `alpha` 0 leaves the screen as it is, 1 blacks it out.
    static void Fill(double alpha);
};
