#pragma once
// The e-mail account sign-up form (popup type 16): four fields (e-mail, password, password
// again, nickname) and a submit button. Submission is reported 0.3 s after its touch; from
// then on the form takes no touches. The opener validates the texts and closes it.

#include "engine/platform/system/VtRect.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/popups/DelayedChoice.h"

class VtTextField;

class PopupSignup : public PopupWindow {
  public:
    static constexpr int kFieldCount = 4;
    static constexpr int kNotSubmitted = 6;
    static constexpr int kSubmitted = 4;

    PopupSignup();
    ~PopupSignup() override;

    void OnDraw() override;
    bool OnTouch() override;

    // 6 until the submission's delay has passed, then 4.
    int GetSelection() const;
    // Null for an index outside 0-3.
    const char* GetFieldText(int index);
    // 0; 4 (nothing changed) for an index outside 0-3. A null text changes nothing.
    int SetFieldText(int index, const char* text);

    VtTextField* GetField(int index) const;
    VtRect GetSubmitRect() const { return m_submitRect; }

  private:
    VtRect m_screen;
    VtRect m_submitRect;
    VtTextField* m_fields[kFieldCount] = {};
    DelayedChoice m_choice{kNotSubmitted};
};
