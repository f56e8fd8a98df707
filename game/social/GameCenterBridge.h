#pragma once
// The game's way to the game service (leaderboards and achievements). The service exists
// only where the setting "game_center_available" is true; elsewhere every call does nothing.

class GameCenterBridge {
  public:
    static GameCenterBridge* GetInstance();

    // Starts the sign-in; the flag is the caller's (the start-up scene passes 0).
    void Login(int flag);
    bool IsLogin() const;

  private:
    GameCenterBridge() = default;
    static bool IsAvailable();
};
