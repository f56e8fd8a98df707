#pragma once
// What the game calls of Game Center: sign-in, the views and the reports. In this form
// there is no Game Center on this platform: the player stays signed out, views and reports
// do nothing, and sign-in and invitation requests are logged and dropped.

class GameCenterBridge {
public:
    static GameCenterBridge* GetInstance();

    bool IsLogin() const { return false; }
    // Starts the sign-in; `show` presents the sign-in view.
    void Login(bool show);
    // Kind 0 the Game Center view, 1 achievements, 2 leaderboard `index`; only when signed in.
    void ShowUI(int /*kind*/, int /*index*/) {}
    // The friend-request composer; either text may be null.
    void Invite(const char* message, const char* playerId);
    // Kind 1 an achievement's percentage, 2 a leaderboard score; only when signed in.
    void Report(int /*kind*/, int /*id*/, int /*value*/) {}

private:
    GameCenterBridge() = default;
};
