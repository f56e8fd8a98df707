#pragma once
// The payment-method choice before a store purchase (popup type 49): two large method
// buttons (122 above, 120 below) and the close button. It has no logic of its own: the
// purchase reporter opens it, reads its buttons and closes it.

#include "game/foundation/popups/PopupWindow.h"

class PopupPaymentMethodSelect : public PopupWindow {
  public:
    static constexpr int kUpperButton = 122;
    static constexpr int kLowerButton = 120;

    bool Init(int param, const char* text) override;
    // 122 and 120 get their own large buttons, 104 the standard close button; other ids nothing.
    void AddButton(int id) override;
    void OnDraw() override;

  private:
    static int PictureOf(int id);
};
