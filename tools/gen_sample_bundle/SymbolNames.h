#pragma once
// The names the sample sheets' labels show for symbols whose use is known: the language
// buttons in their language, the popups' frames and buttons, the title, the lobby's home entries,
// menu and currency bar, the stage map and stage information, the pause menu, the result
// screen, the options screen's rows and buttons, the achievements screen's parts, the shop's
// parts, what the battle tutorials ask of the player and the deck's skill previews (by the
// sample skills' names).

#include <string>

class SymbolNames {
  public:
    // The name of symbol `index` of the set file, or "" when the table has none.
    static std::string Of(const std::string& setFile, int index);
};
