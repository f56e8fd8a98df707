#pragma once
// The language choice (popup type 17): four language buttons in a row under a caption, on
// its own frame, and the close button once a language has been chosen. It only shows the
// buttons and reports their clicks; the start-up scene acts on them.

#include "engine/platform/system/VtPoint.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupWindow.h"

class PopupLanguage : public PopupWindow {
  public:
    // Each button id is also its sheet animation (one higher while held down).
    static constexpr int kEnglishButton = 52;
    static constexpr int kItalianButton = 127;
    static constexpr int kFrenchButton = 129;
    static constexpr int kGermanButton = 131;
    static constexpr int kFrameAnimation = 139;
    static constexpr int kCaptionAnimation = 140;
    static constexpr int kButtonBoxAnimation = 50;

    // The language index of the language button clicked in the popup (consumed), else -1.
    static int TakeChoice(PopupHandle popup);

    bool Init(int param, const char* text) override;
    void OnDraw() override;

    VtPoint GetCaptionPosition() const { return m_captionPosition; }

  private:
    static constexpr double kCloseUp = 15.0;
    static constexpr double kCloseRight = 10.0;
    void AddCloseButton(const VtRect& frame);

    VtPoint m_captionPosition;
};
