#pragma once
// The program's command-line options. Parse() logs "AppOptions : ..." and fails on an
// unknown option, a missing value or a malformed number; nothing is left half-set.

#include <string>

namespace port {

struct AppOptions {
    bool offscreen = false;
    int width = 1136;  // window or pbuffer size in points (offscreen default 800x480)
    int height = 640;
    long long frames = -1; // refreshes before the run ends; -1 runs until quit
    std::string screenshot; // offscreen runs only
    std::string bundle;
    std::string home;

    static bool Parse(int argc, const char* const* argv, AppOptions* out);
};

} // namespace port
