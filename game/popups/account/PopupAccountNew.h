#pragma once
// The sign-up recommendation (popup type 14): the "signup_recommand" text with two choices,
// 0 and 2. Only a guest player may choose; a choice is reported 0.3 s after its touch. Its
// touches never reach the window's buttons, so buttons an opener adds stay inert.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/DelayedChoice.h"

class SpriteDataManager;

class PopupAccountNew : public PopupWindow {
  public:
    static constexpr int kNoSelection = 4;
    static constexpr int kFirstChoice = 0;
    static constexpr int kSecondChoice = 2;

    PopupAccountNew();

    void OnDraw() override;
    bool OnTouch() override;

    // 4 until a choice's delay has passed, then 0 or 2.
    int GetSelection() const;
    // Choice 0's or 2's touch rectangle.
    VtRect GetChoiceRect(int choice) const;
    // For the opener's poll: once a choice is made, closes the popup (resetting the account
    // for choice 0) and sets the handle to -1; a popup that is gone only clears the handle.
    static void CloseOnChoice(PopupHandle* handle);

  private:
    VtRect m_screen;
    VtRect m_textBox;
    SpriteDataManager* m_titleSheet = nullptr;
    // Only a guest's popup takes a choice.
    bool m_open = false;
    DelayedChoice m_choice{kNoSelection};
};
