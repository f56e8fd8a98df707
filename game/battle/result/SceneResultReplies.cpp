// The result scene's requests and replies: the stage result goes to the settlement, item
// choices and bag places to the items page. Without a known game server, when the reply or
// the save upload fails, or once the server no longer knows the log-in, the result is
// settled on the device instead, so it is applied exactly once; after a lost log-in the
// scene leaves through the start-up scene, which logs in again.

#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/maps/StageMapData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/LoginEnded.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/text/TextScript.h"

#include <tinyxml.h>

namespace {

constexpr int kUploadFinished = 2;
constexpr const char* kConnectionErrorText = "server_conn_err_sceneresult";

} // namespace

// Starts the upload, or settles it on the device at once when the log-in has ended or Send returns
// false. The settling runs inside this call, so by the time it returns the indicator may be closed
// and the scene already on its way out.
void SceneResult::SendUpload(ResultUpload::Kind kind)
{
    if (m_loginEnded || !m_upload.Send(kind))
        SettleLocally(ResultUpload::RequestId(kind));
}

// Returns true when the reply ended the log-in. The result is settled by then, so the calling
// handler must return at once; going on would apply it a second time.
bool SceneResult::EndsLogin(const TiXmlElement* server, int requestId)
{
    if (!LoginEnded::Says(server))
        return false;
    VtDebug_Log("SceneResult : the server no longer knows the log-in, settling on the device");
    // Set before the settling, so that a later SendUpload stays on the device without trying to
    // send.
    m_loginEnded = true;
    SettleLocally(requestId);
    return true;
}

void SceneResult::ProcessReplies()
{
    if (RXHttpRequest* reply = ResultUpload::TakeOwnReply())
        HandleReply(reply);
}

void SceneResult::HandleReply(RXHttpRequest* reply)
{
    RXHttp* http = RXHttp::GetInstance();
    switch (reply->id) {
    case HP_GAME_RESULT_INFO:
        RecvStageResult(reply);
        return;
    case HP_GAME_RESULT_ITEM:
        RecvItemResult(reply);
        return;
    case HP_OPEN_INVENTORY:
        RecvInventoryExpansion(reply);
        return;
    case HP_SAVE_DATA:
        // The failed upload held another request back, so the id to settle is the deferred one.
        // HP_SAVE_DATA itself has no case in SettleLocally and would settle nothing.
        if (reply->status == kUploadFinished) {
            http->RecvSaveData(reply, true);
            return;
        }
        VtDebug_Log("SceneResult : progress upload failed (status %d), settling on the device", reply->status);
        SettleLocally(http->GetDeferredRequestId());
        return;
    default:
        // Replies of the requests that are no longer used are dropped.
        return;
    }
}

void SceneResult::SettleLocally(int requestId)
{
    switch (requestId) {
    case HP_GAME_RESULT_INFO:
        SettleStageResultLocally();
        break;
    case HP_GAME_RESULT_ITEM:
        SettleItemsLocally();
        break;
    case HP_OPEN_INVENTORY:
        ExpandInventoryLocally();
        break;
    default:
        break;
    }
}

// Three ways out: no server element settles on the device, kSucceeded applies the reply, and any
// other value only shows an error box, without settling here.
void SceneResult::RecvStageResult(RXHttpRequest* reply)
{
    // The document is a local of the handler because server is an element read through it and is
    // used until the end.
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : stage result reply missing (status %d), settling on the device", reply->status);
        SettleStageResultLocally();
        return;
    }
    if (EndsLogin(server, HP_GAME_RESULT_INFO))
        return;
    CloseIndicator();
    const int success = XmlGetChildInt(server, "bySuccess");
    if (success == kSucceeded) {
        m_settlement.ApplyReply(server);
        return;
    }
    VtDebug_Log("SceneResult : stage result refused (bySuccess %d)", success);
    const char* key = XmlGetChildText(server, "szMessage");
    // A missing or an empty szMessage both fall back to the general connection error text.
    ShowErrorBox(TextScript::GetInstance()->GetText(key && *key ? key : kConnectionErrorText));
}

void SceneResult::RecvItemResult(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : item reply missing (status %d), settling on the device", reply->status);
        SettleItemsLocally();
        return;
    }
    if (EndsLogin(server, HP_GAME_RESULT_ITEM))
        return;
    const int success = XmlGetChildInt(server, "bySuccess");
    if (success == kSucceeded) {
        // The scene is left only when ApplyChoices returns true; on false the player stays on the
        // result.
        if (m_items.ApplyChoices(server))
            LeaveAfterItems();
        return;
    }
    VtDebug_Log("SceneResult : item choices refused (bySuccess %d)", success);
    m_items.RefuseChoices(server);
}

void SceneResult::SettleStageResultLocally()
{
    CloseIndicator();
    m_settlement.SettleLocally();
}

// Runs from a failed send as well as from a failed reply, so the indicator is closed here before
// the scene moves on.
void SceneResult::SettleItemsLocally()
{
    CloseIndicator();
    m_items.SettleLocally();
    LeaveAfterItems();
}

void SceneResult::RecvInventoryExpansion(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : bag reply missing (status %d), expanding on the device", reply->status);
        ExpandInventoryLocally();
        return;
    }
    if (EndsLogin(server, HP_OPEN_INVENTORY))
        return;
    CloseIndicator();
    // The row goes back to its start only when the reply was applied; the local path rewinds every
    // time.
    if (m_items.ApplyPlacesReply(server))
        m_rewardRow.Rewind();
}

void SceneResult::ExpandInventoryLocally()
{
    CloseIndicator();
    m_items.BuyPlacesLocally();
    m_rewardRow.Rewind();
}

void SceneResult::UpdateItemPopups()
{
    if (m_items.UpdateMessagePopups()) {
        SendUpload(ResultUpload::kItems);
    }
    if (m_items.UpdateSlotBuyPopup()) {
        // Shown first: without a server the bag grows on the device at once and closes it.
        ShowIndicator();
        SendUpload(ResultUpload::kInventory);
    }
}

// Without a retry the scene goes to the lobby, but an overtaken friend's card comes first. The
// early return then leaves the map clearing and the scene change to SendOvertakeMessage, which
// runs once the card is answered.
void SceneResult::LeaveAfterItems()
{
    if (!m_leaveByRetry) {
        if (const SocialUser* overtaken = m_social.GetOvertakenFriend()) {
            ShowTopRankPopup(overtaken);
            return;
        }
        StageMapData::GetInstance()->Clear();
        ChangeScene(kLobbyScene);
        return;
    }
    const PlayerValues* values = UserDataManager::GetInstance()->GetPlayerValues();
    // Both kinds of soul count together: 2 soul and 3 bonus soul cover a retry cost of 5.
    // StartLeave only begins the leave; UpdateTally loads the map when it has run out.
    if (values->soul + values->bonusSoul >= m_outcome.retrySoulCost) {
        m_tally.StartLeave();
    } else {
        ShowErrorBox(TextScript::GetInstance()->GetText("use_soul_error"));
    }
}
