// The hub's one-shot actions: touches raise them, the update serves them. Of the first six
// at most one is served per frame; the others follow in the same frame when none of those
// was raised.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/defence/PopupDefenceRankUserDetail.h"
#include "game/popups/versus/PopupBattleResult.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/social/popups/PopupRankUserDetail.h"

namespace {

// Added to the total time at the moment of the pick, so m_supportPickTime holds an end time and
// not a start: a pick at 10.0 stores 10.45.
constexpr double kPickSeconds = 0.45;
constexpr int kBannerParam = 24;
constexpr int kEmptyScoreParam = 20;
// The id is added in OpenInviteMessage and asked for in ServeInviteConfirm, so both must use the
// same value. The invitation box cancels on this button and not on kCloseButton.
constexpr int kInviteCancelButton = 104;
constexpr int kInviteKind = 0;
constexpr int kVsPopupParam = 10;
constexpr int kSupportTutorial = 12;
constexpr int kFirstSlotStep = 7;
constexpr int kSecondSlotStep = 8;
constexpr int kInviteTemplate = 11;
// The two event codes that end the wait in TakeNetworkAnswer; another code leaves it waiting.
constexpr int kMessageSent = 2;
constexpr int kMessageFailed = 3;

void PlaySound(int id)
{
    SoundManager::GetInstance()->PlaySound(id);
}

} // namespace

void PopupSocial::ServeActions()
{
    if (!ServeFirstAction())
        ServeOtherActions();
}

bool PopupSocial::ServeFirstAction()
{
    // Relies on the enum values from kSendPresent to kOpenDetail being contiguous, and their order
    // is the priority. If kInvite and kOpenDetail are both raised, the invitation is served now
    // and the detail keeps its flag for a later frame.
    for (int flag = kSendPresent; flag <= kOpenDetail; ++flag) {
        if (!m_actionFlags[flag])
            continue;
        // Cleared before the handler runs, so an action whose handler returns early, for example
        // for want of a row, is used up and not tried again on the next frame.
        m_actionFlags[flag] = false;
        if (flag != kOpenPresent)
            PlaySound(kSoundClick);
        switch (flag) {
        case kSendPresent:
            SendSoulPresent();
            break;
        case kInvite:
            OpenInviteMessage();
            break;
        case kReceiveAllPosts:
            ReceiveAllPosts();
            break;
        case kReceivePost:
            ReceivePost();
            break;
        case kOpenPresent:
            OpenPresentToUser();
            break;
        // Stands for kOpenDetail, the one value of the range without its own case. A new action
        // placed inside the range needs a case, or it would open the detail.
        default:
            OpenDetail();
            break;
        }
        return true;
    }
    return false;
}

void PopupSocial::ServeOtherActions()
{
    // Reads and clears the flag in one go, so a request is consumed even when its handler finds
    // nothing to do. Unlike the loop above, several of these can be served in one frame, in the
    // order written.
    const auto take = [this](Action action) {
        const bool raised = m_actionFlags[action];
        m_actionFlags[action] = false;
        return raised;
    };
    if (take(kChooseSupport))
        ChooseSupport();
    if (take(kStartVs))
        StartVs();
    if (take(kVsGiveUpPrompt))
        OpenVsGiveUpPrompt();
    if (take(kVsRemindPrompt))
        OpenVsRemindPrompt();
    if (take(kVsChallengePrompt))
        OpenVsChallengePrompt();
    if (take(kPresentUsable))
        ToggleSoulReceive();
}

// Slot 0 first: a friend already chosen is taken out again, a free slot takes the friend.
void PopupSocial::ChooseSupport()
{
    SocialUser* user = m_supportRow ? m_supportRow->user : nullptr;
    if (!user)
        return;
    const double now = TimeManager::GetInstance()->GetTotalTime();
    SocialManager* social = SocialManager::GetInstance();
    // The end of a running support is compared with the wall clock, while the pick time below uses
    // the total time; the two must not be mixed. The test comes before the slots, so a friend
    // whose support still runs can be neither put in nor taken out. An end equal to the current
    // time still counts as running.
    if (static_cast<double>(m_supportRow->supportUntil) >= TimeManager::GetInstance()->GetWallClock()) {
        m_toastText = "social_text_10";
        PlaySound(kSoundRefused);
        return;
    }
    // If both slots hold other friends, the loop runs out and the touch changes nothing and plays
    // no sound.
    for (int slot = 0; slot < 2; ++slot) {
        SocialUser* chosen = social->GetSelectedFriend(slot);
        if (chosen == user) {
            if (IsSupportChangeBlocked(true, *user))
                return;
            social->SetSelectedFriend(slot, nullptr);
            // Keeps slot 0 filled before slot 1. With A and B chosen, taking out A leaves B in
            // slot 0. If B stayed in slot 1, the next touch on B would meet the free slot 0 first
            // and choose B twice.
            if (slot == 0) {
                social->SetSelectedFriend(0, social->GetSelectedFriend(1));
                social->SetSelectedFriend(1, nullptr);
            }
            PlaySound(kSoundClick);
            return;
        }
        if (chosen)
            continue;
        if (IsSupportChangeBlocked(false, *user))
            return;
        social->SetSelectedFriend(slot, user);
        m_supportPickTime[slot] = now + kPickSeconds;
        PlaySound(kSoundClick);
        // Reached after a friend was really put in, so a refused or blocked touch does not advance
        // the tutorial.
        if (TutorialManager::GetInstance()->GetCategory() == kSupportTutorial)
            TutorialManager::GetInstance()->CompleteStep();
        return;
    }
}

// The support tutorial lets the player take no friend out in its two slot steps, and put in
// only the placeholder friend its step asks for.
bool PopupSocial::IsSupportChangeBlocked(bool takingOut, const SocialUser& user) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->GetCategory() != kSupportTutorial)
        return false;
    const bool firstStep = tutorial->IsStepActive(kFirstSlotStep);
    const bool secondStep = tutorial->IsStepActive(kSecondSlotStep);
    if (takingOut)
        return firstStep || secondStep;
    // Step 7 accepts placeholder 1 and step 8 placeholder 2. In the category's other steps both
    // halves are false, and any friend may be put in.
    return (firstStep && user.m_byPlaceholder != 1) || (secondStep && user.m_byPlaceholder != 2);
}

void PopupSocial::OpenInviteMessage()
{
    const SocialUser* user = m_inviteRow ? m_inviteRow->user : nullptr;
    // The player's invite reward value alone picks the text; no platform is tested here.
    const char* key =
        UserDataManager::GetInstance()->GetPopupInviteReward() ? "social_msg_invite" : "social_msg_invite_ios";
    const std::string text = TextFormat::Fill(Text(key), {user ? user->m_szNickname : ""});
    // One handle is kept for the invitation box, so an earlier box is closed before its handle is
    // overwritten; otherwise ServeInviteConfirm could no longer ask for its buttons.
    if (m_inviteConfirmHandle != -1)
        Popups()->ClosePopup(m_inviteConfirmHandle);
    m_inviteConfirmHandle = Popups()->OpenPopup(kPopupMessageBox, kBannerParam, text.c_str());
    Popups()->AddButton(m_inviteConfirmHandle, kMessageButton);
    Popups()->AddButton(m_inviteConfirmHandle, kInviteCancelButton);
}

// OK hands the invitation to the network; its answer comes later as an event code.
void PopupSocial::ServeInviteConfirm()
{
    if (m_inviteConfirmHandle == -1)
        return;
    PopupManager* popups = Popups();
    if (popups->IsButtonClicked(m_inviteConfirmHandle, kMessageButton)) {
        popups->ClosePopup(m_inviteConfirmHandle);
        m_inviteConfirmHandle = -1;
        SocialManager* social = SocialManager::GetInstance();
        // The row can go while the box is open. The box is already closed by then, nothing is sent
        // and no answer is awaited.
        if (!m_inviteRow || !m_inviteRow->user)
            return;
        const SocialUser* me = social->GetMyUser();
        std::string text;
        GameTextLoader().FormatText(text, kInviteTemplate, me ? me->m_szNickname : "", nullptr);
        social->SendMessage(kInviteKind, m_inviteRow->user, text);
        // m_inviteRow is kept after sending because TakeNetworkAnswer needs it to register the
        // invitation; the cancel branch has no such use and drops it at once.
        m_inviteAnswerAwaited = true;
    } else if (popups->IsButtonClicked(m_inviteConfirmHandle, kInviteCancelButton)) {
        popups->ClosePopup(m_inviteConfirmHandle);
        m_inviteConfirmHandle = -1;
        m_inviteRow = nullptr;
    }
}

// Only while an invitation message waits, so other screens keep their event codes. A row
// gone with its page leaves the invitation unregistered.
void PopupSocial::TakeNetworkAnswer()
{
    if (!m_inviteAnswerAwaited)
        return;
    const int code = SocialManager::GetInstance()->PopEventCode();
    // An unrelated code or none leaves the wait standing, so the next call asks again.
    if (code != kMessageSent && code != kMessageFailed)
        return;
    m_inviteAnswerAwaited = false;
    if (code == kMessageSent && !m_inviteRow)
        VtDebug_Log("PopupSocial : invitation sent through the network, its row went before the answer");
    if (code == kMessageSent && m_inviteRow) {
        if (m_inviteRow->user)
            SendInvite(*m_inviteRow->user);
        // Cleared on success alone; after a failed message the row keeps its buttonA as it was.
        m_inviteRow->buttonA = false;
    }
    m_inviteRow = nullptr;
}

void PopupSocial::OpenPresentToUser()
{
    if (m_presentPopup)
        Popups()->ClosePopupByPointer(m_presentPopup);
    const PopupHandle handle = Popups()->OpenPopup(kPopupPresentToUser, kBannerParam, "");
    Popups()->AddButton(handle, kCloseButton);
    auto* present = Popups()->FindPopupAs<PopupPresentToUser>(handle, kPopupPresentToUser);
    // Stays null when no popup of this type is found under the handle, and ServePresentPopup then
    // has nothing to watch.
    m_presentPopup = present;
    if (present)
        present->SetTargetUser(m_presentUser);
}

// The ranking page shows a friend's best-score detail, the defence page the defence detail.
void PopupSocial::OpenDetail()
{
    if (!m_detailRow)
        return;
    const bool defence = m_pageKind == kDefencePage;
    if (m_detailHandle != -1)
        Popups()->ClosePopup(m_detailHandle);
    // Handle and kind are reset before the score test, so the branch without a score leaves no
    // closed detail on record.
    m_detailHandle = -1;
    m_detailKind = -1;
    const SocialUser* user = m_detailRow->user;
    // The user test belongs to the second branch alone: on the defence page a row counts from a
    // score of 1 even without a user, elsewhere a user with a score above 0 is needed. A score of
    // 0 gives the empty text on both pages.
    const bool scored = defence ? m_detailRow->defenceScore >= 1 : user && user->m_nInfinityScore > 0;
    if (!scored) {
        Popups()->OpenPopup(kPopupAutoText, kEmptyScoreParam, Text("empty_score"));
        return;
    }
    m_detailKind = defence ? kPopupDefenceRankUserDetail : kPopupRankUserDetail;
    m_detailHandle = Popups()->OpenPopup(m_detailKind, kBannerParam, "");
    // The kind just opened decides which lookup can succeed. The defence detail takes the whole
    // row, since its score lies there, while the other takes the user.
    if (auto* detail = Popups()->FindPopupAs<PopupDefenceRankUserDetail>(m_detailHandle, m_detailKind))
        detail->SetUser(m_detailRow);
    else if (auto* rank = Popups()->FindPopupAs<PopupRankUserDetail>(m_detailHandle, m_detailKind))
        rank->SetUser(m_detailRow->user);
}

void PopupSocial::StartVs()
{
    const SocialUser* user = m_vsRow ? m_vsRow->user : nullptr;
    if (!user)
        return;
    // The popup is handed no friend below, so the friend's number is stored before it opens.
    UserDataManager::GetInstance()->SetVsFriendSeq(user->m_nSeq);
    const PopupHandle handle = Popups()->OpenPopup(kPopupBattleResult, kVsPopupParam, "");
    auto* battle = Popups()->FindPopupAs<PopupBattleResult>(handle, kPopupBattleResult);
    // ServeVsPopups watches this pointer and resets m_vsRow when the battle ends, so the row is
    // kept here.
    m_vsBattlePopup = battle;
    if (battle)
        battle->SetEndCheck(true);
}
