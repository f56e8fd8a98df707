#pragma once
// Sends the game's event log. In this form only the instance exists.

class GameLogManager {
public:
    // Created on first use, never destroyed.
    static GameLogManager* GetInstance();

private:
    GameLogManager() = default;
};
