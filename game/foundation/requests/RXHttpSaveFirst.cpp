// The save-first send: the local save goes up with "save_data.php" before the held request.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/SaveDataParams.h"
#include "game/foundation/requests/ServerList.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kSaveDataScript = "save_data.php";

} // namespace

VtHttpDownload* RXHttp::SaveDataAndRequest(int id, const char* url, const RequestParams& params)
{
    // The held request is stored before the upload is built, because both ways out need it: the
    // path without a user sends it at once, and the other sends it after the upload. A second call
    // overwrites a request still held here.
    m_held.id = id;
    m_held.url = url ? url : "";
    m_held.params = params;
    RequestParams upload;
    if (!SaveDataParams::Build(&upload)) {
        VtDebug_Log("RXHttp : no own user, save upload skipped");
        return SendDeferredRequest();
    }
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string uploadUrl = std::string(base ? base : "") + kSaveDataScript;
    return Request(HP_SAVE_DATA, uploadUrl.c_str(), upload);
}

VtHttpDownload* RXHttp::SaveDataAndRequest(int id, const char* url, const char* params)
{
    return SaveDataAndRequest(id, url, RequestParams::FromQuery(params));
}

void RXHttp::AppendItemField(RequestParams* params, const char* name, int (*value)(const ItemData&))
{
    UserDataManager* player = UserDataManager::GetInstance();
    std::vector<int> values;
    // Each call walks the kinds and their items in the same order, so position n in one field's
    // list and position n in another's describe the same item.
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind)
        for (int n = 0; n < player->GetPendingItemCountOfKind(kind); ++n)
            values.push_back(value(*player->GetPendingItem(kind, n)));
    params->SetIntList(name, values);
}

void RXHttp::AppendResultField(RequestParams* params, const char* name, int (*value)(const BattleResultRecord&))
{
    UserDataManager* player = UserDataManager::GetInstance();
    std::vector<int> values;
    for (int n = 0; n < player->GetPendingBattleResultCount(); ++n)
        values.push_back(value(*player->GetPendingBattleResult(n)));
    params->SetIntList(name, values);
}

VtHttpDownload* RXHttp::RequestAfterSave(int id, const char* url, const RequestParams& params)
{
    if (UserDataManager::GetInstance()->LoadDataFile())
        return SaveDataAndRequest(id, url, params);
    return Request(id, url, params);
}

RXHttpRequest* RXHttp::TakeReplyAfterSave(int id)
{
    RXHttpRequest* reply = TakeOwnResponse(id);
    // Null, the request's own reply and an upload that did not finish go straight to the caller.
    // An upload with status 5 is returned for the screen to handle, while one with status 2 is
    // read below.
    if (!reply || reply->id != HP_SAVE_DATA || reply->status != RXHttpRequest::kFinished)
        return reply;
    // The returned transfer is not needed here, since a later poll finds the held request's reply
    // by its id.
    RecvSaveData(reply, true);
    return nullptr;
}

VtHttpDownload* RXHttp::RecvSaveData(RXHttpRequest* record, bool sendHeld)
{
    // The document must live as long as `server`, which points into it.
    TiXmlDocument document;
    const TiXmlElement* server = record ? record->ServerElement(&document) : nullptr;
    // A missing "bySuccessUser" reads as 0 and so counts as a refusal, just like an unreadable
    // reply.
    if (server && XmlGetChildInt(server, "bySuccessUser") != 0) {
        UserDataManager* player = UserDataManager::GetInstance();
        // The file and both pending lists are cleared together and only after acceptance, so a
        // refused upload can be repeated with the same data.
        player->DeleteDataFile();
        player->ClearPendingBattleResults();
        player->ClearPendingItems();
    } else {
        VtDebug_Log("RXHttp : save upload not accepted, the local save stays");
    }
    return sendHeld ? SendDeferredRequest() : nullptr;
}
