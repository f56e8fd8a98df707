// The inventory page's requests: what SendRequest starts, how every request goes out, the
// replies it takes (its own ids only) with the rules they share, and the upgrade offer built
// on the device from the upgrade table.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/text/TextScript.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/ItemSellList.h"
#include "game/items/ItemUpgradeTable.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

namespace {

constexpr int kFinished = 2;
constexpr int kOwnReplies[] = {HP_ITEMSHOP_SELL, HP_ITEMSHOP_SELL_AUTO, HP_ITEMSHOP_UPGRADE, HP_OPEN_INVENTORY};
constexpr const char* kUpgradeTable = "/bin/iur.bin";
constexpr const char* kUnreadableTable = "serv_msg_000";
constexpr const char* kNotOwned = "serv_msg_119";
constexpr const char* kNoProperty = "serv_msg_120";
constexpr const char* kNoUpgrade = "serv_msg_122";
constexpr const char* kUpgradeTitle = "shop_contents_item_enchant";
// Kind 4 adds ten bonus points a level, the others one.
constexpr int kTenPointKind = 4;
constexpr int kTenPoints = 10;

bool IsOwnRequest(int id)
{
    for (int own : kOwnReplies) {
        if (own == id)
            return true;
    }
    return false;
}

int32_t Ceil(double value)
{
    return static_cast<int32_t>(std::ceil(value));
}

} // namespace

void EquipmentItemPage::SendRequest(RequestKind kind, int itemSeq)
{
    PopupManager* popups = PopupManager::GetInstance();
    switch (kind) {
    case kUpgradeOfferRequest:
        CloseMessagePopup();
        PrepareUpgrade(itemSeq);
        break;
    case kSellRequest:
        if (m_salePopup != -1) {
            ClosePopupHandle(&m_salePopup);
            m_salePopup = popups->OpenPopup(kPopupNetworkIndicator, kPopupParam,
                                            TextScript::GetInstance()->GetText("server_connect"));
        }
        RequestSell(itemSeq);
        break;
    case kUpgradeRequest:
        RequestUpgrade(itemSeq);
        break;
    case kBagExpansionRequest:
        RequestOpenInventory();
        break;
    case kAutoSellRequest:
        ClosePopupHandle(&m_salePopup);
        RequestAutoSell();
        break;
    }
}

RequestParams EquipmentItemPage::BeginRequest()
{
    RequestParams params;
    params.SetInt("seq", UserDataManager::GetInstance()->GetUserSeq());
    return params;
}

void EquipmentItemPage::SendGameRequest(int requestId, const char* script, const RequestParams& params)
{
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + script;
    RXHttp::GetInstance()->RequestAfterSave(requestId, url.c_str(), params);
}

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
    if (reply->status == kFinished)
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
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        ShowRefusal(reply.id, XmlGetChildText(server, "szMessage"));
        return;
    }
    ApplyReply(reply.id, *server);
}

// A sale's refusal takes the sale popup's place; the others show in the message box.
void EquipmentItemPage::ShowRefusal(int requestId, const char* textKey)
{
    if (requestId == HP_ITEMSHOP_SELL_AUTO)
        m_autoSellList.reset();
    if (requestId == HP_ITEMSHOP_UPGRADE)
        m_upgradeSucceeded = false;
    if (requestId != HP_ITEMSHOP_SELL && requestId != HP_ITEMSHOP_SELL_AUTO) {
        ShowMessage(textKey);
        return;
    }
    PopupManager* popups = PopupManager::GetInstance();
    ClosePopupHandle(&m_salePopup);
    m_salePopup = popups->OpenPopup(kPopupMessageBox, kPopupParam, TextScript::GetInstance()->GetText(textKey));
    popups->AddButton(m_salePopup, 11);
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

void EquipmentItemPage::PrepareUpgrade(int itemSeq)
{
    const char* reason = kUnreadableTable;
    ItemUpgradeInfo offer;
    std::string bytes;
    ItemUpgradeTable table;
    const std::string path = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + kUpgradeTable;
    if (TableFields::ReadFile(path, &bytes) && table.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        reason = BuildOffer(table, itemSeq, &offer);
    if (reason) {
        ShowMessage(reason);
        return;
    }
    PopupManager* popups = PopupManager::GetInstance();
    m_upgradePopup =
        popups->OpenPopup(kPopupItemUpgrade, kPopupParam, TextScript::GetInstance()->GetText(kUpgradeTitle));
    popups->SetUpgradeInfo(m_upgradePopup, offer);
    m_upgradeOffer = offer;
}

const char* EquipmentItemPage::BuildOffer(const ItemUpgradeTable& table, int itemSeq, ItemUpgradeInfo* offer)
{
    const ItemData* item = UserDataManager::GetInstance()->FindItemBySeq(itemSeq);
    if (!item)
        return kNotOwned;
    const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(item->kind, item->itemIndex);
    if (!property)
        return kNoProperty;
    const int level = item->upgradeCount;
    const int maximum = property->upgradeLimit;
    if (level >= maximum)
        return kNoUpgrade;
    const ItemUpgradeRow* row = table.FindRow(level + 1);
    if (!row)
        return kNoUpgrade;
    const double factor = property->baseValue / 1000.0;
    // The bonus product wraps in 32 bits as the table's values were made for.
    const int32_t bonusProduct =
        static_cast<int32_t>(static_cast<uint32_t>(property->baseStat) * static_cast<uint32_t>(row->bonusBase));
    const int levelPoints = item->kind == kTenPointKind ? (level + 1) * kTenPoints : level + 1;
    offer->itemSequenceNumber = itemSeq;
    offer->currentLevel = static_cast<uint8_t>(level);
    offer->maximumLevel = static_cast<uint8_t>(maximum);
    offer->successRate = static_cast<int16_t>(row->successRate);
    offer->nextBonus = static_cast<int16_t>(Ceil(bonusProduct / 1000.0) + levelPoints);
    offer->bluePrice = Ceil(row->blueBase * factor);
    offer->leafPrice = Ceil(row->leafBase * factor);
    return nullptr;
}
