#pragma once
// A present or a message for one friend of the social hub's rankings. In this form it
// offers nothing: it stays open until closed, with no choice made.

#include "game/foundation/popups/PopupWindow.h"

#include <cstdint>

struct SocialUser;

class PopupPresentToUser : public PopupWindow {
  public:
    static constexpr int kType = 26;
    static constexpr int32_t kNoChoice = 6;

    void SetTargetUser(SocialUser* user) { m_targetUser = user; }
    bool IsOpen() const { return m_running; }
    // The gift kind 0 to 2 once the popup ended on one, else another value.
    int32_t GetChoice() const { return m_result; }

  private:
    int32_t m_result = kNoChoice;
    bool m_running = true;
    SocialUser* m_targetUser = nullptr;
};
