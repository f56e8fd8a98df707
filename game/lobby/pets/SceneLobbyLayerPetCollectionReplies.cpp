// The collection screen's replies (its own request ids only): the collection, the combine
// result, which starts the combine page's wheel, and a material bought from the purchase
// popup.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/popups/PopupWindow.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/Scroll.h"
#include "game/lobby/pets/SceneLobbyLayerPetCollection.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdlib>

namespace {

// Takes this screen's replies from the shared queue and applies them to the entries, the player's
// data and the combine page. DispatchReply handles at most one reply per call and hands it on by
// id. The collection reply rebuilds the list and has to come first, since the others work on
// entries it created. A successful combination updates only the balances and starts the wheel,
// while a purchase takes effect at once: pet, owned count, materials and balances. A reply that
// did not finish gives a toast and leaves entries and player data alone.
constexpr int kFinished = 2;
constexpr int kOwnReplies[] = {HP_PETDECK_INFOGET, HP_PETDECK_MIX, HP_PETSHOP_BUY};
constexpr int kFailureParam = 22;
constexpr int kMessageParam = 24;
constexpr int kRowHeight = 133;
constexpr int kColumns = 4;
constexpr int kCellStep = 129;
constexpr int kRowStep = 128;
constexpr int kCellSize = 125;
constexpr int kMaxLevel = 5;

RXHttpRequest* TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    // The ids are tried in this order and the first reply found is returned; others wait for a
    // later call.
    for (int id : kOwnReplies) {
        if (RXHttpRequest* reply = http->TakeResponseById(id))
            return reply;
    }
    const int held = http->GetDeferredRequestId();
    // A save reply is taken only while the request held behind it is one of this screen's, so
    // saves made for other requests are left in the queue.
    return held == HP_PETDECK_INFOGET || held == HP_PETDECK_MIX ? http->TakeResponseById(HP_SAVE_DATA) : nullptr;
}

// The child's integer, or `missing` when it or its text is absent.
int ChildInt(const TiXmlElement& element, const char* name, int missing)
{
    const char* text = XmlFindChildText(&element, name);
    // Text that is not a number reads as 0, not as the missing value.
    return text ? std::atoi(text) : missing;
}

// 64 bits, signed or not: a mask with bit 63 set reads back exactly.
uint64_t ChildMask(const TiXmlElement& element, const char* name)
{
    const char* text = XmlFindChildText(&element, name);
    // strtoull accepts a leading minus and wraps it, so -9223372036854775808 comes back as bit 63
    // alone.
    return text ? std::strtoull(text, nullptr, 10) : 0;
}

// A success without a balance keeps that balance.
void SetBalances(const TiXmlElement& server, const char* blueName, const char* leafName)
{
    // Tested first so that a field the server left out is not written as a balance.
    if (XmlFindChildText(&server, blueName))
        Player()->SetBlue(XmlGetChildInt(&server, blueName));
    else
        VtDebug_Log("SceneLobbyLayerPetCollection : reply without %s, blue kept", blueName);
    if (XmlFindChildText(&server, leafName))
        Player()->SetLeaf(XmlGetChildInt(&server, leafName));
    else
        VtDebug_Log("SceneLobbyLayerPetCollection : reply without %s, leaf kept", leafName);
}

} // namespace

void SceneLobbyLayerPetCollection::DispatchReply()
{
    RXHttpRequest* reply = TakeOwnReply();
    if (!reply)
        return;
    switch (reply->id) {
    case HP_PETDECK_INFOGET:
        OnCollectionReply(*reply);
        return;
    case HP_PETDECK_MIX:
        OnCombineReply(*reply);
        return;
    case HP_PETSHOP_BUY:
        OnPurchaseReply(*reply);
        return;
    default:
        break;
    }
    // Only a save reply reaches this point, as the other ids have returned. If the save did not
    // finish, the held request is sent from here.
    RXHttp* http = RXHttp::GetInstance();
    if (reply->status == kFinished)
        http->RecvSaveData(reply, true);
    else
        http->SendDeferredRequest();
}

void SceneLobbyLayerPetCollection::OnCollectionReply(const RXHttpRequest& reply)
{
    // Set even for a failed reply, so that Draw goes on to the list view with its empty panel
    // instead of showing the back button alone.
    m_replyReceived = true;
    CloseWaitIndicator();
    if (reply.status != kFinished) {
        ShowToast("", kFailureParam);
        return;
    }
    TiXmlDocument document;
    if (const TiXmlElement* server = reply.ServerElement(&document))
        ReadCollection(*server);
    // The number of rows, rounded up: 9 pets give 8 / 4 + 1 = 3 rows and a height of 399. No pets
    // give one row, since -1 / 4 is 0.
    m_list->AddContentSize(0, ((m_total - 1) / kColumns + 1) * kRowHeight);
}

void SceneLobbyLayerPetCollection::ReadCollection(const TiXmlElement& server)
{
    ClearEntries();
    // ReadEntry takes both an entry's index and its cell from this counter, so it has to be zero
    // before the first one.
    m_total = 0;
    // Keeps the earlier limit when the reply has none.
    m_limitLevel = ChildInt(server, "limitlevel", m_limitLevel);
    for (const TiXmlElement* data = server.FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
        ReadEntry(*data);
}

void SceneLobbyLayerPetCollection::ReadEntry(const TiXmlElement& data)
{
    const int petType = ChildInt(data, "pettype", 0);
    // A type without a level-one record is dropped before it takes a number, so the grid has no
    // gap.
    if (!GameDataTable::GetInstance()->FindCharacter(PetCollectionEntry::LevelOneRecord(petType)))
        return;
    auto entry = std::make_unique<PetCollectionEntry>();
    entry->index = m_total;
    entry->petType = petType;
    entry->button = std::make_unique<ButtonObject>();
    // The cell is in list coordinates, filled row by row. Entry 6 is column 2 of row 1, at x 2 *
    // 129 + 6 = 264 and y 128 + 13 = 141.
    entry->button->Create((m_total % kColumns) * kCellStep + 6, (m_total / kColumns) * kRowStep + 13, kCellSize,
                          kCellSize, true);
    entry->ownedState = ChildInt(data, "pethave", 0);
    if (entry->ownedState == PetCollectionEntry::kOwned)
        ++m_owned;
    // The higher of the two levels counts, and 1 when both are absent. An old level of 5 with a
    // current one of 2 gives 5, which also raises the max-level count.
    entry->level = std::max(ChildInt(data, "petoldlevel", 1), ChildInt(data, "petlv", 1));
    if (entry->level == kMaxLevel)
        ++m_maxLevel;
    if (ChildInt(data, "combineenable", 0) != 0) {
        entry->combinable = true;
        const int leafCost = ChildInt(data, "combineleafcost", 0);
        // A leaf cost other than zero wins, and the blue cost is then not read at all.
        entry->combineCurrency = leafCost != 0 ? PetCollectionEntry::kLeaf : PetCollectionEntry::kBlue;
        entry->combineCost = leafCost != 0 ? leafCost : ChildInt(data, "combinebluecost", 0);
        entry->materialMask = ChildMask(data, "combinepet");
    }
    const int leaf = ChildInt(data, "leaf", 0);
    // A positive leaf price sells for leaf. Zero or an absent field sells for blue, and a negative
    // value sets neither, leaving the currency and price the entry was constructed with.
    if (leaf > 0) {
        entry->purchaseCurrency = PetCollectionEntry::kLeaf;
        entry->purchasePrice = leaf;
    } else if (leaf == 0) {
        entry->purchaseCurrency = PetCollectionEntry::kBlue;
        entry->purchasePrice = ChildInt(data, "blue", 0);
    }
    entry->shopIndex = ChildInt(data, "shopidx", 0);
    entry->isNew = ChildInt(data, "newflag", 0) != 0;
    entry->discountRate = ChildInt(data, "discountrate", 0);
    entry->isDiscounted = entry->discountRate >= 1;
    entry->collectionOrder = ChildInt(data, "dogamorder", 0);
    entry->isEvent = ChildInt(data, "eventflag", 0) != 0;
    m_entries.push_back(std::move(entry));
    // Raised only after the entry is stored, so that m_total stays equal to the number of entries
    // and the next index.
    ++m_total;
}

void SceneLobbyLayerPetCollection::OnCombineReply(const RXHttpRequest& reply)
{
    CloseWaitIndicator();
    if (reply.status != kFinished) {
        ShowToast("", kFailureParam);
        return;
    }
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    // A missing body counts as a refusal in the log, and the function then returns without a
    // message.
    const int result = server ? ChildInt(*server, "ret", 1) : 1;
    VtDebug_Log("SceneLobbyLayerPetCollection : combine reply, ret %d", result);
    if (!server)
        return;
    if (result != 0) {
        const char* message = XmlFindChildText(server, "retmsg");
        // A refusal without text shows no toast.
        if (message && *message)
            ShowToast(message, kMessageParam);
        return;
    }
    // The balances change before the wheel starts, whereas the pets are exchanged only after it
    // has stopped.
    SetBalances(*server, "blue", "leaf");
    m_combine.StartWheel();
}

// A material bought here becomes owned; unlike the special-offer shop, the pet is not made
// the companion.
void SceneLobbyLayerPetCollection::OnPurchaseReply(const RXHttpRequest& reply)
{
    if (reply.status != kFinished) {
        ShowToast("", kFailureParam);
        return;
    }
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server)
        return;
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        const char* text = TextScript::GetInstance()->GetText(XmlGetChildText(server, "szMessage"));
        // Closes an earlier refusal first so that only one box is open and its handle is not lost.
        // The purchase popup stays open on this path.
        if (m_messageBox != -1)
            Popups()->ClosePopup(m_messageBox);
        m_messageBox = Popups()->OpenPopup(kPopupMessageBox, kMessageParam, text);
        Popups()->AddButton(m_messageBox, PopupWindow::kMessageButton);
        return;
    }
    PetRecord pet;
    pet.dataTableId = static_cast<int16_t>(XmlGetChildInt(server, "shCharacterIDX"));
    pet.petType = static_cast<uint8_t>(XmlGetChildInt(server, "byPetType"));
    pet.petLevel = static_cast<uint8_t>(XmlGetChildInt(server, "byPetLevel"));
    Player()->SetPet(pet);
    if (PetCollectionEntry* entry = FindEntry(pet.petType)) {
        // Counted only when the pet was not yet owned, so a repeated purchase reply does not raise
        // the count twice.
        if (entry->ownedState != PetCollectionEntry::kOwned)
            ++m_owned;
        entry->ownedState = PetCollectionEntry::kOwned;
    }
    // Has to follow the change to the entry, so that the recount can include the new material.
    m_combine.RecountMaterialsOwned();
    SetBalances(*server, "nMyBlue", "nMyLeaf");
    if (m_purchasePopup != -1) {
        Popups()->ClosePopup(m_purchasePopup);
        m_purchasePopup = -1;
        // Cleared before the reload so that the pointer held from before the popup closed is not
        // used again.
        m_preview = nullptr;
        LoadPreviewSprite();
    }
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
}
