#pragma once
// The names the sample sheets' labels show for symbols whose use is known: the language
// buttons in their language, the lobby's home entries and menu, the options screen's rows
// and buttons, the achievements screen's parts, the shop's parts and what the battle tutorials
// ask of the player.

#include <string>

class SymbolNames {
  public:
    // The name of symbol `index` of the set file, or "" when the table has none.
    static std::string Of(const std::string& setFile, int index);
};
