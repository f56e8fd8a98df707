#pragma once
// The script of the platform's game-service stand-in for a person playing against the
// world: the local player is signed in, as on a phone signed in to its game service, with
// the game's three leaderboards (0 defence, 1 stages, 2 one against one) and a description
// for each achievement of the sample tables, titled by its name; every title also in French,
// German and Italian, for a device in one of them. Written into the world's
// data folder (0600, atomically) for the setting "game_center_script".

#include <json/value.h>

#include <string>

namespace localworld {

class GameServiceScript {
  public:
    static constexpr const char* kFileName = "game_center_script.json";

    static Json::Value Make();
    // The script at "<folder>/kFileName"; false with the reason when it cannot be written.
    static bool Write(const std::string& folder, std::string* error);
};

} // namespace localworld
