#pragma once
// The screen the game runs on, as the application driver reports it: the drawable's
// size in points (landscape) and its scale (pixels per point). Written on the main
// thread before launch; read anywhere afterwards.

namespace port {

class Screen {
  public:
    static void Set(double pointWidth, double pointHeight, double scale);
    static double PointWidth();
    static double PointHeight();
    static double Scale();
};

} // namespace port
