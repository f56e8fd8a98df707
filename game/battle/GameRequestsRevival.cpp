// The hero revival offer: shown after the hero fell, for 31 seconds of the wall clock while
// the game clock stands; the player accepts (paying leaf, or visiting the shop first) or
// lets it run out and loses the battle. The countdown holds while the shop it opens is open
// and while an accept waits for the server's answer.

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "game/battle/GameRequests.h"
#include "game/battle/RevivalOverlay.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ActivityIndicator.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/PopupAutoText.h"
#include "game/store/CurrencyShop.h"

#include <string>

namespace {

constexpr int kFrameAnimation = 1;
constexpr int kBannerFrame = 20;
constexpr float kBannerSeconds = 4.0f;
constexpr double kPressSeconds = 0.25;
constexpr size_t kLongestMessage = 255;

} // namespace

bool GameRequests::OfferRevival()
{
    // The former offer and its waiting box go first, so that a call that returns false leaves no
    // old offer on show.
    m_revival.reset();
    PopupManager* popups = PopupManager::GetInstance();
    popups->ClosePopup(m_revivalWait);
    m_revivalWait = -1;
    const int price = RevivalPrice();
    // Covers a stage without a record as well as one whose price is 0.
    if (price == 0)
        return false;
    TextScript* texts = TextScript::GetInstance();
    if (UserDataManager::GetInstance()->GetPlayerValues()->leaf < price) {
        const std::string text = TextFormat::Fill(texts->GetText("revival_lulu"), {price});
        const PopupHandle banner = popups->OpenPopup(kPopupAutoText, kBannerFrame, text.c_str());
        if (auto* popup = popups->FindPopupAs<PopupAutoText>(banner, kPopupAutoText))
            popup->SetShowTime(kBannerSeconds);
        return false;
    }
    SpriteDataManager* sprite = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2);
    const VtRect frame = sprite ? sprite->GetAnimationFrameRect(kFrameAnimation, 0, 0) : VtRect();
    // Without the sheet the width counts as 0 and the offer is still made.
    const double cancelWidth = sprite ? sprite->GetFrameRect(SceneGame::kCancelFrame).width : 0.0;
    const std::string message = std::string(texts->GetText("game_hero_alive")).substr(0, kLongestMessage);
    TimeManager* clock = TimeManager::GetInstance();
    m_revival = std::make_unique<RevivalOverlay>(price, message, VtDevice_GetScreenRect(), frame, cancelWidth,
                                                 clock->GetWallClock());
    // Paused only once the offer stands; the early returns above leave the clock as it was.
    clock->Pause();
    return true;
}

// Runs the offer's clock and acts on an accept that RevivalTouch noted. Touches only set flags;
// the request or the shop starts from here.
void GameRequests::UpdateRevivalCountdown()
{
    if (!m_revival)
        return;
    const double now = TimeManager::GetInstance()->GetWallClock();
    // The accept's request is answered first: its revival is paid for, or the shop opens.
    if (m_revivalWait != -1) {
        m_revival->Hold(now);
        return;
    }
    // Whole seconds, cut towards zero: with the deadline at 131, a clock of 100.5 gives 30, and
    // 131.4 still gives 0. The offer closes when the result reaches -1.
    const int left = static_cast<int>(m_revival->deadline - now);
    if (left < 0) {
        CloseRevival();
        return;
    }
    if (left != m_revival->remaining) {
        SoundManager::GetInstance()->PlaySound(kSoundTick);
        m_revival->remaining = left;
    }
    if (!m_revival->accepted)
        return;
    // Cleared before acting, so that one press leads to one request or one visit to the shop.
    m_revival->accepted = false;
    // OfferRevival has already asked for enough leaf, but the balance may have changed since, for
    // instance through the reply to a refused revival.
    if (UserDataManager::GetInstance()->GetPlayerValues()->leaf < m_revival->price) {
        // Lets the buttons take touches again once the shop is closed.
        m_revival->pressed = false;
        OpenShop();
    } else {
        // With no server known, the failure is handled inside this call and may close the offer,
        // so m_revival must not be used after it.
        RequestRevival();
    }
}

// Needs an open shop or an open offer, as m_revival is used without a check. The shop takes the
// touch when both are there.
void GameRequests::RevivalTouch()
{
    if (m_shop) {
        m_shop->Touch();
        return;
    }
    if (m_revival->pressed || VtTouch_GetLastState() != VtTouchState_Ended)
        return;
    for (int slot = VtTouch_FindFirst(VtTouchState_Ended); !VtTouch_IsEnd(); slot = VtTouch_FindNext()) {
        const VtPoint at = VtTouch_GetPosition(slot);
        if (VtRect::IsPointInside(m_revival->cancelButton, at)) {
            // This destroys m_revival, so the loop has to end here and not go on to the accept
            // button.
            CloseRevival();
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            return;
        }
        if (VtRect::IsPointInside(m_revival->acceptButton, at)) {
            m_revival->accepted = true;
            m_revival->pressed = true;
            m_revival->pressEnd = TimeManager::GetInstance()->GetWallClock() + kPressSeconds;
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            return;
        }
    }
}

// Shared end of the offer for cancel, timeout and revival. It leaves the battle's phase alone;
// Revive sets that itself.
void GameRequests::CloseRevival()
{
    m_revival.reset();
    PopupManager::GetInstance()->ClosePopup(m_revivalWait);
    m_revivalWait = -1;
    TimeManager::GetInstance()->Resume();
}

// While the currency shop is open it has the frame; true then.
bool GameRequests::RunShop()
{
    if (!m_shop)
        return false;
    TimeManager* clock = TimeManager::GetInstance();
    // The offer stopped the game clock; it runs while the shop is open and is paused again when
    // the shop has closed.
    if (!clock->IsRunning())
        clock->Resume();
    m_shop->Update();
    const double now = clock->GetWallClock();
    if (!m_shop->IsClosed()) {
        if (m_revival)
            m_revival->Hold(now);
        return true;
    }
    m_shop.reset();
    // A visit to the shop earns the full 31 seconds again, not just those that were left.
    if (m_revival)
        m_revival->Restart(now);
    clock->Pause();
    ActivityIndicator::GetInstance()->Show();
    // The frame in which the shop closes still counts as the shop's.
    return true;
}
