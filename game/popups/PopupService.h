#pragma once
// The customer-service menu (popup type 20): a column of six page buttons centred on its
// frame and a close button. It only shows the buttons and reports their clicks by id; the
// option screen opens the pages.

#include "game/foundation/popups/PopupWindow.h"

class PopupService : public PopupWindow {
  public:
    static constexpr int kFrameAnimation = 3;
    static constexpr int kButtonBoxAnimation = 62;
    // Top to bottom: billing, second inquiries, game inquiries, one-to-one, terms, privacy.
    static constexpr int kPageButtons[] = {62, 114, 116, 68, 66, 111};
    static constexpr int kPageButtonCount = 6;
    static constexpr double kButtonGap = 10.0;

    bool Init(int param, const char* text) override;
    void OnDraw() override;

  private:
    static constexpr double kCloseUp = 25.0;
    static constexpr double kCloseRight = 5.0;
    void AddPageButtons();
    void AddServiceCloseButton();
};
