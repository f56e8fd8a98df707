#pragma once
// The game's way to the game service (leaderboards and achievements). The service exists
// only where the setting "game_center_available" is true; elsewhere every call does nothing.

class GameCenterBridge {
  public:
    static GameCenterBridge* GetInstance();

    // Starts the sign-in; the flag is the caller's (the start-up scene passes 0).
    void Login(int flag);
    bool IsLogin() const;
    // Kind 0 the service's own view, 1 the achievements, 2 leaderboard `index`; only when
    // signed in.
    void ShowUI(int kind, int index);
    // Kind 1 reports achievement `id` as `value` percent complete, kind 2 `value` as the
    // score of leaderboard `id`; other kinds nothing. Only where the service exists.
    void Report(int kind, int id, int value);
    // The friend-request composer; either text may be null.
    void Invite(const char* message, const char* playerId);

  private:
    GameCenterBridge() = default;
    static bool IsAvailable();
};
