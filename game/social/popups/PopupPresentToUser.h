#pragma once
// Something for one friend (popup type 26): the gift tab's three presents end the popup with
// the choice (the owner then opens the currency shop), the message tab's three messages are
// confirmed and sent to the friend through the social network. The owner closes it once it
// is no longer open, or when its close button was clicked.

#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/ui/Tween.h"

#include <cstdint>
#include <string>

struct SocialUser;

class PopupPresentToUser : public PopupWindow {
  public:
    // Results and choices: 0 to 2 an option, 4 a message confirmed, 6 none.
    static constexpr int32_t kMessageSent = 4;
    static constexpr int32_t kNothing = 6;

    PopupPresentToUser();

    bool Init(int param, const char* text) override;
    void OnUpdate() override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override {}

    // Not owned.
    void SetTargetUser(SocialUser* user) { m_targetUser = user; }
    bool IsOpen() const { return m_running; }
    int32_t GetChoice() const { return m_result; }
    bool IsMessageTab() const { return m_messageTab; }
    // 0 to 2 the options, 3 the gift tab, 4 the message tab.
    VtRect GetOptionRect(int index) const { return m_optionRects[index]; }
    void CloseConfirm();
    void ConfirmMessage();

  private:
    static constexpr int kOptions = 3;
    static constexpr int kGiftTab = 3;
    static constexpr int kMessageTab = 4;

    void MoveCloseButtonOnce();
    void ServeConfirm();
    void SendConfirmedMessage();
    void DrawCentred(int animation, double x, double y);

    int32_t m_result = kNothing;
    int32_t m_choice = kNothing;
    Tween m_choiceTween;
    bool m_running = true;
    bool m_messageTab = false;
    bool m_closeMoved = false;
    int m_confirmHandle = -1;
    VtRect m_screenRect;
    VtRect m_optionRects[5];
    SocialUser* m_targetUser = nullptr;
    std::string m_message;
    int32_t m_sentKind = -1;
};
