#pragma once
// The friend battle's result (popup type 27). It reports the finished battle to the game
// server ("vs_play.php"), or in end-check mode asks for the outcome of a battle never
// reported ("vs_endcheck.php"), applies the reply (blue, social points, leaderboard),
// messages the friend, and shows both players side by side until OK.
// It takes only its own reply. A failed transfer or a reply without an answer is sent
// again after 5 s, at most three times in all, then reported with a message box; a
// refusal ("ret" 0) shows the server's text. Either box's button closes the popup.

#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/versus/OkPressDelay.h"

class SpriteDataManager;
class TiXmlElement;
struct RXHttpRequest;
struct SocialUser;

class PopupBattleResult : public PopupWindow {
  public:
    static constexpr int kSendLimit = 3;
    static constexpr double kRetrySeconds = 5.0;

    PopupBattleResult();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Call right after opening, before the first update.
    void SetEndCheck(bool endCheck) { m_endCheck = endCheck; }
    // False once the player confirmed the result or its failure message.
    bool IsRunning() const { return m_running; }
    bool IsAnswered() const { return m_answered; }

    // 1 won, 0 lost, any other value no decision.
    int GetResult() const { return m_result; }
    int GetMyScore() const { return m_myScore; }
    int GetFriendScore() const { return m_friendScore; }
    int GetWins() const { return m_wins; }
    int GetLosses() const { return m_losses; }
    // The opponent in the friend list; null when it was not found.
    const SocialUser* GetFriend() const { return m_friend; }
    // Handle of the failure or refusal message box, -1 while none is open.
    int GetMessageHandle() const { return m_messageBox; }
    VtRect GetOkRect() const { return m_okRect; }

  private:
    static constexpr int kCountFont = 1;
    static constexpr int kTransferFinished = 2;
    enum Step { kWaitFrame = 0, kSend = 1, kPoll = 2, kShown = 3, kMessage = 4, kRetryWait = 100 };

    int OwnRequestId() const;
    void SendRequest();
    // True when the poll is over.
    bool ReceiveResponse();
    void ForwardSaveUpload();
    bool ReadReply(RXHttpRequest* reply);
    void ApplyAnswer(const TiXmlElement& server, int requestId);
    void GreetFriend(SocialUser* rival, int requestId, int blueGained, int pointsGained);
    bool FailSend(const char* why);
    void ShowMessage(const char* text);
    void CloseIndicator();
    void DrawResult(double centreX, double centreY);
    void DrawCounts(double x, double y, int wins, int losses, int score);

    int m_step = kWaitFrame;
    bool m_running = true;
    bool m_answered = false;
    VtRect m_screen;
    VtRect m_okRect;
    int m_indicator = -1;
    int m_messageBox = -1;
    bool m_resultShown = false;
    OkPressDelay m_ok;
    bool m_endCheck = false;
    double m_retryTime = 0.0;
    int m_failures = 0;
    SpriteDataManager* m_panel = nullptr;
    SpriteDataManager* m_badges = nullptr;
    int m_result = -1;
    int m_myScore = 0;
    int m_friendScore = 0;
    int m_wins = 0;
    int m_losses = 0;
    SocialUser* m_friend = nullptr;
};
