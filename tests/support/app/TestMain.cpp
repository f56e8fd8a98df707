// The main of every test program: the environment every test expects (null sound
// output, UTC, software GL without a display, an output folder for pictures), unless the
// caller set it otherwise, so a bare test binary behaves as under ctest. The network
// counts as reachable, so loopback tests never depend on this machine's routes.

#include "port/net/Reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

void SetDefault(const char* name, const char* value)
{
    ::setenv(name, value, 0);
}

} // namespace

int main(int argc, char** argv)
{
    SetDefault("ALSOFT_DRIVERS", "null");
    SetDefault("TZ", "UTC");
    SetDefault("EGL_PLATFORM", "surfaceless");
    SetDefault("LIBGL_ALWAYS_SOFTWARE", "1");
    // Test frames are small: the software rasteriser draws them on the calling thread.
    SetDefault("LP_NUM_THREADS", "0");
    SetDefault("GLIMMERFOLK_TEST_OUTPUT", GLIMMERFOLK_TEST_OUTPUT_DIR);
    ::tzset();
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
