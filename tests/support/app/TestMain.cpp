// The main of every test program: the environment every test expects (null sound
// output, UTC, software GL without a display, an output folder for pictures), unless the
// caller set it otherwise, so a bare test binary behaves as under ctest. The network
// counts as reachable, so loopback tests never depend on this machine's routes. Every
// test starts from the process state of a fresh process, with the popup table registered;
// a test that hangs past GLIMMERFOLK_TEST_HANG_SECONDS (default 60) ends the program,
// naming the test. With GLIMMERFOLK_TEST_CPU set, each test's processor time goes into
// the program's test report.

#include "game/startup/GameBuilders.h"
#include "tests/support/app/HangGuard.h"
#include "tests/support/app/ProcessState.h"
#include "tests/support/app/TestCpuReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

void SetDefault(const char* name, const char* value)
{
    ::setenv(name, value, 0);
}

class FreshProcessState : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::ProcessState::Reset(); }
};

std::chrono::seconds HangLimit()
{
    const char* value = std::getenv("GLIMMERFOLK_TEST_HANG_SECONDS");
    const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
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
    // As the game-scene host does when the game starts.
    GameBuilders::Register();
    testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // First, so a test's time includes the reset before it.
    if (std::getenv("GLIMMERFOLK_TEST_CPU"))
        listeners.Append(new testsupport::TestCpuReport);
    listeners.Append(new FreshProcessState);
    listeners.Append(new testsupport::HangGuard(HangLimit()));
    return RUN_ALL_TESTS();
}
