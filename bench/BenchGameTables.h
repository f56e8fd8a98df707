#pragma once
// The smallest game tables a screen needs, written into the save folder and loaded.

namespace bench {

// False, with a line on stderr naming `program`, when the tables cannot be written or loaded.
bool LoadMinimumGameTables(const char* program);

} // namespace bench
