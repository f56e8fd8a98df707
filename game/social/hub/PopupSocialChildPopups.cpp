// The hub's per-frame reaction to the message boxes and child popups it opened: their
// answers send the feature requests, and every one that ended is closed and forgotten.

#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/popups/PopupAttendance.h"
#include "game/popups/account/PopupAccountNew.h"
#include "game/popups/defence/PopupDefenceLevelSkip.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/popups/rewards/PopupDormantReward.h"
#include "game/popups/rewards/PopupInviteReward.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/popups/versus/PopupBattleReward.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/social/popups/PopupSocialLastWeekRank.h"
#include "game/store/CurrencyShop.h"

#include <string>

namespace {

constexpr int kOk = PopupWindow::kMessageButton;
constexpr int kCancel = PopupWindow::kCloseButton;
constexpr int kRefusalParam = 20;
constexpr int kMessageParam = 24;
// Each kind is passed to both CanSendMessage and SendMessage and goes with one text template: 5
// with 9 for the request, 6 with 10 for the reminder.
constexpr int kVsRequestKind = 5;
constexpr int kVsRemindKind = 6;
constexpr int kVsRequestTemplate = 9;
constexpr int kVsRemindTemplate = 10;
constexpr int kVsNoticeFlag = 1;
constexpr int kVsNoticeShown = 1;
// Also used when the account popup cannot be found, so a missing popup is never taken for a
// decision.
constexpr int kAccountUndecided = 4;
constexpr int kAccountReset = 0;
// Shop tabs of the three gift kinds.
constexpr int kGiftTabs[3] = {2, 1, 3};

// The manager may already have dropped a self-closing popup; its pointer is then stale.
bool IsListed(const PopupBase* popup)
{
    if (!popup)
        return false;
    // Compares addresses and does not touch the object itself, which is why a stale pointer may be
    // passed in.
    for (PopupHandle handle : Popups()->GetHandles())
        if (Popups()->FindPopup(handle) == popup)
            return true;
    return false;
}

// A listed child popup is open until its own ended test says otherwise.
bool IsStillOpen(PopupBase* popup)
{
    // Must come before the casts, since dynamic_cast reads the object and would fail on a stale
    // pointer. Null and unlisted popups count as no longer open.
    if (!IsListed(popup))
        return false;
    if (const auto* present = dynamic_cast<const PopupPresentToUser*>(popup))
        return present->IsOpen();
    if (const auto* battle = dynamic_cast<const PopupBattleResult*>(popup))
        return battle->IsRunning();
    if (const auto* reward = dynamic_cast<const PopupBattleReward*>(popup))
        return reward->IsRunning();
    if (const auto* attendance = dynamic_cast<const PopupAttendance*>(popup))
        return attendance->IsActive();
    if (const auto* lastWeek = dynamic_cast<const PopupSocialLastWeekRank*>(popup))
        return lastWeek->IsAlive();
    // The types named above each have their own test; this one serves the rest and has the
    // opposite sense, hence the negation.
    return !popup->IsFinished();
}

std::string OwnNickname()
{
    const SocialUser* me = SocialManager::GetInstance()->GetMyUser();
    return me ? me->m_szNickname : "";
}

} // namespace

bool PopupSocial::IsOk(int handle) const
{
    // A handle of -1 means that no box is open, and it is not passed to the manager.
    return handle != -1 && Popups()->IsButtonClicked(handle, kOk);
}

bool PopupSocial::IsCancel(int handle) const
{
    return handle != -1 && Popups()->IsButtonClicked(handle, kCancel);
}

// Takes the address of the member so that it is reset together with the popup; a second call then
// does nothing.
void PopupSocial::CloseHandle(int* handle)
{
    if (*handle != -1)
        Popups()->ClosePopup(*handle);
    *handle = -1;
}

// The pointer is forgotten even when the manager has already dropped the popup, and in that case
// no close is requested.
void PopupSocial::ClosePointer(PopupBase** popup)
{
    if (IsListed(*popup))
        Popups()->ClosePopupByPointer(*popup);
    *popup = nullptr;
}

// A gift choice opens the shop on that gift's tab for the friend; closing forgets the friend.
void PopupSocial::ServePresentPopup()
{
    if (!m_presentPopup)
        return;
    if (!IsStillOpen(m_presentPopup)) {
        // IsStillOpen is false both for a popup that has left the list and for one that has ended.
        // The choice can be read from a listed one alone, so a vanished popup counts as -1, no
        // choice.
        const auto* present = IsListed(m_presentPopup) ? dynamic_cast<PopupPresentToUser*>(m_presentPopup) : nullptr;
        const int choice = present ? present->GetChoice() : -1;
        // The range guards the index into kGiftTabs: choice 0 opens tab 2, choice 1 tab 1 and
        // choice 2 tab 3. The choice is read before ClosePointer lets the popup go.
        if (choice >= 0 && choice <= 2) {
            CurrencyShop::SetTab(kGiftTabs[choice]);
            MoneyManager::GetInstance()->OpenShop();
            CurrencyShop::s_presentTarget = m_presentUser;
        }
        ClosePointer(&m_presentPopup);
        return;
    }
    auto* window = dynamic_cast<PopupWindow*>(m_presentPopup);
    // While the popup is still open, the close button that OpenPresentToUser added is asked for
    // here, and the shop's target is cleared with it.
    if (window && window->IsButtonClicked(kCancel)) {
        ClosePointer(&m_presentPopup);
        CurrencyShop::s_presentTarget = nullptr;
    }
}

void PopupSocial::ServeVsPopups()
{
    // A battle popup that vanished from the list is treated like one that ended: the row is reset
    // in both cases.
    if (m_vsBattlePopup && !IsStillOpen(m_vsBattlePopup)) {
        ResetVsRow(m_vsRow);
        ClosePointer(&m_vsBattlePopup);
    }
    if (m_vsRewardPopup && !IsStillOpen(m_vsRewardPopup))
        ClosePointer(&m_vsRewardPopup);
    ServeVsChallenge();
    ServeVsRequest();
    ServeVsRemind();
    ServeVsGiveUp();
}

// The battle entry checks the soul cost on the next update.
void PopupSocial::ServeVsChallenge()
{
    UserDataManager* player = UserDataManager::GetInstance();
    if (IsOk(m_vsChallengeHandle)) {
        CloseVsChallenge();
        if (!m_vsRow || !m_vsRow->user)
            return;
        player->SetVsFriendSeq(m_vsRow->user->m_nSeq);
        // Marks the entry for the next update; both defence settings are switched off in the same
        // call, before that update can act on it.
        m_battleEntryPending = true;
        player->SetDefenceMode(false);
        player->SetDefenceStage(false);
    } else if (IsCancel(m_vsChallengeHandle)) {
        CloseVsChallenge();
        // Overwrites the stored friend number, so an earlier one does not outlast the cancelled
        // challenge.
        player->SetVsFriendSeq(-1);
    }
}

void PopupSocial::ServeVsRequest()
{
    if (IsOk(m_vsRequestHandle)) {
        CloseVsRequest();
        SocialManager* social = SocialManager::GetInstance();
        const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
        if (!user)
            return;
        // A refused request is answered with a text, while the reminder below is dropped silently
        // when it may not be sent.
        if (social->CanSendMessage(user, kVsRequestKind)) {
            std::string text;
            // The temporary nickname string lives until this call ends, so its pointer is valid
            // for the formatting but must not be kept. The request fills in one name, the reminder
            // two.
            GameTextLoader().FormatText(text, kVsRequestTemplate, OwnNickname().c_str(), nullptr);
            social->SendMessage(kVsRequestKind, user, text);
        } else {
            Popups()->OpenPopup(kPopupAutoText, kRefusalParam, TextScript::GetInstance()->GetText("social_text_27"));
        }
    } else if (IsCancel(m_vsRequestHandle)) {
        CloseVsRequest();
    }
}

void PopupSocial::ServeVsRemind()
{
    if (IsOk(m_vsRemindHandle)) {
        CloseVsRemind();
        const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
        if (!user)
            return;
        // Goes off with the OK itself, before the send test, so it is cleared even if the reminder
        // is refused.
        m_vsRow->buttonB = false;
        SocialManager* social = SocialManager::GetInstance();
        if (social->CanSendMessage(user, kVsRemindKind)) {
            std::string text;
            GameTextLoader().FormatText(text, kVsRemindTemplate, OwnNickname().c_str(), user->m_szNickname);
            social->SendMessage(kVsRemindKind, user, text);
        }
    } else if (IsCancel(m_vsRemindHandle)) {
        CloseVsRemind();
    }
}

void PopupSocial::ServeVsGiveUp()
{
    if (IsOk(m_vsGiveUpHandle)) {
        CloseVsGiveUp();
        VsGiveUp();
    } else if (IsCancel(m_vsGiveUpHandle)) {
        CloseVsGiveUp();
    }
}

void PopupSocial::ServeNoticePopups()
{
    if (m_inviteRewardHandle != -1) {
        const auto* reward = Popups()->FindPopupAs<PopupInviteReward>(m_inviteRewardHandle, kPopupInviteReward);
        // A popup that cannot be found leaves the handle as it is; closing needs a found popup
        // that says it is no longer active.
        if (reward && !reward->IsActive())
            CloseInviteReward();
    }
    if (IsOk(m_inviteNoticeHandle))
        CloseHandle(&m_inviteNoticeHandle);
    if (m_lastWeekRankHandle != -1) {
        PopupBase* rank = Popups()->FindPopup(m_lastWeekRankHandle);
        if (rank && !IsStillOpen(rank))
            CloseLastWeekRank();
    }
    if (m_dormantRewardHandle != -1) {
        const auto* dormant = Popups()->FindPopupAs<PopupDormantReward>(m_dormantRewardHandle, kPopupDormantReward);
        // Here a popup that cannot be found counts as ended too, and its handle is given up.
        if (!dormant || !dormant->IsActive())
            CloseHandle(&m_dormantRewardHandle);
    }
}

void PopupSocial::ServeRankPopups()
{
    if (IsOk(m_rankMessageHandle))
        CloseRankMessage();
    if (m_attendancePopup && !IsStillOpen(m_attendancePopup))
        CloseAttendance();
}

// Queued texts follow one per OK, the last queued first; a failed post list closes the hub.
void PopupSocial::ServeMessageBox()
{
    if (!IsOk(m_messageHandle))
        return;
    UserDataManager* player = UserDataManager::GetInstance();
    // The checkbox must be read before CloseHandle sets the handle to -1. It counts only while the
    // notice state is 1, so a tick on another message stores nothing. The flag is saved at once.
    if (Popups()->IsChecked(m_messageHandle) && m_vsNoticeState == kVsNoticeShown) {
        player->SetOnceFlag(kVsNoticeFlag, true);
        player->Save();
    }
    CloseHandle(&m_messageHandle);
    if (m_messageCount > 0) {
        // The count is lowered first because it then is the index of the last text. With two
        // queued, the first OK shows entry 1, the next OK entry 0, and a third just closes the
        // box.
        --m_messageCount;
        ShowMessage(m_messageQueue[m_messageCount].c_str(), kMessageParam, false);
    }
    // The hub is not closed directly but through a forced click on its own close button.
    if (m_reenableCloseAfterMessage && m_closeButton)
        m_closeButton->ForceClick();
}

void PopupSocial::ServeDefencePopups()
{
    auto* skip = IsListed(m_levelSkipPopup) ? dynamic_cast<PopupDefenceLevelSkip*>(m_levelSkipPopup) : nullptr;
    if (skip) {
        // A result of -1 means no decision yet, and the popup stays open.
        const int choice = skip->TakeResult();
        if (choice != -1) {
            CloseLevelSkip();
            // An index outside the entries, or an entry not enabled, closes the popup without
            // buying. The purchase takes the step stored in the entry, not the index chosen.
            if (choice >= 0 && choice < SocialManager::kStepBuyEntries && m_stepBuy[choice].enabled)
                BuyDefenceStep(m_stepBuy[choice].step);
        }
    }
    if (m_accountPopupHandle != -1) {
        const auto* account = Popups()->FindPopupAs<PopupAccountNew>(m_accountPopupHandle, kPopupAccountNew);
        const int selection = account ? account->GetSelection() : kAccountUndecided;
        // Every decision closes the popup, but only selection 0 goes on to reset the account. The
        // value was copied out beforehand, so it outlives the popup.
        if (selection != kAccountUndecided) {
            CloseHandle(&m_accountPopupHandle);
            if (selection == kAccountReset)
                SocialManager::GetInstance()->ResetAccount();
        }
    }
}
