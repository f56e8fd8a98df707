// The hub's replies, one per frame: it takes only the transfers of its own pending records,
// the friend-list replies (by id) and the daily-mission board's replies, which that board's
// process handles. A failed request shows the server-failure message; a failed save upload
// sends a held friend request anyway.

#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/text/TextScript.h"
#include "game/social/hub/PopupSocial.h"
#include "game/social/hub/SocialPendingRequest.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>

namespace {

constexpr int kFinished = 2;
constexpr int kMessageParam = 24;
constexpr int kDailyMissionIds[] = {HP_ONEDAY_INIT, HP_ONEDAY_SLOT_COMPLETE, HP_ONEDAY_REWARD};
constexpr int kFriendListIds[] = {HP_RANDOM_FRIEND, HP_FRIENDS_REQUEST, HP_FRIENDS_SYNC};

// last is one past the final id, which is also what find returns when nothing matches.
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
    // Both ranges rest on the numeric order of the request ids, so renumbering them changes which
    // requests are resent.
    return (id >= HP_SEND_SOUL && id <= 11) || id == HP_RECV_SOUL_USABLE || (id >= HP_DM_REWARD && id <= HP_DM_SKIP);
}

} // namespace

// Takes at most one reply per call and none while the detail popup is open; until then they stay
// with RXHttp. The daily-mission board gets the first look, then the friend lists by id, and what
// remains needs a pending record.
void PopupSocial::DispatchReplies()
{
    if (m_detailHandle != -1)
        return;
    RXHttpRequest* reply = TakeOwnReply();
    if (!reply || OnedayMissionProcess::GetInstance()->HandleResponse(reply))
        return;
    // Comes before the status is acted on, so the indicator also goes away after a failure.
    CloseWaiting();
    const bool finished = reply->status == kFinished;
    if (IsFriendListId(reply->id)) {
        if (finished)
            HandleFriendListReply(*reply);
        return;
    }
    // A daily-mission reply that the board's process turned down has no record and ends here.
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
    // The predicate leaves replies to other requests with RXHttp for whoever sent them.
    return RXHttp::GetInstance()->TakeResponseIf([this](const RXHttpRequest& reply) { return IsOwnReply(reply); });
}

bool PopupSocial::IsOwnReply(const RXHttpRequest& reply) const
{
    if (IsFriendListId(reply.id) || IsDailyMissionId(reply.id))
        return true;
    // The upload ahead of a board request has no record here; the id of the request held behind it
    // tells that it belongs to the board.
    if (reply.id == HP_SAVE_DATA && IsDailyMissionId(RXHttp::GetInstance()->GetDeferredRequestId()))
        return true;
    return FindPendingRequest(reply) != nullptr;
}

SocialPendingRequest* PopupSocial::FindPendingRequest(const RXHttpRequest& reply) const
{
    const VtHttpDownload* download = reply.download.get();
    // Without this test a reply lacking a download would match a request sent offline, whose
    // download is null too.
    if (!download)
        return nullptr;
    const auto found =
        std::find_if(m_pendingRequests.begin(), m_pendingRequests.end(),
                     [download](const SocialPendingRequest* pending) { return pending->download == download; });
    return found == m_pendingRequests.end() ? nullptr : *found;
}

// Frees the record, so the caller's pointer is dead afterwards. Reply handlers must not call it on
// the record they were given, because HandleReply removes it after them.
void PopupSocial::RemovePendingRequest(SocialPendingRequest* pending)
{
    m_pendingRequests.erase(std::remove(m_pendingRequests.begin(), m_pendingRequests.end(), pending),
                            m_pendingRequests.end());
    delete pending;
}

void PopupSocial::HandleFriendListReply(RXHttpRequest& reply)
{
    if (reply.id == HP_RANDOM_FRIEND)
        OnRandomFriendsReply(reply);
    else if (reply.id == HP_FRIENDS_REQUEST)
        OnFriendPageReply(reply);
    else
        OnFriendSyncReply(reply);
}

void PopupSocial::HandleReply(RXHttpRequest& reply, SocialPendingRequest* pending)
{
    if (reply.id == HP_SAVE_DATA) {
        // The upload reply is not the answer to the held request. RecvSaveData gives the held
        // request's transfer, and that one's reply comes through here later under its own id.
        ResendHeldRequest(pending, RXHttp::GetInstance()->RecvSaveData(&reply, true));
        return;
    }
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
        // A held request outside the set is dropped together with its record, and no message
        // appears.
        if (IsResentWithoutSave(RXHttp::GetInstance()->GetDeferredRequestId()))
            ResendHeldRequest(pending, RXHttp::GetInstance()->SendDeferredRequest());
        else
            RemovePendingRequest(pending);
        return;
    case HP_POST_LIST:
        // Clears the mark so that a list that never came does not count as loaded.
        m_postListLoaded = false;
        m_reenableCloseAfterMessage = true;
        break;
    case HP_POST_RECV:
        // Gives the held row its receive button back, so the post can be asked for again.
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
    // The copy must be made before RemovePendingRequest frees the original; friendId and
    // targetName then still reach the reply handler.
    auto* resent = new SocialPendingRequest(*pending);
    resent->download = download;
    RemovePendingRequest(pending);
    m_pendingRequests.push_back(resent);
}

void PopupSocial::ShowServerFailure()
{
    ShowMessage(TextScript::GetInstance()->GetText("serv_msg_101"), kMessageParam, false);
}

const TiXmlElement* PopupSocial::ReadReply(const SocialPendingRequest& pending, TiXmlDocument* document)
{
    RequestCipher::GetInstance()->ParseXmlResponse(pending.download, document, true);
    const TiXmlElement* root = document->RootElement();
    // The returned element lives inside document, so callers must keep the document for as long as
    // they read it. Any root but server, or none at all, gives null.
    return root && std::strcmp(root->Value(), "server") == 0 ? root : nullptr;
}
