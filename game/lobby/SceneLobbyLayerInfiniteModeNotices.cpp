// The home screen's one-time checks and the popups they open.

#include "engine/platform/input/VtTimer.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/SceneLobbyLayerInfiniteMode.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/rewards/PopupAppReview.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/social/bridges/VtCorvaPop.h"
#include "game/social/hub/PopupSocial.h"

#include <atomic>
#include <string>

namespace {

// Plays needed since playsCounter was last zeroed before the sale popup may open.
constexpr int kMinimumPlays = 2;
constexpr int kSaleOfferDays = 3;
constexpr int kReviewCounterDue = 5;
// The first ten stages of the first world.
constexpr uint64_t kReviewClearMask = 1023;
constexpr int kEventPageFlag = 6;
// The same category as kFirstTutorial, so answering the update prompt leaves the tutorial where
// StartTutorial's fallback would put it.
constexpr int kUpdateTutorial = 15;
constexpr int kFirstTutorial = 15;
constexpr int kSecondTutorial = 16;
constexpr int kThirdTutorial = 17;

// Set while the publisher's notice view shows; the event page waits for it. Written by
// the view's callback on the main thread, read by the frame.
std::atomic<bool> g_noticeViewShowing{true};
// The publisher's notice view is asked for once per run, at the first home screen.
bool g_noticeViewRequested = false;
bool g_inviteRewardChecked = false;
bool g_eventPageChecked = false;
bool g_updatePromptShown = false;

} // namespace

void SceneLobbyLayerInfiniteMode::CheckSaleOffer()
{
    UserDataManager* player = UserDataManager::GetInstance();
    SaleOfferSchedule* schedule = player->GetSaleOfferSchedule();
    const double now = TimeManager::GetInstance()->GetWallClock();
    // The counter is zeroed while there is no offer or the wait still runs, so plays made during
    // the wait do not count towards the next popup.
    if (!player->GetSaleOffer() || schedule->nextOfferTime > now) {
        schedule->playsCounter = 0;
        return;
    }
    if (schedule->playsCounter < kMinimumPlays)
        return;
    VtLocalDate date;
    VtTimer::GetLocalDate(&date);
    // Three times the time to the next midnight, counted in whole minutes.
    const int toMidnight = (23 - date.hour) * 3600 + (60 - date.minute) * 60;
    // At 22:30 toMidnight is 3600 + 1800 = 5400 and the wait is 16200 seconds; at 00:00 it is
    // 86400 and the wait is 259200. The later in the day the popup opens, the shorter the wait.
    schedule->nextOfferTime = now + kSaleOfferDays * toMidnight;
    schedule->playsCounter = 0;
    player->Save();
    PopupManager::GetInstance()->OpenPopup(kPopupBuyEvent, PopupManager::kTextSize, "");
}

void SceneLobbyLayerInfiniteMode::CheckInviteReward()
{
    // Until GetPopupInviteReward is true the flag stays clear and the next call tries again. After
    // that the check runs once, and a reward that is not offered uses up the chance until
    // StartNewRun.
    if (g_inviteRewardChecked || !UserDataManager::GetInstance()->GetPopupInviteReward())
        return;
    g_inviteRewardChecked = true;
    if (IsInviteRewardOffered())
        m_inviteReward = PopupManager::GetInstance()->OpenPopup(kPopupInviteReward, PopupManager::kTextSize, nullptr);
}

void SceneLobbyLayerInfiniteMode::CheckServerError()
{
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups->IsServerErrorPending())
        return;
    m_serverError = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                      TextScript::GetInstance()->GetText("serv_msg_101"));
    popups->AddButton(m_serverError, kMessageOkButton);
    // Without this the next call would open a second box. UpdatePopups closes this one through
    // m_serverError.
    popups->SetServerErrorPending(false);
}

bool SceneLobbyLayerInfiniteMode::HasPendingNotice()
{
    // An update prompt found open ends the check here, before the review conditions are tested.
    if (CheckUpdatePrompt())
        return true;
    return UserDataManager::GetInstance()->GetPopupInviteReward() && CheckReviewPrompt();
}

bool SceneLobbyLayerInfiniteMode::CheckUpdatePrompt()
{
    PopupManager* popups = PopupManager::GetInstance();
    // The result is true for as long as an earlier call's prompt can be found. The call that opens
    // the prompt returns false.
    if (popups->FindPopup(m_updatePrompt))
        return true;
    if (g_updatePromptShown || UserDataManager::GetInstance()->GetServiceInfo()->updateUrl.empty())
        return false;
    m_updatePrompt = popups->OpenPopup(kPopupMessageBox, PopupManager::kTextSize,
                                       TextScript::GetInstance()->GetText("app_update_msg"));
    popups->AddButton(m_updatePrompt, kMessageOkButton);
    popups->AddButton(m_updatePrompt, kMessageNoButton);
    // A category of -1 would let StartTutorial pick one, but it also wants no open popups, so the
    // prompt itself holds it back.
    TutorialManager::GetInstance()->SetCategory(-1);
    g_updatePromptShown = true;
    return false;
}

bool SceneLobbyLayerInfiniteMode::CheckReviewPrompt()
{
    UserDataManager* player = UserDataManager::GetInstance();
    // Nine low bits give 511, which is below 1023, so the tenth stage is still needed.
    if (player->GetServiceInfo()->reviewUrl.empty() || player->GetReviewCounter() < kReviewCounterDue ||
        player->GetWorldClearBits(0) < kReviewClearMask)
        return false;
    m_review = PopupManager::GetInstance()->OpenPopup(kPopupAppReview, PopupManager::kTextSize, nullptr);
    // The next review popup needs the counter to climb to 5 again.
    player->SetReviewCounter(0);
    player->Save();
    return true;
}

void SceneLobbyLayerInfiniteMode::AnswerUpdatePrompt()
{
    PopupManager* popups = PopupManager::GetInstance();
    const bool accepted = popups->IsButtonClicked(m_updatePrompt, kMessageOkButton);
    if (!accepted && !popups->IsButtonClicked(m_updatePrompt, kMessageNoButton))
        return;
    std::string& address = UserDataManager::GetInstance()->GetServiceInfo()->updateUrl;
    // Copied first because clear() empties the string that OpenURL still needs. After an accepted
    // update the empty address keeps CheckUpdatePrompt quiet even past StartNewRun; a refusal
    // keeps the address, so a new run can ask again.
    const std::string copy = address;
    popups->ClosePopup(m_updatePrompt);
    m_updatePrompt = -1;
    if (accepted) {
        address.clear();
        VtWebView().OpenURL(copy.c_str());
    }
    TutorialManager::GetInstance()->SetCategory(kUpdateTutorial);
}

void SceneLobbyLayerInfiniteMode::UpdatePopups()
{
    PopupManager* popups = PopupManager::GetInstance();
    // Has to come before StartTutorial: an answer sets the category, and StartTutorial then
    // returns instead of choosing one.
    AnswerUpdatePrompt();
    if (PopupAccountNew* signUp = popups->FindPopupAs<PopupAccountNew>(m_signUp, kPopupAccountNew)) {
        const int selection = signUp->GetSelection();
        if (selection != PopupAccountNew::kNoSelection) {
            if (selection == 0)
                SocialManager::GetInstance()->ResetAccount();
            popups->ClosePopup(m_signUp);
            m_signUp = -1;
        }
    }
    if (PopupAppReview* review = popups->FindPopupAs<PopupAppReview>(m_review, kPopupAppReview)) {
        if (!review->IsActive()) {
            popups->ClosePopupByPointer(review);
            m_review = -1;
        }
    }
    // The invite and server error popups are closed further down, so one that closes in this call
    // still holds the tutorial back until the next.
    StartTutorial();
    PopupInviteReward* invite = popups->FindPopupAs<PopupInviteReward>(m_inviteReward, kPopupInviteReward);
    if (invite && !invite->IsActive()) {
        popups->ClosePopup(m_inviteReward);
        m_inviteReward = -1;
    }
    if (popups->IsButtonClicked(m_serverError, kMessageOkButton)) {
        popups->ClosePopup(m_serverError);
        m_serverError = -1;
    }
}

bool SceneLobbyLayerInfiniteMode::IsTutorialReady(int category) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    const int stage = tutorial->GetCategoryStage(category);
    // Stages count from 1 within blocks of 20: stage 27 reads bit 6 of world 1. A remainder of 0
    // gives bit -1, which is refused because a shift by a negative amount is undefined.
    const int bit = stage % 20 - 1;
    if (stage < 0 || bit < 0)
        return false;
    const bool cleared = (UserDataManager::GetInstance()->GetWorldClearBits(stage / 20) >> bit) & 1u;
    return cleared && !tutorial->IsCategoryComplete(category);
}

void SceneLobbyLayerInfiniteMode::StartTutorial()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != -1 || !m_social || PopupManager::GetInstance()->GetCount() != 0)
        return;
    // The higher category wins when both are ready. The first one is the fallback and is set
    // without a readiness test.
    if (IsTutorialReady(kThirdTutorial))
        tutorial->SetCategory(kThirdTutorial);
    else if (IsTutorialReady(kSecondTutorial))
        tutorial->SetCategory(kSecondTutorial);
    else
        tutorial->SetCategory(kFirstTutorial);
}

// Puts the file's flags back to their starting values so that the next home screen repeats its
// checks. Popup handles held by the layer are left as they are.
void SceneLobbyLayerInfiniteMode::StartNewRun()
{
    g_noticeViewShowing.store(true);
    g_noticeViewRequested = false;
    g_inviteRewardChecked = false;
    g_eventPageChecked = false;
    g_updatePromptShown = false;
}

void SceneLobbyLayerInfiniteMode::RequestNoticeView()
{
    if (g_noticeViewRequested)
        return;
    g_noticeViewRequested = true;
    VtCorvaPop::GetInstance()->PopupView_Create(1, UserDataManager::GetInstance()->GetEmail(), true, nullptr);
}

void SceneLobbyLayerInfiniteMode::CheckEventPage()
{
    if (g_noticeViewShowing.load() || g_eventPageChecked)
        return;
    // Set before the remaining tests, so a run that stops at one of them does not test again.
    g_eventPageChecked = true;
    UserDataManager* player = UserDataManager::GetInstance();
    if (player->GetEventGoodsMode() < 1)
        return;
    if (!player->GetOnceFlag(kEventPageFlag)) {
        VtLocalDate today;
        VtTimer::GetLocalDate(&today);
        if (player->GetNotTodayDay() == today.day)
            return;
        player->SetOnceFlag(kEventPageFlag, true);
        player->Save();
    }
    PopupManager::GetInstance()->OpenPopup(kPopupBuyEventWebView, PopupManager::kTextSize, "");
}

void SceneLobbyLayerInfiniteMode::OnNoticeView(int code, int /*a*/, int /*b*/)
{
    // Codes 0, 1, 4 and 5 let the event page go ahead, 2 and 3 hold it back, and other codes leave
    // the state unchanged.
    if (code == 0 || code == 1 || code == 4 || code == 5)
        g_noticeViewShowing.store(false);
    else if (code == 2 || code == 3)
        g_noticeViewShowing.store(true);
}
