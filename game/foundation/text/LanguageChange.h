#pragma once
// Switching the game's language from a language popup: which language a clicked button
// chooses, and applying a new choice, which saves it, reloads the player's data and the
// texts, drops the social lists, sounds and sprite pack, and restarts at engine scene 0.

#include "game/foundation/popups/PopupManager.h"

class LanguageChange {
  public:
    // The language index of the language button clicked in the popup (consumed), else -1.
    static int TakeChoice(PopupHandle popup);
    // False when the language is already the stored one; an index other than 0, 5, 6 or 7
    // becomes 0.
    static bool Apply(int language);
};
