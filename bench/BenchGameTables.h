#pragma once
// What a benchmark of a game screen stands on: the renderer, the common sprite sheets and the
// screen's own, and the smallest game tables, written into the save folder and loaded.

#include <functional>
#include <string>

namespace bench {

// False, with a line on stderr naming `program`, when the tables cannot be written or loaded.
bool LoadMinimumGameTables(const char* program);

// Starts the renderer, resets the player, writes the common sheets and then the screen's own
// (which may replace a common one), loads the tables and registers the sprite files.
bool StartGameScreen(const char* program, const std::function<bool(const std::string& bundle)>& writeScreenSheets);

} // namespace bench
