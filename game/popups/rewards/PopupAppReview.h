#pragma once
// The store-review prompt (popup type 24). "Review" opens the game's review page in the
// system browser; once the game is active again it asks the game server for the reward
// ("appreview.php"), writes the new currencies and announces them. "Later" ends it at
// once. A failed transfer offers to send again (11) or give up (104). Its opener closes
// it once IsActive turns false.

#include "game/foundation/popups/PopupWindow.h"

#include <memory>
#include <string>

class VtWebView;
struct RXHttpRequest;

class PopupAppReview : public PopupWindow {
  public:
    static constexpr int kReviewButton = 0;
    static constexpr int kLaterButton = 1;

    PopupAppReview();
    ~PopupAppReview() override;

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // False once the player has answered.
    bool IsActive() const { return m_active; }
    VtRect GetButtonRect(int button) const { return m_buttonRects[button]; }
    // Handle of the failure message box, -1 while none is open.
    int GetMessageHandle() const { return m_messageBox; }

  private:
    static constexpr int kCentredText = 1;
    static constexpr int kTransferFinished = 2;
    void FollowChoice();
    void AnswerFailureMessage();
    void RequestReward();
    void RecvReward(RXHttpRequest* reply);
    void ShowFailure();
    void OpenIndicator();
    void CloseIndicator();
    void CloseMessage();

    bool m_active = true;
    bool m_waitingForChoice = true;
    bool m_reviewChosen = false;
    bool m_openStore = false;
    VtRect m_textBox;
    VtRect m_buttonRects[2];
    int m_indicator = -1;
    int m_messageBox = -1;
    std::unique_ptr<VtWebView> m_browser;
};
