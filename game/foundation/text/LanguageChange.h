#pragma once
// Switching the game's language: applying a new choice saves it, reloads the player's data
// and the texts, drops the social lists, sounds and sprite pack, and restarts at engine scene 0.

class LanguageChange {
  public:
    // False when the language is already the stored one; an index other than 0, 5, 6 or 7
    // becomes 0.
    static bool Apply(int language);
};
