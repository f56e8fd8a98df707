// The inventory page's requests: what SendRequest starts, how every request goes out, and
// the replies it takes (its own ids only) with the rules they share, handed to the page's
// sale, upgrade and bag expansion.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/TableFields.h"
#include "game/items/BagExpansion.h"
#include "game/items/EquipmentItemPage.h"

#include <tinyxml.h>

#include <string>

namespace {

// TakeOwnReply asks for the ids in this order. A new id also needs a case in both ApplyReply and
// CompleteLocally, or its reply is taken and then dropped.
constexpr int kOwnReplies[] = {HP_ITEMSHOP_SELL, HP_ITEMSHOP_SELL_AUTO, HP_ITEMSHOP_UPGRADE, HP_OPEN_INVENTORY};

bool IsOwnRequest(int id)
{
    for (int own : kOwnReplies) {
        if (own == id)
            return true;
    }
    return false;
}

} // namespace

// Only the offer, the sale and the upgrade use itemSeq; the other two kinds ignore it, and the
// automatic sale passes -1.
void EquipmentItemPage::SendRequest(RequestKind kind, int itemSeq)
{
    switch (kind) {
    case kUpgradeOfferRequest:
        CloseMessagePopup();
        m_upgrade.Prepare(itemSeq);
        break;
    case kSellRequest:
        m_sale.SendSell(itemSeq);
        break;
    case kUpgradeRequest:
        m_upgrade.Request(itemSeq);
        break;
    case kBagExpansionRequest:
        RequestOpenInventory();
        break;
    case kAutoSellRequest:
        m_sale.SendAutoSell();
        break;
    }
}

void EquipmentItemPage::RequestOpenInventory()
{
    BagExpansion::Request();
}

// Starts the parameters with the player's number under "seq"; the caller then adds its own fields.
RequestParams EquipmentItemPage::BeginRequest()
{
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    return params;
}

// The server is picked anew for each request. The request goes out behind an upload of the save
// data, which is why TakeOwnReply must also watch for the reply to that upload.
void EquipmentItemPage::SendGameRequest(int requestId, const char* script, const RequestParams& params)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + script;
    RXHttp::GetInstance()->RequestAfterSave(requestId, url.c_str(), params);
}

// Hands out one reply at most per call, or null. A save reply is taken only while the deferred
// request is one of this page's, so that an upload made for someone else is left in the queue.
RXHttpRequest* EquipmentItemPage::TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    for (int id : kOwnReplies) {
        if (RXHttpRequest* reply = http->TakeResponseById(id))
            return reply;
    }
    // The save upload that went ahead of a request of this page.
    return IsOwnRequest(http->GetDeferredRequestId()) ? http->TakeResponseById(HP_SAVE_DATA) : nullptr;
}

void EquipmentItemPage::PollReplies()
{
    RXHttpRequest* reply = TakeOwnReply();
    if (!reply)
        return;
    if (reply->id != HP_SAVE_DATA) {
        HandleReply(*reply);
        return;
    }
    RXHttp* http = RXHttp::GetInstance();
    // A finished upload is passed on to RXHttp. One that failed ends the deferred request here,
    // and its id tells CompleteLocally which action to carry out on the device.
    if (reply->status == RXHttpRequest::kFinished)
        http->RecvSaveData(reply, true);
    else
        CompleteLocally(http->GetDeferredRequestId());
}

// No "server" document, or a failed transfer: the action completes on the device. A refusal
// shows the server's text and changes nothing.
void EquipmentItemPage::HandleReply(const RXHttpRequest& reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        CompleteLocally(reply.id);
        return;
    }
    // Only the value 1 counts as success.
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        ShowRefusal(reply.id, XmlGetChildText(server, "szMessage"));
        return;
    }
    ApplyReply(reply.id, *server);
}

// A sale's refusal takes the sale popup's place; the others show in the message box.
void EquipmentItemPage::ShowRefusal(int requestId, const char* textKey)
{
    // The wheel is already turning when an upgrade is refused, so the upgrade is told before the
    // message opens.
    if (requestId == HP_ITEMSHOP_UPGRADE)
        m_upgrade.OnRefused();
    if (requestId == HP_ITEMSHOP_SELL || requestId == HP_ITEMSHOP_SELL_AUTO)
        m_sale.ShowRefusal(requestId, textKey);
    else
        ShowMessage(textKey);
}

void EquipmentItemPage::ApplyReply(int requestId, const TiXmlElement& server)
{
    switch (requestId) {
    case HP_ITEMSHOP_SELL:
        OnSellReply(server);
        break;
    case HP_ITEMSHOP_SELL_AUTO:
        OnAutoSellReply(server);
        break;
    case HP_ITEMSHOP_UPGRADE:
        OnUpgradeReply(server);
        break;
    case HP_OPEN_INVENTORY:
        OnOpenInventoryReply(server);
        break;
    default:
        break;
    }
}

// Takes the same ids as ApplyReply but has no server data, so each action works from what the page
// stored when it sent the request.
void EquipmentItemPage::CompleteLocally(int requestId)
{
    switch (requestId) {
    case HP_ITEMSHOP_SELL:
        SellLocally();
        break;
    case HP_ITEMSHOP_SELL_AUTO:
        AutoSellLocally();
        break;
    case HP_ITEMSHOP_UPGRADE:
        UpgradeLocally();
        break;
    case HP_OPEN_INVENTORY:
        OpenInventoryLocally();
        break;
    default:
        break;
    }
}

// The value is loaded first; ReadTableBytes then moves the cursor past its four bytes and adds
// them to the sum.
int32_t EquipmentItemPage::ReadTableInt(const uint8_t*& cursor, uint32_t* sum)
{
    const int32_t value = static_cast<int32_t>(TableFields::LoadUInt32(cursor));
    ReadTableBytes(cursor, 4, sum);
    return value;
}

// Adds each byte as an unsigned number, so the bytes 1, 2 and 255 raise the sum by 258. There is
// no end check: the caller must make sure that n bytes remain. The sum is added to, not reset.
void EquipmentItemPage::ReadTableBytes(const uint8_t*& cursor, int n, uint32_t* sum)
{
    for (int i = 0; i < n; ++i)
        *sum += *cursor++;
}

// On false, *value keeps what the caller put there. OnUpgradeReply relies on this by passing in
// the current balances.
bool EquipmentItemPage::ReadBalance(const TiXmlElement& server, const char* name, int* value)
{
    const char* text = XmlFindChildText(&server, name);
    if (!text) {
        VtDebug_Log("EquipmentItemPage : reply without %s, balance kept", name);
        return false;
    }
    *value = XmlGetChildInt(&server, name);
    return true;
}
