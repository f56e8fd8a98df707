#pragma once
// The game's way to the game service (leaderboards and achievements), over its platform
// controller. Where the service is not available (the setting "game_center_available",
// false by default) Login and Report do nothing and IsLogin is false. Frame thread.

#include <memory>

class GameCenterController;

class GameCenterBridge {
  public:
    // Made on first use with its controller.
    static GameCenterBridge* GetInstance();
    // Frees the bridge with its controller; the next GetInstance makes a new one.
    static void DeleteInstance();

    // False starts the authentication (start-up); true presents the sign-in view the
    // service handed over, if any (the lobby's button).
    void Login(bool showSignIn);
    bool IsLogin() const;
    // Only when signed in: kind 0 the service's own view, 1 the achievements, 2
    // leaderboard `index`; other kinds nothing.
    void ShowUI(int kind, int index);
    // Kind 1 reports achievement `id` as `value` percent complete, kind 2 `value` as the
    // score of leaderboard `id`; other kinds nothing. Only where the service exists, and
    // only for leaderboards and achievements the service listed.
    void Report(int kind, int id, int value);
    // The friend-request composer; either text may be null.
    void Invite(const char* message, const char* playerId);

  private:
    GameCenterBridge();

    std::shared_ptr<GameCenterController> m_controller;
};
