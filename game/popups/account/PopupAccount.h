#pragma once
// The e-mail account log-in form (popup type 15): an e-mail field, a password field and the
// log-in, cancel and sign-up buttons. A button's result is reported 0.3 s after its touch;
// the opener polls GetResult, reads the typed texts and closes the popup.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/DelayedChoice.h"

#include <string>

class VtTextField;

class PopupAccount : public PopupWindow {
  public:
    static constexpr int kNoResult = 6;
    static constexpr int kLogIn = 2;
    static constexpr int kCancel = 3;
    static constexpr int kSignUp = 4;

    PopupAccount();
    ~PopupAccount() override;

    bool Init(int param, const char* text) override;
    void OnDraw() override;
    bool OnTouch() override;
    void OnClose() override;

    // 6 until a chosen button's delay has passed, then 2, 3 or 4.
    int GetResult() const;
    // The field's text; empty when the field does not exist.
    std::string GetFirstFieldText() const;
    std::string GetSecondFieldText() const;
    // Sets both texts where the fields exist; returns 0.
    int SetFieldTexts(const char* email, const char* password);

    VtTextField* GetEmailField() const { return m_emailField; }
    VtTextField* GetPasswordField() const { return m_passwordField; }
    // Result 2, 3 or 4's touch rectangle.
    VtRect GetButtonRect(int result) const;

  private:
    static std::string FieldText(VtTextField* field);
    void DeleteFields();

    VtRect m_screen;
    VtRect m_emailRect;
    VtRect m_passwordRect;
    VtTextField* m_emailField = nullptr;
    VtTextField* m_passwordField = nullptr;
    DelayedChoice m_choice{kNoResult};
};
