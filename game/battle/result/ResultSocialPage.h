#pragma once
// The result screen's social follow-ups: the stage-rank cache the world map reads (and the
// friend whose top score the result took), the thanks to the support friends, the
// top-rank card with its overtake message, and the player's defence progress.

#include <cstdint>

class SceneResult;
struct ResultOutcome;
struct SocialUser;

class ResultSocialPage {
  public:
    ResultSocialPage(SceneResult& scene, const ResultOutcome& outcome);

    // Writes the score into the map's cache of the world.
    void UpdateStageRankCache(int world, int stage, int score);
    void ApplyDefenceProgress(int progress, int stars);
    // Waits for the network's answer to the last thanks; offers the next.
    void PollEvents();
    void ShowSupportThanks();
    // True when the top-rank card was taken and the screen leaves for the lobby.
    bool UpdatePopups();
    // The card that offers the overtaken friend a message.
    void ShowTopRankPopup(const SocialUser* overtaken);
    void CloseTopRankPopup();
    void SendOvertakeMessage() const;

    SocialUser* GetOvertakenFriend() const { return m_overtakenFriend; }
    // Thanks were handed to the social network; touches wait for its answer.
    bool IsAwaitingEvent() const { return m_awaitingEvent; }

  private:
    void SendSupportThanks();

    SceneResult& m_scene;
    const ResultOutcome& m_outcome;
    // The friend whose top score on the stage the result took (outside with-friends
    // stages); the social network's.
    SocialUser* m_overtakenFriend = nullptr;
    bool m_awaitingEvent = false;
    // Wall clock when the wait for the social network began.
    double m_waitStart = 0.0;
    int m_thanksPopup = -1;
    int m_topRankPopup = -1;
};
