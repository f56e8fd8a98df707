// The hub's game-server requests and their replies. The requests share one send procedure
// (waiting indicator, the save upload ahead of the scripts that allow it, the pending
// record) and are cancelled when the hub closes. The replies come one per frame: the hub
// takes only the transfers of its own pending records, the friend-list replies (by id) and
// the daily-mission board's replies, which that board's process handles. A failed request
// shows the server-failure message; a failed save upload sends a held friend request anyway.

#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialDefencePage.h"
#include "game/social/hub/SocialErrands.h"
#include "game/social/hub/SocialFriendChain.h"
#include "game/social/hub/SocialPendingRequest.h"
#include "game/social/hub/SocialPostPage.h"
#include "game/social/hub/SocialPresentsPage.h"
#include "game/social/hub/SocialVsPage.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <iterator>

namespace {

constexpr int kWaitingParam = 24;

// How each script of the hub is sent: its tag, and whether it shows the waiting indicator
// and may send a waiting local save first.
struct ScriptRule {
    // id is also how HandleReply routes the answer; tag is not unique in the table, where 0 stands
    // for several scripts, so it cannot identify a request.
    int id;
    const char* script;
    int tag;
    bool waiting;
    bool saveFirst;
};

// A request sent through SendRequest needs a row here. HP_RANK_REFRESH, for instance, shows the
// indicator but goes out without the save, while HP_BATTLE_GIVEUP shows no indicator yet may
// upload the save first.
constexpr ScriptRule kScripts[] = {
    {HP_SEND_SOUL, "social_soul_present.php", 0, true, true},
    {HP_INVITE, "social_friends_invite.php", 1, true, true},
    {HP_POST_LIST, "social_soul_post.php", 2, true, true},
    {HP_POST_RECV, "social_soul_post_recv.php", 3, true, true},
    {HP_BATTLE_INFORMATION, "vs_list.php", 4, true, true},
    {HP_BATTLE_GIVEUP, "vs_giveup.php", 5, false, true},
    {HP_RANK_REFRESH, "lastweekrank.php", 7, true, false},
    {HP_RECV_SOUL_USABLE, "social_soul_present_usable.php", 8, true, true},
    {HP_BLUELEAFSHOP_PURCHASE, "salesbuyresult.php", 0, true, false},
    {HP_PROMOTION_DOROVAN, "crosspromotion_exp.php", 9, true, false},
    {HP_DM_RANKLIST, "defense_rank.php", 0, true, false},
    {HP_DM_REWARD, "defense_reward.php", 0, true, true},
    {HP_DM_LASTWEEK_REWARD, "defense_rewardlastweek.php", 0, true, true},
    {HP_DM_SKIP, "defense_buy.php", 0, true, true},
};

const ScriptRule* FindScript(int id)
{
    const auto found =
        std::find_if(std::begin(kScripts), std::end(kScripts), [id](const ScriptRule& rule) { return rule.id == id; });
    return found == std::end(kScripts) ? nullptr : found;
}

constexpr int kFinished = 2;
constexpr int kMessageParam = 24;
// These ids and the friend-list ids below have no pending record, so IsOwnReply recognises their
// replies by id.
constexpr int kDailyMissionIds[] = {HP_ONEDAY_INIT, HP_ONEDAY_SLOT_COMPLETE, HP_ONEDAY_REWARD};
constexpr int kFriendListIds[] = {HP_RANDOM_FRIEND, HP_FRIENDS_REQUEST, HP_FRIENDS_SYNC};

bool IsOneOf(int id, const int* first, const int* last)
{
    return std::find(first, last, id) != last;
}

bool IsDailyMissionId(int id)
{
    return IsOneOf(id, std::begin(kDailyMissionIds), std::end(kDailyMissionIds));
}

bool IsFriendListId(int id)
{
    return IsOneOf(id, std::begin(kFriendListIds), std::end(kFriendListIds));
}

// The held requests a failed save upload still sends.
bool IsResentWithoutSave(int id)
{
    // The tests compare numbers, so the set depends on how the request ids are ordered: every id
    // from HP_SEND_SOUL to 11 and from HP_DM_REWARD to HP_DM_SKIP is in.
    return (id >= HP_SEND_SOUL && id <= 11) || id == HP_RECV_SOUL_USABLE || (id >= HP_DM_REWARD && id <= HP_DM_SKIP);
}

} // namespace

// Closing first keeps one indicator for the whole hub: a second request replaces the first one's
// popup, and the next reply closes it even if another request is still out.
void PopupSocial::ShowWaiting()
{
    CloseWaiting();
    m_waitingHandle = Popups()->OpenPopup(kPopupNetworkIndicator, kWaitingParam, "");
}

void PopupSocial::CloseWaiting()
{
    if (m_waitingHandle != -1)
        Popups()->ClosePopup(m_waitingHandle);
    m_waitingHandle = -1;
}

// A server is drawn on every call, so requests in a row may go to different ones. Nothing is put
// between base and script, and without a server the script name alone is returned.
std::string PopupSocial::ScriptUrl(const char* script)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    return std::string(base ? base : "") + script;
}

// Each listed request follows the same steps: rule, indicator, address, record, transfer. The
// record is filled before sending and stored after it, since the returned download is what
// FindPendingRequest later matches to the reply.
void PopupSocial::SendRequest(int id, const RequestParams& params, const SocialUser* target)
{
    const ScriptRule* rule = FindScript(id);
    if (!rule) {
        VtDebug_Log("PopupSocial : no script for request %d", id);
        return;
    }
    if (rule->waiting)
        ShowWaiting();
    const std::string url = ScriptUrl(rule->script);
    auto* pending = new SocialPendingRequest();
    pending->tag = rule->tag;
    if (target) {
        // Name and id are copied, so the reply can name the friend even if the row or the
        // SocialUser is gone by then.
        std::strncpy(pending->targetName, target->m_szNickname, SocialPendingRequest::kLongestTargetName);
        pending->friendId = target->m_llId;
    }
    RXHttp* http = RXHttp::GetInstance();
    // saveFirst is tested first, so scripts that forbid the upload do not touch the save file.
    // With an upload, the download kept here belongs to the save, and its reply comes as
    // HP_SAVE_DATA while the real request waits in RXHttp.
    if (rule->saveFirst && UserDataManager::GetInstance()->LoadDataFile())
        pending->download = http->SaveDataAndRequest(id, url.c_str(), params);
    else
        pending->download = http->Request(id, url.c_str(), params);
    m_pendingRequests.push_back(pending);
}

// The transfers stay RXHttp's and are only asked to stop; a request sent offline has none.
void PopupSocial::CancelPendingRequests()
{
    // Deleted records stay in the list until the clear below, so nothing in this loop may search
    // m_pendingRequests.
    for (SocialPendingRequest* pending : m_pendingRequests) {
        if (pending->download)
            pending->download->Download_Cancel();
        delete pending;
    }
    m_pendingRequests.clear();
}

// One reply at most is handled per call, and an open detail popup holds all of them back.
// HandleResponse runs before the indicator is closed, so a reply the daily-mission board takes
// leaves it as it is.
void PopupSocial::DispatchReplies()
{
    if (m_detailHandle != -1)
        return;
    RXHttpRequest* reply = TakeOwnReply();
    if (!reply || OnedayMissionProcess::GetInstance()->HandleResponse(reply))
        return;
    CloseWaiting();
    const bool finished = reply->status == kFinished;
    if (IsFriendListId(reply->id)) {
        // A friend-list reply that did not finish is dropped here without a message, having no
        // record to clean up.
        if (finished)
            HandleFriendListReply(*reply);
        return;
    }
    SocialPendingRequest* pending = FindPendingRequest(*reply);
    if (!pending)
        return;
    if (finished)
        HandleReply(*reply, pending);
    else
        HandleFailure(*reply, pending);
}

RXHttpRequest* PopupSocial::TakeOwnReply()
{
    return RXHttp::GetInstance()->TakeResponseIf([this](const RXHttpRequest& reply) { return IsOwnReply(reply); });
}

bool PopupSocial::IsOwnReply(const RXHttpRequest& reply) const
{
    if (IsFriendListId(reply.id) || IsDailyMissionId(reply.id))
        return true;
    // A save upload carries the same id whoever caused it; the deferred request behind it shows
    // that this one was for the daily-mission board.
    if (reply.id == HP_SAVE_DATA && IsDailyMissionId(RXHttp::GetInstance()->GetDeferredRequestId()))
        return true;
    return FindPendingRequest(reply) != nullptr;
}

SocialPendingRequest* PopupSocial::FindPendingRequest(const RXHttpRequest& reply) const
{
    // The transfer's address identifies the request, so two open requests with the same id keep
    // their own records. A null download is turned away first, because a request sent offline has
    // a null one as well.
    const VtHttpDownload* download = reply.download.get();
    if (!download)
        return nullptr;
    const auto found =
        std::find_if(m_pendingRequests.begin(), m_pendingRequests.end(),
                     [download](const SocialPendingRequest* pending) { return pending->download == download; });
    return found == m_pendingRequests.end() ? nullptr : *found;
}

void PopupSocial::RemovePendingRequest(SocialPendingRequest* pending)
{
    m_pendingRequests.erase(std::remove(m_pendingRequests.begin(), m_pendingRequests.end(), pending),
                            m_pendingRequests.end());
    delete pending;
}

void PopupSocial::HandleReply(RXHttpRequest& reply, SocialPendingRequest* pending)
{
    if (reply.id == HP_SAVE_DATA) {
        // RecvSaveData yields the transfer of the request that waited behind the upload. The old
        // record would not match it, so a new one is stored with that download.
        ResendHeldRequest(pending, RXHttp::GetInstance()->RecvSaveData(&reply, true));
        return;
    }
    // Handlers get the record by reference and it is deleted after the switch, so what they need
    // later they must copy. An id without a case simply loses its record.
    switch (reply.id) {
    case HP_SEND_SOUL:
        OnSoulPresentReply(*pending);
        break;
    case HP_INVITE:
        OnInviteReply(*pending);
        break;
    case HP_POST_LIST:
        OnPostList(*pending);
        break;
    case HP_POST_RECV:
        OnPostReceived(*pending);
        break;
    case HP_BATTLE_INFORMATION:
        OnVsList(*pending);
        break;
    case HP_BATTLE_GIVEUP:
        OnVsGiveUp(*pending);
        break;
    case HP_RANK_REFRESH:
        OnLastWeekRank(*pending);
        break;
    case HP_RECV_SOUL_USABLE:
        OnSoulReceiveReply(*pending);
        break;
    case HP_BLUELEAFSHOP_PURCHASE:
        OnPurchaseResult(*pending);
        break;
    case HP_PROMOTION_DOROVAN:
        OnCrossPromotion(*pending);
        break;
    case HP_DM_RANKLIST:
        OnDefenceRank(*pending);
        break;
    case HP_DM_REWARD:
        OnDefenceReward(*pending, false);
        break;
    case HP_DM_LASTWEEK_REWARD:
        OnDefenceReward(*pending, true);
        break;
    case HP_DM_SKIP:
        OnDefenceStepBought(*pending);
        break;
    default:
        break;
    }
    RemovePendingRequest(pending);
}

void PopupSocial::HandleFailure(const RXHttpRequest& reply, SocialPendingRequest* pending)
{
    switch (reply.id) {
    case HP_SAVE_DATA:
        // The deferred id is read while the request is still held. One outside the set is given up
        // silently: the record goes and no message shows.
        if (IsResentWithoutSave(RXHttp::GetInstance()->GetDeferredRequestId()))
            ResendAfterSaveFailure(pending);
        else
            RemovePendingRequest(pending);
        return;
    case HP_POST_LIST:
        m_post->OnListFailed();
        m_reenableCloseAfterMessage = true;
        break;
    case HP_POST_RECV:
        // Puts the receive button back on the held row, so the post can be tried again.
        if (m_postRow)
            m_postRow->buttonB = true;
        break;
    default:
        break;
    }
    ShowServerFailure();
    RemovePendingRequest(pending);
}

// The held request went out after the save upload: a new record takes over the old one's
// kind and friend.
void PopupSocial::ResendHeldRequest(SocialPendingRequest* pending, VtHttpDownload* download)
{
    auto* resent = new SocialPendingRequest(*pending);
    resent->download = download;
    RemovePendingRequest(pending);
    m_pendingRequests.push_back(resent);
}

void PopupSocial::ResendAfterSaveFailure(SocialPendingRequest* pending)
{
    ResendHeldRequest(pending, RXHttp::GetInstance()->SendDeferredRequest());
}

void PopupSocial::ShowServerFailure()
{
    ShowMessage(TextScript::GetInstance()->GetText("serv_msg_101"), kMessageParam, false);
}

const TiXmlElement* PopupSocial::ReadReply(const SocialPendingRequest& pending, TiXmlDocument* document)
{
    // Parses into the caller's document, and the element returned points into it, so it is valid
    // only while that document lives.
    RequestCipher::GetInstance()->ParseXmlResponse(pending.download, document, true);
    const TiXmlElement* root = document->RootElement();
    return root && std::strcmp(root->Value(), "server") == 0 ? root : nullptr;
}

// The friend chain's replies come by request id alone.
void PopupSocial::HandleFriendListReply(RXHttpRequest& reply)
{
    // Anything that is not one of the first two ids counts as the sync reply, so a new id in
    // kFriendListIds needs a branch of its own.
    if (reply.id == HP_RANDOM_FRIEND)
        OnRandomFriendsReply(reply);
    else if (reply.id == HP_FRIENDS_REQUEST)
        OnFriendPageReply(reply);
    else
        OnFriendSyncReply(reply);
}

// From here on the hub hands its work to helper objects it holds by pointer, without testing them,
// so they must exist before a request goes out or a reply is dispatched.
bool PopupSocial::ResendPurchaseResult()
{
    return m_errands->ResendPurchaseResult();
}

void PopupSocial::RequestDefenceReward(bool finishedWeek)
{
    m_defence->RequestReward(finishedWeek);
}

void PopupSocial::RequestDefenceRank()
{
    m_defence->RequestRanking();
}

void PopupSocial::RestoreDefenceRows()
{
    m_defence->RestoreRows();
}

void PopupSocial::RequestLastWeekRank()
{
    m_errands->RequestLastWeekRank();
}

bool PopupSocial::RequestCrossPromotion()
{
    return m_errands->RequestCrossPromotion();
}

void PopupSocial::RequestFriendPage(int32_t start)
{
    m_friendChain->RequestFriendPage(start);
}

void PopupSocial::SendFriendSync()
{
    m_friendChain->SendFriendSync();
}

void PopupSocial::RequestRandomFriends()
{
    m_friendChain->RequestRandomFriends();
}

// Called on the class, not on m_friendChain, so a record can be read without a chain object.
void PopupSocial::ReadFriendRecord(SocialUser* user, const TiXmlElement* data)
{
    SocialFriendChain::ReadFriendRecord(user, data);
}

void PopupSocial::ReadFriendArmies(SocialUser* user, const TiXmlElement* data)
{
    SocialFriendChain::ReadFriendArmies(user, data);
}

void PopupSocial::SendInvite(SocialRow* row)
{
    m_presents->SendInvite(row);
}

void PopupSocial::SendSoulPresent(SocialRow* row)
{
    m_presents->SendSoulPresent(row);
}

void PopupSocial::ToggleSoulReceive()
{
    m_presents->ToggleSoulReceive();
}

void PopupSocial::ReceivePost(int64_t idx)
{
    m_post->Receive(idx);
}

// The chain gets the whole reply because no pending record exists for its requests.
void PopupSocial::OnRandomFriendsReply(RXHttpRequest& reply)
{
    m_friendChain->OnRandomFriendsReply(reply);
}

void PopupSocial::OnFriendPageReply(RXHttpRequest& reply)
{
    m_friendChain->OnFriendPageReply(reply);
}

void PopupSocial::OnFriendSyncReply(RXHttpRequest& reply)
{
    m_friendChain->OnFriendSyncReply(reply);
}

void PopupSocial::OnSoulPresentReply(SocialPendingRequest& pending)
{
    m_presents->OnSoulPresentReply(pending);
}

void PopupSocial::OnInviteReply(SocialPendingRequest& pending)
{
    m_presents->OnInviteReply(pending);
}

void PopupSocial::OnSoulReceiveReply(SocialPendingRequest& pending)
{
    m_presents->OnSoulReceiveReply(pending);
}

// A failed list does not come this way: HandleFailure calls OnListFailed instead.
void PopupSocial::OnPostList(SocialPendingRequest& pending)
{
    m_post->OnList(pending);
}

void PopupSocial::OnPostReceived(SocialPendingRequest& pending)
{
    m_post->OnReceived(pending);
}

void PopupSocial::OnVsList(SocialPendingRequest& pending)
{
    m_vs->OnList(pending);
}

void PopupSocial::OnVsGiveUp(SocialPendingRequest& pending)
{
    m_vs->OnGiveUp(pending);
}

void PopupSocial::OnDefenceRank(SocialPendingRequest& pending)
{
    m_defence->OnRanking(pending);
}

// finishedWeek is settled by the reply id: false for HP_DM_REWARD, true for HP_DM_LASTWEEK_REWARD.
// Both kinds share this one handler.
void PopupSocial::OnDefenceReward(SocialPendingRequest& pending, bool finishedWeek)
{
    m_defence->OnReward(pending, finishedWeek);
}

void PopupSocial::OnDefenceStepBought(SocialPendingRequest& pending)
{
    m_defence->OnStepBought(pending);
}

void PopupSocial::OnLastWeekRank(SocialPendingRequest& pending)
{
    m_errands->OnLastWeekRank(pending);
}

void PopupSocial::OnPurchaseResult(SocialPendingRequest& pending)
{
    m_errands->OnPurchaseResult(pending);
}

void PopupSocial::OnCrossPromotion(SocialPendingRequest& pending)
{
    m_errands->OnCrossPromotion(pending);
}
