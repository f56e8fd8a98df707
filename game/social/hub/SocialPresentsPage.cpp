// The invitation page and the soul presents: the invitation rows, the network message an
// invitation goes out with and the server's reply with its reward, the soul present and the
// present-to-user popup, the soul-receive switch, and the notices they bring. A reply finds
// its friend by the id the request kept, so a page change between request and reply loses
// nothing.

#include "game/social/hub/SocialPresentsPage.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMath.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/RestEventRecord.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/popups/rewards/PopupDormantReward.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialChildPopups.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/hub/SocialRewardEffects.h"
#include "game/social/hub/SocialTab.h"
#include "game/social/popups/PopupPresentToUser.h"
#include "game/store/CurrencyShop.h"
#include "game/units/UnitSoulEffect.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdio>

namespace {

// With this code the reply carries its own text in retmsg, which is shown as it stands instead of
// a text looked up from the code.
constexpr int kRetShowMessage = 100;
// Template of the message that goes with a soul present. A resting friend gets
// kRestingFriendTemplate, and this one only when that text comes out empty.
constexpr int kPresentTemplate = 12;
constexpr int kRestingFriendTemplate = 16;
// An index into the rest event records, so the fifth record, which needs a count of at least five.
constexpr int kDormantStep = 4;
constexpr int kInviteCancelButton = 104;
constexpr int kInviteKind = 0;
constexpr int kInviteTemplate = 11;
// The two event codes that end the wait in TakeNetworkAnswer; another code leaves it waiting.
constexpr int kMessageSent = 2;
constexpr int kMessageFailed = 3;
constexpr int kPointingHand = 75;
constexpr float kHandSwingSeconds = 2.0f;
// Shop tabs of the three gift kinds.
constexpr int kGiftTabs[3] = {2, 1, 3};

// Invite-reward kinds.
constexpr int kLeafReward = 0;
constexpr int kBlueReward = 1;
constexpr int kPetReward = 2;
// The game log's goods of an invitation without a reward.
constexpr int kNoRewardGoodsType = 2;
constexpr int kNoRewardGoodsIndex = 1;

// An index outside the table gives null, which covers the -1 that OnInviteReply starts from when a
// reply names no reward. A row with invitesNeeded 0 is still returned, so ShowInviteReward tests
// that itself.
const InviteRewardRow* FindInviteReward(int index)
{
    if (index < 0 || index >= GameDataTable::kInviteRewardRows)
        return nullptr;
    return &GameDataTable::GetInstance()->GetInviteRewards()[index];
}

// Searches the current friend list on each call, so no pointer has to outlive a request. An id of
// 0 matches nobody, and a friend who has left the list gives null, which callers must handle.
SocialUser* FindFriendById(int64_t id)
{
    SocialManager* social = SocialManager::GetInstance();
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (user && id != 0 && user->m_llId == id)
            return user;
    }
    return nullptr;
}

// The four social-point values, applied only together. The gain is against the player's
// points before the reply.
bool ApplySocialPoints(const TiXmlElement* server, int32_t* gained)
{
    const TiXmlElement* points = server->FirstChildElement("socialpoint");
    int32_t mine = 0;
    int32_t maximum = 0;
    int32_t today = 0;
    int32_t maximumToday = 0;
    // The chain stops at the first value that is missing, and nothing has been written by then:
    // the player keeps the old points and the caller's gain stays as it was set.
    const bool complete = XmlReadChildInt(points, "mypoint", &mine) && XmlReadChildInt(points, "maxpoint", &maximum) &&
                          XmlReadChildInt(points, "todaypoint", &today) &&
                          XmlReadChildInt(points, "maxtodaypoint", &maximumToday);
    if (!complete)
        return false;
    *gained = mine - Player()->GetPlayerValues()->socialPoints;
    // Must follow the subtraction above, since it replaces the points the gain is measured
    // against. With 120 points held and 150 in the reply, the gain is 30.
    Player()->SetSocialPoints(mine, maximum, today, maximumToday);
    return true;
}

// A pet the player already has is left alone, so a repeated reward cannot put its level back to 1.
void GivePet(int petType)
{
    if (Player()->FindPet(petType))
        return;
    PetRecord pet;
    // Table ids lie five apart from 45 on: pet type 0 gives 45, type 1 gives 50 and type 3 gives
    // 60.
    pet.dataTableId = static_cast<int16_t>(5 * petType + 45);
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = 1;
    Player()->SetPet(pet);
}

// The row is allocated here and passes to the hub's row list. A null user is allowed and makes the
// placeholder of an empty list.
SocialRow* NewInvitationRow(SocialUser* user, bool invitable)
{
    auto* row = new SocialRow();
    row->user = user;
    row->buttonA = invitable;
    return row;
}

} // namespace

SocialPresentsPage::SocialPresentsPage(PopupSocial& hub) : m_hub(hub) {}

// The tab points at the invite rewards while any is offered.
void SocialPresentsPage::AddTab(const VtRect& tabRect)
{
    // Only the height on screen follows the tab. Sideways the button hangs on the list's right
    // edge, its left side one tab width and 40 more inwards.
    m_extraButtonRect = VtRect::Make(m_hub.ListRight() - PopupSocial::kTabWidth - 40, tabRect.y, PopupSocial::kTabWidth,
                                     PopupSocial::kTabHeight);
    const InviteRewardRow* rewards = GameDataTable::GetInstance()->GetInviteRewards();
    // A table row that needs 0 invitations offers nothing, so one row with another number is
    // enough to raise the pointer.
    const bool rewarded = std::any_of(rewards, rewards + GameDataTable::kInviteRewardRows,
                                      [](const InviteRewardRow& row) { return row.invitesNeeded != 0; });
    if (rewarded && Player()->GetPopupInviteReward())
        m_invitePointer = true;
}

void SocialPresentsPage::BuildInvitationRows()
{
    SocialManager* social = SocialManager::GetInstance();
    std::vector<SocialRow*>& rows = m_hub.m_rows;
    for (int i = 0; i < social->GetNonPlayingFriendCount(); ++i) {
        SocialUser* user = social->GetNonPlayingFriend(i);
        if (!user)
            continue;
        // The button needs a network user, a supported device and leave to send this kind of
        // message. The order matters, as the network is asked about a user only after
        // m_pNetworkUser is known to be set.
        const bool reachable = user->m_pNetworkUser && social->IsSupportedDevice(user);
        rows.push_back(NewInvitationRow(user, reachable && social->CanSendMessage(user, kInviteKind)));
    }
    // A list without friends still gets one row, with no user and its button off. This is why the
    // methods that take a row test its user as well as the row.
    if (rows.empty())
        rows.push_back(NewInvitationRow(nullptr, false));
    if (Player()->GetPopupInviteReward())
        m_hub.ShowInviteRewardPopup();
}

// The friend goes out as m_nSeq, but the reply is matched by the id kept in the pending request,
// so the user has to be passed to SendRequest too.
void SocialPresentsPage::SendSoulPresent(const SocialRow* row)
{
    const SocialUser* user = row ? row->user : nullptr;
    if (!user)
        return;
    RequestParams params = RequestParams::ForPlayer();
    params.SetInt("friendsseq", user->m_nSeq).SetInt("type", 0);
    m_hub.SendRequest(HP_SEND_SOUL, params, user);
}

// Called once the network has reported the message as sent, so an invitation that failed or was
// cancelled is not registered. Here the friend is named by m_szId, unlike in a soul present, and
// the count is 1 because invitations go out singly.
void SocialPresentsPage::SendInvite(const SocialRow* row)
{
    const SocialUser* user = row ? row->user : nullptr;
    if (!user)
        return;
    RequestParams params = RequestParams::ForPlayer();
    params.Set("friendsemail", user->m_szId).SetInt("count", 1);
    m_hub.SendRequest(HP_INVITE, params, user);
}

void SocialPresentsPage::OpenInviteMessage()
{
    const SocialRow* row = m_hub.m_inviteRow;
    const SocialUser* user = row ? row->user : nullptr;
    const char* key = Player()->GetPopupInviteReward() ? "social_msg_invite" : "social_msg_invite_ios";
    const std::string text = TextFormat::Fill(Text(key), {user ? user->m_szNickname : ""});
    // There is one handle for the box, so an older box is closed before its handle is overwritten;
    // otherwise ServeInviteConfirm could no longer reach its buttons.
    if (m_inviteConfirmHandle != -1)
        Popups()->ClosePopup(m_inviteConfirmHandle);
    m_inviteConfirmHandle = Popups()->OpenPopup(kPopupMessageBox, kBannerParam, text.c_str());
    Popups()->AddButton(m_inviteConfirmHandle, PopupWindow::kMessageButton);
    Popups()->AddButton(m_inviteConfirmHandle, kInviteCancelButton);
}

// OK hands the invitation to the network; its answer comes later as an event code.
void SocialPresentsPage::ServeInviteConfirm()
{
    if (m_inviteConfirmHandle == -1)
        return;
    PopupManager* popups = Popups();
    // A reference to the hub's own pointer, so clearing it below makes the hub forget the row as
    // well.
    SocialRow*& row = m_hub.m_inviteRow;
    if (popups->IsButtonClicked(m_inviteConfirmHandle, PopupWindow::kMessageButton)) {
        popups->ClosePopup(m_inviteConfirmHandle);
        // Reset before the row is tested, so that a row which has gone meanwhile still ends the
        // confirmation instead of leaving a stale handle to be polled.
        m_inviteConfirmHandle = -1;
        SocialManager* social = SocialManager::GetInstance();
        if (!row || !row->user)
            return;
        const SocialUser* me = social->GetMyUser();
        std::string text;
        GameTextLoader().FormatText(text, kInviteTemplate, me ? me->m_szNickname : "", nullptr);
        social->SendMessage(kInviteKind, row->user, text);
        // The row is kept on this path, unlike on cancel, because TakeNetworkAnswer needs it to
        // register the invitation. It is cleared there.
        m_inviteAnswerAwaited = true;
    } else if (popups->IsButtonClicked(m_inviteConfirmHandle, kInviteCancelButton)) {
        popups->ClosePopup(m_inviteConfirmHandle);
        m_inviteConfirmHandle = -1;
        row = nullptr;
    }
}

// Only while an invitation message waits, so other screens keep their event codes. A row
// gone with its page leaves the invitation unregistered.
void SocialPresentsPage::TakeNetworkAnswer()
{
    if (!m_inviteAnswerAwaited)
        return;
    const int code = SocialManager::GetInstance()->PopEventCode();
    // Codes other than sent and failed do not end the wait; the flag and the row stay for a later
    // call.
    if (code != kMessageSent && code != kMessageFailed)
        return;
    m_inviteAnswerAwaited = false;
    SocialRow*& row = m_hub.m_inviteRow;
    if (code == kMessageSent && !row)
        VtDebug_Log("PopupSocial : invitation sent through the network, its row went before the answer");
    if (code == kMessageSent && row) {
        m_hub.SendInvite(row);
        // Turned off as soon as the message is sent, without waiting for the server's reply, so
        // the same friend is not invited twice from this row.
        row->buttonA = false;
    }
    // Cleared for both answers: after a failure the friend has to be chosen again, and the row's
    // button is still on for that.
    row = nullptr;
}

void SocialPresentsPage::OpenPresentToUser()
{
    if (m_presentPopup)
        Popups()->ClosePopupByPointer(m_presentPopup);
    const PopupHandle handle = Popups()->OpenPopup(kPopupPresentToUser, kBannerParam, "");
    Popups()->AddButton(handle, PopupWindow::kCloseButton);
    auto* present = Popups()->FindPopupAs<PopupPresentToUser>(handle, kPopupPresentToUser);
    // Null when the popup cannot be found under its handle. ServePresentPopup then has nothing to
    // serve.
    m_presentPopup = present;
    if (present)
        present->SetTargetUser(m_hub.m_presentUser);
}

// A gift choice opens the shop on that gift's tab for the friend; closing forgets the friend.
void SocialPresentsPage::ServePresentPopup()
{
    if (!m_presentPopup)
        return;
    // The popup has ended by itself. Its choice is read only while the manager still lists it,
    // because an unlisted pointer may no longer lead to a live object; the choice then counts as
    // -1 and no shop opens.
    if (!SocialChildPopups::IsStillOpen(m_presentPopup)) {
        const auto* present =
            SocialChildPopups::IsListed(m_presentPopup) ? dynamic_cast<PopupPresentToUser*>(m_presentPopup) : nullptr;
        const int choice = present ? present->GetChoice() : -1;
        // Choices 0, 1 and 2 open shop tabs 2, 1 and 3 through kGiftTabs; the range test also
        // guards that array.
        if (choice >= 0 && choice <= 2) {
            CurrencyShop::SetTab(kGiftTabs[choice]);
            MoneyManager::GetInstance()->OpenShop();
            CurrencyShop::s_presentTarget = m_hub.m_presentUser;
        }
        SocialChildPopups::Close(&m_presentPopup);
        return;
    }
    auto* window = dynamic_cast<PopupWindow*>(m_presentPopup);
    if (window && window->IsButtonClicked(PopupWindow::kCloseButton)) {
        SocialChildPopups::Close(&m_presentPopup);
        CurrencyShop::s_presentTarget = nullptr;
    }
}

void SocialPresentsPage::CloseInviteNotice()
{
    if (SocialChildPopups::IsOk(m_inviteNoticeHandle))
        SocialChildPopups::Close(&m_inviteNoticeHandle);
}

void SocialPresentsPage::CloseEndedDormantReward()
{
    if (m_dormantRewardHandle == -1)
        return;
    const auto* dormant = Popups()->FindPopupAs<PopupDormantReward>(m_dormantRewardHandle, kPopupDormantReward);
    // A popup no longer found under the handle counts as ended, just like one that is inactive.
    if (!dormant || !dormant->IsActive())
        SocialChildPopups::Close(&m_dormantRewardHandle);
}

void SocialPresentsPage::UpdateExtraButton()
{
    m_extraButtonTween.Update();
}

void SocialPresentsPage::OnInviteReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // Starts at a failing value, so a reply without ret is reported as an error and gives no
    // reward.
    int32_t ret = 1;
    XmlReadChildInt(server, "ret", &ret);
    if (ret == kRetShowMessage) {
        m_hub.ShowToast(XmlGetChildText(server, "retmsg"), kToastParam);
        return;
    }
    if (ret != 0) {
        m_hub.ShowToast(ServerErrorText(ret), kToastParam);
        return;
    }
    PlayerValues* values = Player()->GetPlayerValues();
    int32_t inviteCount = 0;
    int32_t rewardIndex = -1;
    int32_t pointsGained = 0;
    XmlReadChildInt(server, "invitecount", &inviteCount);
    XmlReadChildInt(server, "invitereward", &rewardIndex);
    // The result can be ignored: with incomplete points the gain stays 0, and the log below
    // records that.
    ApplySocialPoints(server, &pointsGained);
    // Copies of the player's totals. ShowInviteReward adds the reward to the copies, and the
    // player's own values stay as they are until an effect lands. With 500 blue and a reward of
    // 50, the copy becomes 550 and the log gets a gain of 50 and a total of 550.
    int32_t leaf = values->leaf;
    int32_t blue = values->blue;
    ShowInviteReward(inviteCount, rewardIndex, &leaf, &blue);
    Player()->SetInviteCount(inviteCount);
    static const char* const kSoulNames[] = {"soul", "soulbonus", "soulmax", "soultime"};
    // Takes the new totals, not the gains, and so has to come after ShowInviteReward. The effects
    // started there read them only on landing in a later Update, so they are still in time.
    m_hub.m_rewards->SetPendingCurrency(&leaf, &blue, server, kSoulNames);
    const bool rewarded = Player()->GetPopupInviteReward();
    const std::string text = TextFormat::Fill(
        Text(rewarded ? "social_msg_invite_success" : "social_msg_invite_success_ios"), {pending.targetName});
    if (rewarded)
        m_hub.m_rewards->Start(UnitSoulEffect::kStamina, SocialRewardEffects::kFromInvite);
    // Looked up again for the log alone. Without a row the log gets goods type 2, index 1 and 0
    // invitations needed.
    const InviteRewardRow* row = FindInviteReward(rewardIndex);
    GameLogManager::GetInstance()->LogFriendInvite(pending.targetName, leaf - values->leaf, blue - values->blue, leaf,
                                                   blue, row ? row->rewardKind : kNoRewardGoodsType,
                                                   row ? row->rewardValue : kNoRewardGoodsIndex, inviteCount,
                                                   row ? row->invitesNeeded : 0, pointsGained, values->socialPoints);
    m_hub.ShowToast(text, kToastParam);
}

// The reward row earned by this invitation: leaf and blue fly in, a pet the player lacks
// is added; the box tells what came.
void SocialPresentsPage::ShowInviteReward(int32_t inviteCount, int rewardIndex, int32_t* leaf, int32_t* blue)
{
    const InviteRewardRow* row = FindInviteReward(rewardIndex);
    // Either case means that this invitation earned nothing: no box opens, no effect starts and
    // both totals stay unchanged.
    if (!row || row->invitesNeeded == 0)
        return;
    std::string text;
    switch (row->rewardKind) {
    case kLeafReward:
        text = TextFormat::Fill(Text("popupsocial_02"), {inviteCount, row->rewardValue});
        *leaf += row->rewardValue;
        m_hub.m_rewards->Start(UnitSoulEffect::kLeaf, SocialRewardEffects::kFromInvite);
        break;
    case kBlueReward:
        text = TextFormat::Fill(Text("popupsocial_03"), {inviteCount, row->rewardValue});
        *blue += row->rewardValue;
        m_hub.m_rewards->Start(UnitSoulEffect::kBlue, SocialRewardEffects::kFromInvite);
        break;
    // A pet has no fly-in effect, so it goes into the player's data at once instead of waiting
    // among the pending currencies.
    case kPetReward: {
        const GameTextRecord* name = GameDataTable::GetInstance()->FindGameText(row->rewardValue);
        text = TextFormat::Fill(Text("popupsocial_04"), {inviteCount, name ? name->text : ""});
        GivePet(row->rewardValue);
        break;
    }
    default:
        VtDebug_Log("PopupSocial : invite reward of unknown kind %d", row->rewardKind);
        // Leaves before the message box, which would have no text to show.
        return;
    }
    m_hub.OpenMessageBox(&m_inviteNoticeHandle, text.c_str(), false);
}

void SocialPresentsPage::OnSoulPresentReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    int32_t ret = -1;
    XmlReadChildInt(server, "ret", &ret);
    if (ret != 0) {
        m_hub.ShowToast(ServerErrorText(ret), kToastParam);
        return;
    }
    // May be null if the friend has left the list. The present has gone through all the same, so
    // the rest carries on with the id and name kept in the request.
    SocialUser* user = FindFriendById(pending.friendId);
    if (user)
        TellFriendOfPresent(user);
    int32_t restCount = 0;
    // Has to come before CheckDormantReward below, which compares the rest count with the event
    // table.
    if (XmlReadChildInt(server, "eventcnt", &restCount))
        Player()->SetRestCount(restCount);
    int32_t pointsGained = 0;
    if (ApplySocialPoints(server, &pointsGained)) {
        GameLogManager::GetInstance()->LogSoulPresent(user ? user->m_szId : "", pointsGained,
                                                      Player()->GetPlayerValues()->socialPoints);
        // Rows are matched by id, as the page may have been rebuilt since the request and hold
        // other row objects. Rows without a user are passed over.
        for (SocialRow* row : m_hub.m_rows)
            if (row->user && row->user->m_llId == pending.friendId)
                row->buttonA = false;
        if (user && user->m_byRestUser)
            m_hub.CheckDormantReward();
    }
    m_hub.ShowToast(TextFormat::Fill(Text("social_msg_soulpresent"), {pending.targetName}), kToastParam);
}

// The network notice is skipped while the network's cool-down for presents runs.
void SocialPresentsPage::TellFriendOfPresent(SocialUser* user)
{
    SocialManager* social = SocialManager::GetInstance();
    if (!social->CanSendMessage(user, kPresentKind))
        return;
    const SocialUser* me = social->GetMyUser();
    const char* nickname = me ? me->m_szNickname : "";
    GameTextLoader texts;
    std::string text;
    if (user->m_byRestUser)
        texts.FormatText(text, kRestingFriendTemplate, nickname, nullptr);
    // Serves two cases: a friend who is not resting, and a resting one whose own template gave no
    // text.
    if (text.empty())
        texts.FormatText(text, kPresentTemplate, nickname, nullptr);
    social->SendMessage(kPresentKind, user, text);
}

void SocialPresentsPage::ToggleSoulReceive()
{
    if (!selectedRankRow)
        return;
    RequestParams params = RequestParams::ForPlayer();
    // Sends the state wanted, not the present one: 0 when receiving is on, 1 when it is off. The
    // row's button stays unchanged until the reply.
    params.SetInt("type", selectedRankRow->buttonA ? 0 : 1);
    m_hub.SendRequest(HP_RECV_SOUL_USABLE, params, SocialManager::GetInstance()->GetMyUser());
}

// The switch is the player's own: the own record follows the server even when the row went.
void SocialPresentsPage::OnSoulReceiveReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // The reply names the resulting state, so the button and the records are set from it instead
    // of being flipped, and a repeated reply does no harm.
    const bool on = XmlGetChildInt(server, "type") != 0;
    m_hub.ShowToast(Text(on ? "soulrecvenable" : "soulrecvdisable"), kToastParam);
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        me->m_bCanReceiveSoul = on;
    if (selectedRankRow) {
        selectedRankRow->buttonA = on;
        if (selectedRankRow->user)
            selectedRankRow->user->m_bCanReceiveSoul = on;
    }
}

// No control selects several friends, so a batch invitation is never sent.
void SocialPresentsPage::FlushInviteSelection()
{
    m_extraButtonPressed = false;
}

void SocialPresentsPage::CheckDormantReward()
{
    const RestEventRecord* events = Player()->GetRestEvents();
    // The count is tested first, since the record at kDormantStep exists only when there are at
    // least five.
    if (!events || Player()->GetRestEventCount() <= kDormantStep ||
        events[kDormantStep].restInviteCount < Player()->GetRestCount())
        return;
    if (m_dormantRewardHandle != -1)
        Popups()->ClosePopup(m_dormantRewardHandle);
    m_dormantRewardHandle = Popups()->OpenPopup(kPopupDormantReward, kBoxParam, "");
}

std::string SocialPresentsPage::ServerErrorText(int ret)
{
    char key[32];
    // Pads the code to three digits: 7 looks up serv_msg_007 and 120 looks up serv_msg_120. A
    // longer code keeps all its digits.
    std::snprintf(key, sizeof key, "serv_msg_%03d", ret);
    return Text(key);
}

void SocialPresentsPage::Draw()
{
    m_hub.DrawPanel(1, m_hub.m_centre.x, m_hub.m_centre.y);
    // Paired with the Vtgraphic_State_Pop at the end. A return added between the two would leave
    // the clip in force for whatever is drawn next.
    m_hub.PushListClip();
    // The grid starts at the centre of its first row. With the list top at 200, a row frame 100
    // high and the list scrolled by 30, that is 200 + 50 - 30 = 220.
    m_hub.DrawInviteGrid(static_cast<float>(m_hub.m_centre.x),
                         static_cast<float>(m_hub.m_listRect.y + m_hub.PanelFrame(PopupSocial::kRowFrame).height / 2 -
                                            m_hub.ListOffset()));
    Vtgraphic_State_Pop();
}

// A hand swinging between -30 and -15 degrees over the invitation tab.
void SocialPresentsPage::DrawInvitePointer()
{
    if (!Player()->GetPopupInviteReward() || !m_invitePointer)
        return;
    for (const SocialTab* tab : m_hub.m_tabs) {
        if (tab->kind != PopupSocial::kInvitationPage)
            continue;
        m_invitePointerTween.Update();
        // Starts the next swing when the last one has run out, which keeps the hand moving without
        // a break.
        if (!m_invitePointerTween.IsActive())
            m_invitePointerTween.Start(0.0f, 0.0f, 180.0f, 0.0f, kHandSwingSeconds, 0);
        // The tween runs from 0 to 180 degrees, half a sine wave, so one run is a full swing out
        // and back: -30 at 0, -15 at 90 and -30 again at 180. The next run therefore joins on
        // without a jump.
        const double angle = 15.0 * VtMath::GetInstance()->Sin(m_invitePointerTween.GetX()) - 30.0;
        if (SpriteDataManager* sheet = m_hub.m_panelSprite)
            sheet->DrawAnimation(kPointingHand, 0.0, 0.0, tab->rect.x + tab->rect.width / 2 - 30,
                                 tab->rect.y + tab->rect.height / 2 - 20, 0.0, 0.0, angle, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
        // Stops at the first matching tab, so the tween advances once per draw.
        return;
    }
}
