#pragma once
// The battle simulator's command line:
// --world W --stage S --seed N [--frames F] [--server none|fake] [--script FILE | --player new]
// [--trace FILE] [--screenshot FILE] [--bundle DIR --home DIR].

#include <string>

struct BattleSimOptions {
    static constexpr long long kDefaultFrames = 36000;

    int world = -1;
    int stage = -1;
    long long seed = -1;
    long long frames = kDefaultFrames;
    // "none": every request fails; "fake": the fake game server in this process.
    std::string server = "none";
    std::string script;
    // "new": a plain new player plays the sample campaign's stage with what the campaign
    // has given by then; empty: the script's touches on the minimum tables.
    std::string player;
    std::string trace;
    std::string screenshot;
    // Both empty: fresh temporary folders.
    std::string bundle;
    std::string home;

    // False with one line in `error` when an argument is unknown, missing or out of range.
    static bool Parse(int argc, const char* const* argv, BattleSimOptions* out, std::string* error);
};
