#pragma once
// The program's command-line options. Parse() logs "AppOptions : ..." and fails on an
// unknown option, a missing value or a malformed number; nothing is left half-set.
// Sizes are in pixels; the screen the game sees is that size in points at `scale` pixels
// per point: a window defaults to 1136x640 at 2 (the phone's 568x320 points), an
// offscreen run to 800x480 at 1.

#include <string>

namespace port {

struct AppOptions {
    bool offscreen = false;
    int width = 1136; // window or pbuffer size in pixels
    int height = 640;
    double scale = 1.0;     // pixels per point
    long long frames = -1;  // refreshes before the run ends; -1 runs until quit
    std::string screenshot; // offscreen runs only
    std::string bundle;
    std::string home;

    double PointWidth() const { return width / scale; }
    double PointHeight() const { return height / scale; }

    static bool Parse(int argc, const char* const* argv, AppOptions* out);
};

} // namespace port
