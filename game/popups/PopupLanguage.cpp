/*
 * Builds a row of language buttons and translates a click into a language index. Init places the
 * buttons and caption from the sheet's own bounds and adds the close button only if a language was
 * chosen before. OnDraw paints the buttons by id, and TakeChoice asks the popup manager which one
 * was clicked.
 */
#include "game/popups/PopupLanguage.h"

#include "engine/platform/device/VtDevice.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

struct LanguageButton {
    int button;
    int language;
};
// Pairs each button with the index TakeChoice returns: a click on the French button, 129, gives 5.
constexpr LanguageButton kLanguageButtons[] = {
    {PopupLanguage::kEnglishButton, 0},
    {PopupLanguage::kFrenchButton, 5},
    {PopupLanguage::kItalianButton, 7},
    {PopupLanguage::kGermanButton, 6},
};

// Screen order from left to right; the loop in Init expects exactly four entries.
constexpr int kButtonOrder[] = {PopupLanguage::kEnglishButton, PopupLanguage::kItalianButton,
                                PopupLanguage::kFrenchButton, PopupLanguage::kGermanButton};
constexpr double kButtonStep = 1.2;
// About 1.07 box heights, measured up from the y given to the buttons.
constexpr double kCaptionLift = 0.8 * 4.0 / 3.0;

} // namespace

bool PopupLanguage::Init(int param, const char* text)
{
    m_frameNumber = kFrameAnimation;
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect frame = AnimationBounds(kFrameAnimation);
    const VtRect box = AnimationBounds(kButtonBoxAnimation);
    m_frameRect.width = frame.width;
    m_frameRect.height = frame.height;

    const double firstX = screen.width / 5 + box.x;
    const double y = screen.height / 2 + frame.y + frame.height / 3 + box.y + box.height / 2;
    for (int i = 0; i < 4; ++i) {
        ButtonObject* button = new ButtonObject();
        // Left edges are 1.2 box widths apart: boxes 100 wide start at 0, 120, 240 and 360 from
        // the first, with gaps of 20.
        button->Create(firstX + i * kButtonStep * box.width, y, box.width, box.height, true);
        SetButton(kButtonOrder[i], button);
    }
    m_captionPosition = VtPoint::Make(screen.width / 2, y - kCaptionLift * box.height);
    // Until a language has been chosen, no close button is added here, which leaves the player the
    // language buttons.
    if (UserDataManager::GetInstance()->IsLanguageChosen())
        AddCloseButton(frame);
    return PopupWindow::Init(param, text);
}

void PopupLanguage::AddCloseButton(const VtRect& frame)
{
    const VtRect close = FrameBounds(kCloseButton);
    ButtonObject* button = new ButtonObject();
    // Subtracting the button's width before adding kCloseRight puts its right edge 10 past the
    // frame's right edge.
    button->Create(m_frameRect.x + frame.x + frame.width - close.width + kCloseRight,
                   m_frameRect.y + frame.y - kCloseUp, close.width, close.height, true);
    SetButton(kCloseButton, button);
}

void PopupLanguage::OnDraw()
{
    const double time = TimeManager::GetInstance()->GetTotalTime();
    // The close button is a single frame with no pressed form, so it is drawn apart from the
    // language buttons.
    for (int id : GetButtonIds()) {
        ButtonObject* button = GetButton(id);
        button->Draw();
        const VtRect rect = button->GetRect();
        if (id == kCloseButton)
            DrawFrameAt(kCloseButton, rect.x, rect.y);
        else
            DrawAnimationAt(id + (button->IsDown() ? 1 : 0), rect.x, rect.y, time);
    }
    if (m_sheet)
        m_sheet->DrawAnimation(kCaptionAnimation, time, 0.0, m_captionPosition.x, m_captionPosition.y, 0.0, 0.0, 0.0,
                               1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
}

int PopupLanguage::TakeChoice(PopupHandle popup)
{
    // The close button is not in this table, so a click on it is not asked about here and the
    // result stays -1.
    for (const LanguageButton& choice : kLanguageButtons) {
        if (PopupManager::GetInstance()->IsButtonClicked(popup, choice.button))
            return choice.language;
    }
    return -1;
}
