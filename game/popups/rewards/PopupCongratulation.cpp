/*
 * Shows a congratulation banner and runs its OK button straight from the first finger's state.
 * Init works out the positions once; OnDraw and OnTouch share the button rectangle, and OnTouch
 * swaps the face that OnDraw shows. A release on the button closes the popup and updates the saved
 * once-flags.
 */
#include "game/popups/rewards/PopupCongratulation.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"

namespace {

constexpr int kBannerAnimation = 114;
constexpr int kSecondNotice = 2, kFirstNotice = 3;
constexpr int kTextSize = 24;
constexpr int kCentredText = 1;
constexpr double kButtonAboveBottom = 18.0;

} // namespace

PopupCongratulation::PopupCongratulation()
{
    m_frameShown = false;
}

bool PopupCongratulation::Init(int /*param*/, const char* text)
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    const VtRect button = m_sheet ? m_sheet->GetAnimationFrameRect(kOkFace, 0, 0) : VtRect();
    const VtRect banner = m_sheet ? m_sheet->GetAnimationFrameRect(kBannerAnimation, 0, 0) : VtRect();
    const double bannerBottom = m_centre.y + banner.height / 2;
    // The button hangs from the banner's lower edge. With a screen height of 480, a banner of 200
    // and a button of 40, the banner ends at 340 and the button starts at 282.
    m_okRect = VtRect::Make(m_centre.x - button.width / 2, bannerBottom - kButtonAboveBottom - button.height,
                            button.width, button.height);
    // This is a 290 by 160 box centred on the screen, then moved down by 90.
    m_textBox = VtRect::Make((screen.width - 290) / 2, (screen.height - 160) / 2 + 90, 290, 160);
    m_message = text ? text : "";
    return true;
}

void PopupCongratulation::OnDraw()
{
    if (m_sheet) {
        m_sheet->DrawAnimation(kBannerAnimation, GameTime(), 0.0, m_centre.x, m_centre.y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
        m_sheet->DrawAnimation(m_okFace, GameTime(), 0.0, m_okRect.x + m_okRect.width / 2,
                               m_okRect.y + m_okRect.height / 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
    }
    if (!m_message.empty())
        StringManager::GetInstance()->DrawText(m_textBox, m_message.c_str(), kCentredText, kWhite, kTextSize, 0.0f,
                                               true);
}

bool PopupCongratulation::OnTouch()
{
    const VtTouchInfo* finger = VtTouch_GetInfo(0);
    if (!finger)
        return false;
    // Only the current position is tested, so a finger that went down elsewhere and is lifted on
    // the button also counts as a press.
    const bool inside = VtRect::IsPointInside(m_okRect, finger->current);
    switch (finger->state) {
    case VtTouchState_Began:
        if (inside)
            m_okFace = kOkPressedFace;
        break;
    case VtTouchState_Ended:
        if (inside) {
            // Deleted after this call returns; nothing here touches the popup afterwards.
            PopupManager::GetInstance()->ClosePopupByPointer(this);
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            RecordSeen();
            return false;
        }
        // Lifting the finger outside the button cancels the press and leaves the popup open.
        m_okFace = kOkFace;
        break;
    case VtTouchState_Cancelled:
        m_okFace = kOkFace;
        break;
    // Movement does not change the face, so a pressed button still looks pressed while the finger
    // slides off it.
    default:
        break;
    }
    return false;
}

void PopupCongratulation::RecordSeen()
{
    UserDataManager* user = UserDataManager::GetInstance();
    // kSecondNotice is set last, so finding it means both notices are recorded and no further save
    // is needed.
    if (user->GetOnceFlag(kSecondNotice))
        return;
    user->SetOnceFlag(user->GetOnceFlag(kFirstNotice) ? kSecondNotice : kFirstNotice, true);
    user->Save();
}
