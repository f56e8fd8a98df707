// Invitations, soul presents and the soul-receive switch: the replies of the game server,
// the rewards they carry (paid when their fly-in effect lands), the network notices and
// the game log. A reply finds its friend by the id the request kept, so a page change
// between request and reply loses nothing.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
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
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/tables/GameTextRecord.h"
#include "game/foundation/text/GameTextLoader.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/units/UnitSoulEffect.h"

#include <tinyxml.h>

#include <cstdio>

namespace {

constexpr int kRetShowMessage = 100;
constexpr int kBoxParam = 24;
constexpr int kToastParam = 20;
constexpr int kPresentKind = 1;
constexpr int kPresentTemplate = 12;
constexpr int kRestingFriendTemplate = 16;
constexpr int kDormantStep = 4;

// Invite-reward kinds.
constexpr int kLeafReward = 0;
constexpr int kBlueReward = 1;
// rewardValue is an amount for leaf and blue; for a pet it is the pet type.
constexpr int kPetReward = 2;
// The game log's goods of an invitation without a reward.
constexpr int kNoRewardGoodsType = 2;
constexpr int kNoRewardGoodsIndex = 1;

// An index outside the table gives null, which callers treat as no reward; the -1 that
// OnInviteReply starts from takes this way.
const InviteRewardRow* FindInviteReward(int index)
{
    if (index < 0 || index >= GameDataTable::kInviteRewardRows)
        return nullptr;
    return &GameDataTable::GetInstance()->GetInviteRewards()[index];
}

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
    // Reading stops at the first value that is missing, and *gained then keeps what the caller put
    // in.
    const bool complete = XmlReadChildInt(points, "mypoint", &mine) && XmlReadChildInt(points, "maxpoint", &maximum) &&
                          XmlReadChildInt(points, "todaypoint", &today) &&
                          XmlReadChildInt(points, "maxtodaypoint", &maximumToday);
    if (!complete)
        return false;
    *gained = mine - Player()->GetPlayerValues()->socialPoints;
    // The gain has to be worked out before this call replaces the old points: 120 held and a
    // mypoint of 150 give 30, while the other order would give 0.
    Player()->SetSocialPoints(mine, maximum, today, maximumToday);
    return true;
}

void GivePet(int petType)
{
    // A pet already owned is left alone, so a repeated reward cannot throw it back to level 1.
    if (Player()->FindPet(petType))
        return;
    PetRecord pet;
    // The table ids of neighbouring pet types are five apart, starting at 45: type 0 gives 45,
    // type 1 gives 50, type 3 gives 60.
    pet.dataTableId = static_cast<int16_t>(5 * petType + 45);
    pet.petType = static_cast<uint8_t>(petType);
    pet.petLevel = 1;
    Player()->SetPet(pet);
}

} // namespace

// Any ret but 0 ends in a message and changes nothing. On 0 the reward is added to copies of leaf
// and blue, handed to SetPendingCurrency to wait for the effects, and logged against the player's
// values, which have not moved yet.
void PopupSocial::OnInviteReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // Starting from 1 makes a reply without ret a failure, shown with the text of serv_msg_001.
    int32_t ret = 1;
    XmlReadChildInt(server, "ret", &ret);
    if (ret == kRetShowMessage) {
        ShowToast(XmlGetChildText(server, "retmsg"), kToastParam);
        return;
    }
    if (ret != 0) {
        ShowToast(ServerErrorText(ret), kToastParam);
        return;
    }
    PlayerValues* values = Player()->GetPlayerValues();
    int32_t inviteCount = 0;
    int32_t rewardIndex = -1;
    int32_t pointsGained = 0;
    XmlReadChildInt(server, "invitecount", &inviteCount);
    XmlReadChildInt(server, "invitereward", &rewardIndex);
    ApplySocialPoints(server, &pointsGained);
    // These are copies, so that values keeps the old amounts: with 1000 leaf and a reward of 200,
    // 1200 becomes pending and the log gets 1200 - 1000 = 200.
    int32_t leaf = values->leaf;
    int32_t blue = values->blue;
    ShowInviteReward(inviteCount, rewardIndex, &leaf, &blue);
    Player()->SetInviteCount(inviteCount);
    static const char* const kSoulNames[] = {"soul", "soulbonus", "soulmax", "soultime"};
    SetPendingCurrency(&leaf, &blue, server, kSoulNames);
    const bool rewarded = Player()->GetPopupInviteReward();
    const std::string text = TextFormat::Fill(
        Text(rewarded ? "social_msg_invite_success" : "social_msg_invite_success_ios"), {pending.targetName});
    if (rewarded)
        StartEffect(UnitSoulEffect::kStamina, kInviteEffect);
    // ShowInviteReward does not hand its row back, so the log looks it up again. No row is logged
    // as goods type 2, index 1, with 0 invites needed.
    const InviteRewardRow* row = FindInviteReward(rewardIndex);
    GameLogManager::GetInstance()->LogFriendInvite(pending.targetName, leaf - values->leaf, blue - values->blue, leaf,
                                                   blue, row ? row->rewardKind : kNoRewardGoodsType,
                                                   row ? row->rewardValue : kNoRewardGoodsIndex, inviteCount,
                                                   row ? row->invitesNeeded : 0, pointsGained, values->socialPoints);
    ShowToast(text, kToastParam);
}

// The reward row earned by this invitation: leaf and blue fly in, a pet the player lacks
// is added; the box tells what came.
void PopupSocial::ShowInviteReward(int32_t inviteCount, int rewardIndex, int32_t* leaf, int32_t* blue)
{
    const InviteRewardRow* row = FindInviteReward(rewardIndex);
    if (!row || row->invitesNeeded == 0)
        return;
    std::string text;
    switch (row->rewardKind) {
    case kLeafReward:
        text = TextFormat::Fill(Text("popupsocial_02"), {inviteCount, row->rewardValue});
        *leaf += row->rewardValue;
        StartEffect(UnitSoulEffect::kLeaf, kInviteEffect);
        break;
    case kBlueReward:
        text = TextFormat::Fill(Text("popupsocial_03"), {inviteCount, row->rewardValue});
        *blue += row->rewardValue;
        StartEffect(UnitSoulEffect::kBlue, kInviteEffect);
        break;
    case kPetReward: {
        const GameTextRecord* name = GameDataTable::GetInstance()->FindGameText(row->rewardValue);
        text = TextFormat::Fill(Text("popupsocial_04"), {inviteCount, name ? name->text : ""});
        GivePet(row->rewardValue);
        break;
    }
    default:
        // An unknown kind leaves both amounts alone and returns before the box, whose text would
        // be empty.
        VtDebug_Log("PopupSocial : invite reward of unknown kind %d", row->rewardKind);
        return;
    }
    OpenMessageBox(&m_inviteNoticeHandle, text.c_str(), false);
}

// After a ret of 0 the friend is told at once, while the log, the row button and the dormant
// reward wait for complete social points in the reply. The closing message takes its name from the
// request, so it is right even if the friend has left the list.
void PopupSocial::OnSoulPresentReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    int32_t ret = -1;
    XmlReadChildInt(server, "ret", &ret);
    if (ret != 0) {
        ShowToast(ServerErrorText(ret), kToastParam);
        return;
    }
    SocialUser* user = FindFriendById(pending.friendId);
    if (user)
        TellFriendOfPresent(user);
    // Stored before CheckDormantReward runs, because that compares the rest count with the step's
    // limit.
    int32_t restCount = 0;
    if (XmlReadChildInt(server, "eventcnt", &restCount))
        Player()->SetRestCount(restCount);
    int32_t pointsGained = 0;
    if (ApplySocialPoints(server, &pointsGained)) {
        GameLogManager::GetInstance()->LogSoulPresent(user ? user->m_szId : "", pointsGained,
                                                      Player()->GetPlayerValues()->socialPoints);
        // Rows are matched by id rather than by record pointer, so the button goes off on the open
        // page even if its rows were rebuilt since the request.
        for (SocialRow* row : m_rows)
            if (row->user && row->user->m_llId == pending.friendId)
                row->buttonA = false;
        if (user && user->m_byRestUser)
            CheckDormantReward();
    }
    ShowToast(TextFormat::Fill(Text("social_msg_soulpresent"), {pending.targetName}), kToastParam);
}

// The network notice is skipped while the network's cool-down for presents runs.
void PopupSocial::TellFriendOfPresent(SocialUser* user)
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
    // Also reached for a resting friend whose own template gave no text, so the notice falls back
    // to the ordinary present wording.
    if (text.empty())
        texts.FormatText(text, kPresentTemplate, nickname, nullptr);
    social->SendMessage(kPresentKind, user, text);
}

void PopupSocial::ToggleSoulReceive()
{
    if (!selectedRankRow)
        return;
    RequestParams params = RequestParams::ForPlayer();
    // Asks for the opposite of what the row shows: 1 turns receiving on, 0 off. The row itself
    // changes when OnSoulReceiveReply brings the server's answer.
    params.SetInt("type", selectedRankRow->buttonA ? 0 : 1);
    SendRequest(HP_RECV_SOUL_USABLE, params, SocialManager::GetInstance()->GetMyUser());
}

// The switch is the player's own: the own record follows the server even when the row went.
void PopupSocial::OnSoulReceiveReply(SocialPendingRequest& pending)
{
    TiXmlDocument document;
    const TiXmlElement* server = pending.ServerElement(&document);
    if (!server)
        return;
    // Taken from the reply rather than from what was asked for, so the button and the records show
    // what the server answered.
    const bool on = XmlGetChildInt(server, "type") != 0;
    ShowToast(Text(on ? "soulrecvenable" : "soulrecvdisable"), kToastParam);
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        me->m_bCanReceiveSoul = on;
    if (selectedRankRow) {
        selectedRankRow->buttonA = on;
        if (selectedRankRow->user)
            selectedRankRow->user->m_bCanReceiveSoul = on;
    }
}

// No control selects several friends, so a batch invitation is never sent.
void PopupSocial::FlushInviteSelection()
{
    m_extraButtonPressed = false;
}

// Opens the reward popup when the rest count does not exceed the limit of the event at index 4:
// with a limit of 10, a count of 10 opens it and 11 does not.
void PopupSocial::CheckDormantReward()
{
    const RestEventRecord* events = Player()->GetRestEvents();
    // The order of the tests guards the array access: at least five events must exist before index
    // 4 is read.
    if (!events || Player()->GetRestEventCount() <= kDormantStep ||
        events[kDormantStep].restInviteCount < Player()->GetRestCount())
        return;
    // The earlier popup is closed first, so the handle does not lose track of one that is still
    // open.
    if (m_dormantRewardHandle != -1)
        Popups()->ClosePopup(m_dormantRewardHandle);
    m_dormantRewardHandle = Popups()->OpenPopup(kPopupDormantReward, kBoxParam, "");
}

void PopupSocial::ShowToast(const std::string& text, int param)
{
    Popups()->OpenPopup(kPopupAutoText, param, text.c_str());
}

std::string PopupSocial::ServerErrorText(int ret)
{
    char key[32];
    // Padding to three digits turns 7 into serv_msg_007 and the -1 of a missing ret into
    // serv_msg_-01; 32 bytes hold the key for any int.
    std::snprintf(key, sizeof key, "serv_msg_%03d", ret);
    return Text(key);
}
