/*
 * Turns the command line into a BattleSimOptions or one error line. Parse walks the arguments as
 * name and value pairs and ParseValue stores each value in a local copy, with ParseNumber checking
 * the ranges. The rules between options are checked after the loop, since options may come in any
 * order. The caller's struct is written only when everything has passed.
 */
#include "tools/battle_sim/BattleSimOptions.h"

#include "engine/platform/system/VtRand.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The whole text must be one decimal number: "12x" stops at the x and is refused, as is an empty
// text. `out` is written only on success.
bool ParseNumber(const char* text, long long low, long long high, long long* out)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it, so an old error would refuse a good
    // number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// Negative numbers are refused, which keeps -1 free to mean "not given" in Parse.
bool ParseInt(const char* text, int* out)
{
    long long value = 0;
    if (!ParseNumber(text, 0, INT_MAX, &value))
        return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseValue(BattleSimOptions& o, const std::string& name, const char* value)
{
    if (name == "--world")
        return ParseInt(value, &o.world);
    if (name == "--stage")
        return ParseInt(value, &o.stage);
    if (name == "--seed")
        return ParseNumber(value, 0, VtRand_Max(), &o.seed);
    if (name == "--frames")
        return ParseNumber(value, 1, LLONG_MAX, &o.frames);
    if (name == "--server") {
        o.server = value;
        return o.server == "none" || o.server == "fake";
    }
    if (name == "--player") {
        o.player = value;
        return o.player == "new";
    }
    // The two arrays pair up by index, so a new path option needs its entry at the same place in
    // both.
    std::string* paths[] = {&o.script, &o.trace, &o.screenshot, &o.bundle, &o.home};
    const char* names[] = {"--script", "--trace", "--screenshot", "--bundle", "--home"};
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
        if (name == names[i]) {
            *paths[i] = value;
            return *value != '\0';
        }
    }
    return false;
}

} // namespace

bool BattleSimOptions::Parse(int argc, const char* const* argv, BattleSimOptions* out, std::string* error)
{
    BattleSimOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Every option takes a value, so a name in last place is an error: "--world 1 --stage"
        // reports [--stage].
        if (i + 1 >= argc) {
            *error = "battle_sim : missing value [" + name + "]";
            return false;
        }
        const char* value = argv[++i];
        if (!ParseValue(parsed, name, value)) {
            *error = "battle_sim : bad argument [" + name + " " + value + "]";
            return false;
        }
    }
    if (parsed.world < 0 || parsed.stage < 0 || parsed.seed < 0) {
        *error = "battle_sim : --world, --stage and --seed are required";
        return false;
    }
    if (!parsed.player.empty() && !parsed.script.empty()) {
        *error = "battle_sim : --player and --script exclude each other";
        return false;
    }
    // True when exactly one of the two was given; an empty path has already been refused by
    // ParseValue.
    if (parsed.bundle.empty() != parsed.home.empty()) {
        *error = "battle_sim : --bundle and --home go together";
        return false;
    }
    *out = parsed;
    return true;
}
