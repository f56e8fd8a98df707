/*
 * Offers a guest two ways on from the sign-up advice. OnTouch stores the pick in m_choice,
 * GetSelection reports it once its delay has passed, and the opener's repeated calls to
 * CloseOnChoice then close the popup and act on it. The choice rectangles are shared by drawing
 * and touch testing, so picture and touch area stay aligned.
 */
#include "game/popups/account/PopupAccountNew.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"

namespace {

constexpr int kGuestLogin = 1;
constexpr int kTextFrame = 86;
constexpr int kFirstChoiceSymbol = 16;
constexpr int kSecondChoiceFrame = 91;
constexpr int kTextFontSize = 18;
constexpr int kCentred = 1;

// Rectangles hold a top-left corner, while the sheet pictures here are placed by their centre.
VtPoint CentreOf(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace

// The text box is computed from m_screen, which works because m_screen is declared first and
// members are initialised in declaration order. The login type is read once, so a later change
// does not affect an open popup.
PopupAccountNew::PopupAccountNew()
    : m_screen(VtDevice_GetScreenRect()),
      m_textBox(VtRect::Make(m_screen.width / 2 - 175, m_screen.height / 2 - 140, 350, 130)),
      m_titleSheet(SpriteDataManagerAtlas::GetInstance()->Get(kSheetTitle)),
      m_open(UserDataManager::GetInstance()->GetLoginType() == kGuestLogin)
{
}

// Choice 0 covers 30 to 70 below the screen's middle; any other value gets the lower box, 110 to
// 150 below it.
VtRect PopupAccountNew::GetChoiceRect(int choice) const
{
    const double y = choice == kFirstChoice ? m_screen.height / 2 + 30 : m_screen.height / 2 + 110;
    return VtRect::Make(m_screen.width / 2 - 130, y, 260, 40);
}

void PopupAccountNew::OnDraw()
{
    // The base window goes first so that the text and choices lie on top of it.
    PopupWindow::OnDraw();
    Vtgraphic_State_Push();
    const VtPoint textCentre = CentreOf(m_textBox);
    if (m_sheet)
        m_sheet->DrawFrame(kTextFrame, 0.0, textCentre.x, textCentre.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    StringManager::GetInstance()->DrawText(m_textBox, TextScript::GetInstance()->GetText("signup_recommand"), kCentred,
                                           VtGraphic_Color::Make(1.0, 1.0, 1.0), kTextFontSize, 0.0f, true);
    const VtPoint first = CentreOf(GetChoiceRect(kFirstChoice));
    if (m_titleSheet)
        m_titleSheet->DrawSymbol(kFirstChoiceSymbol, first.x, first.y, 0.0, 0.0, 0.0, 1.0,
                                 SpriteDataManager::kFlipNone);
    const VtPoint second = CentreOf(GetChoiceRect(kSecondChoice));
    // Choice 2 switches from frame 91 to 92 while pressed; choice 0 has a single picture.
    const int frame = kSecondChoiceFrame + (m_choice.IsPressed(kSecondChoice, GameTime()) ? 1 : 0);
    if (m_sheet)
        m_sheet->DrawFrame(frame, 0.0, second.x, second.y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}

bool PopupAccountNew::OnTouch()
{
    // Once a choice is stored, later touches are ignored, so the first pick cannot be changed
    // during the delay.
    if (!m_open || m_choice.IsChosen() || VtTouch_GetLastState() != VtTouchState_Began)
        return false;
    const VtPoint at = VtTouch_GetPosition(0);
    for (int choice : {kFirstChoice, kSecondChoice}) {
        if (VtRect::IsPointOnOrInside(GetChoiceRect(choice), at)) {
            m_choice.Choose(choice, GameTime());
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            break;
        }
    }
    return false;
}

int PopupAccountNew::GetSelection() const
{
    return m_choice.Reported(GameTime());
}

// Meant to be called repeatedly: a handle of -1 does nothing, and an undecided popup leaves the
// handle as it is for the next call.
void PopupAccountNew::CloseOnChoice(PopupHandle* handle)
{
    if (*handle == -1)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    const auto* popup = popups->FindPopupAs<PopupAccountNew>(*handle, kPopupAccountNew);
    if (!popup) {
        *handle = -1;
        return;
    }
    const int choice = popup->GetSelection();
    if (choice == kNoSelection)
        return;
    // The choice was copied out beforehand, so the popup is not used after closing. Choice 2 just
    // closes it.
    popups->ClosePopup(*handle);
    *handle = -1;
    if (choice == kFirstChoice)
        SocialManager::GetInstance()->ResetAccount();
}
