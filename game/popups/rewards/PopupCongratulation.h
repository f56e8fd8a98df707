#pragma once
// A congratulation banner (popup type 41) with a text and its own OK button. Releasing the
// button on it closes the popup and records the notice in the player's once-flags (3 the
// first time, 2 the second, nothing after). The popup closes itself from inside its own
// touch handler; the popup manager deletes it only after that call has returned.

#include "game/foundation/popups/PopupBase.h"

#include <string>

class PopupCongratulation : public PopupBase {
  public:
    PopupCongratulation();

    bool Init(int param, const char* text) override;
    void OnUpdate() override {}
    void OnDraw() override;
    // Always false.
    bool OnTouch() override;
    void OnClose() override {}

    VtRect GetOkRect() const { return m_okRect; }
    bool IsOkPressed() const { return m_okFace == kOkPressedFace; }

  private:
    static constexpr int kOkFace = 11;
    static constexpr int kOkPressedFace = 12;

    static void RecordSeen();

    VtPoint m_centre;
    VtRect m_okRect;
    VtRect m_textBox;
    int m_okFace = kOkFace;
    std::string m_message;
};
