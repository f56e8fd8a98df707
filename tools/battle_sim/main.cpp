// Runs one stage battle headless and prints its result as JSON.
// Exit status: 0 done, 1 set-up failure, 2 bad argument or script line.

#include "port/net/Reachability.h"
#include "tools/battle_sim/BattleScript.h"
#include "tools/battle_sim/BattleSimOptions.h"
#include "tools/battle_sim/BattleSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kBadInput = 2;

// Headless: null sound output, UTC, software GL without a display drawing on the calling
// thread, unless the caller chose otherwise; the loopback network counts as reachable
// whatever this machine's routes are.
void SetHeadlessEnvironment()
{
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("TZ", "UTC", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    ::setenv("LP_NUM_THREADS", "0", 0);
    ::tzset();
    port::ReachabilityFlags reachable;
    reachable.readable = true;
    reachable.reachable = true;
    port::Reachability::SetOverride(reachable);
}

int Fail(int status, const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    SetHeadlessEnvironment();
    BattleSimOptions options;
    std::string error;
    if (!BattleSimOptions::Parse(argc, argv, &options, &error))
        return Fail(kBadInput, error);
    BattleScript script;
    if (!options.script.empty() && !script.Load(options.script, &error))
        return Fail(kBadInput, error);
    BattleSimulator simulator(options, script);
    const int status = simulator.Run(&error);
    if (status != 0)
        return Fail(status, error);
    std::fputs(simulator.Report().ToJson().c_str(), stdout);
    return 0;
}
