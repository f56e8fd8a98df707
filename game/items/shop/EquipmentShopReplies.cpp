// The item shop's replies (its own request ids only) and the completions made on the device
// when the server could not answer: the new item, its wheel and re-roll popup, the balances,
// the bag capacity and the local save.

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/items/BagExpansion.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/EquipmentShopPurchase.h"
#include "port/core/CheckedSum.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// Also the search order of TakeOwnReply. An id added here needs its own case in both switches of
// DispatchResponses; without the first, its reply would fall to the default branch and be handled
// as a save upload.
constexpr int kShopReplies[] = {HP_ITEMSHOP_BUY, HP_ITEMSHOP_OPTION_CHANGE, HP_OPEN_INVENTORY};
constexpr int kPurchaseEvent = 0;
constexpr int kRerollEvent = 2;
constexpr int kGuidePurchaseStep = 3;
// The purchase grade asked for, not the grade of the item that comes out; at 2 GetChargedPrice
// charges hero kinds in leaf.
constexpr int kBetterPurchase = 2;
// Wheel modes for SetMode; the stop codes 3 to 5 of GradeOfOptions share these numbers but go to
// SetResult.
constexpr int kPurchaseWheel = 3;
constexpr int kBetterPurchaseWheel = 4;
constexpr int kLeafRerollGrade = 3;

bool IsShopRequest(int id)
{
    return std::find(std::begin(kShopReplies), std::end(kShopReplies), id) != std::end(kShopReplies);
}

// Yields at most one reply per call. A save upload is picked up only while the deferred request is
// one of the shop's, so an upload made for something else is left alone.
RXHttpRequest* TakeOwnReply()
{
    RXHttp* http = RXHttp::GetInstance();
    for (int id : kShopReplies) {
        if (RXHttpRequest* reply = http->TakeResponseById(id))
            return reply;
    }
    // The save upload that went ahead of a request of the shop.
    return IsShopRequest(http->GetDeferredRequestId()) ? http->TakeResponseById(HP_SAVE_DATA) : nullptr;
}

// Grade and wheel stop from the options: none 1 and 3, one 2 and 4, two 3 and 5.
int GradeOfOptions(int optionType1, int optionType2, int* stopCode)
{
    // Only the second type decides between 2 and 3, so types 0 and 4 also count as grade 3. This
    // agrees with RollOptions, which leaves the second type 0 at grade 2 and sets it at grade 3.
    const int grade = optionType1 == 0 && optionType2 == 0 ? 1 : optionType2 == 0 ? 2 : 3;
    *stopCode = grade + 2;
    return grade;
}

// The item fields of a purchase or re-roll reply.
struct ReplyItem {
    int seq = 0;
    int kind = 0;
    int index = 0;
    // The grade as sent. A purchase uses it for the wheel and the log, but builds the item with
    // the grade worked out from the options; a re-roll builds the item with this one.
    int grade = 0;
    int optionTypes[2] = {};
    int optionValues[2] = {};
};

ReplyItem ReadReplyItem(const TiXmlElement& server)
{
    ReplyItem item;
    item.seq = XmlGetChildInt(&server, "nItemDBSeq");
    item.kind = XmlGetChildInt(&server, "byItemType");
    item.index = XmlGetChildInt(&server, "shItemIndex");
    item.grade = XmlGetChildInt(&server, "byItemGrade");
    // Types are kept as unsigned bytes: a value sent as -1 becomes 255.
    item.optionTypes[0] = XmlGetChildInt(&server, "byOptionType1") & 0xFF;
    item.optionTypes[1] = XmlGetChildInt(&server, "byOptionType2") & 0xFF;
    item.optionValues[0] = XmlGetChildInt(&server, "shOptionValue1");
    item.optionValues[1] = XmlGetChildInt(&server, "shOptionValue2");
    return item;
}

// What a balance element takes off the current amount; 0 when the element is missing.
int Spent(const TiXmlElement& server, const char* name, int current)
{
    // The reply carries the new total, not the price: with 500 now and 380 in the reply, 120 was
    // spent. Widening to 64 bits before the minus keeps the negation of the lowest int32 from
    // overflowing.
    return server.FirstChildElement(name)
               ? port::CheckedSum::Int32(current, -int64_t{XmlGetChildInt(&server, name)}, name)
               : 0;
}

void LogItemEvent(int event, const ReplyItem& item, int blueSpent, int leafSpent)
{
    GameLogManager::GetInstance()->LogItemEvent(event, item.kind, item.index, item.grade, 0, 0, blueSpent, leafSpent,
                                                item.optionTypes[0], item.optionTypes[1], item.optionValues[0],
                                                item.optionValues[1]);
}

void PlayPurchaseSound()
{
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
}

} // namespace

void EquipmentShopPurchase::DispatchResponses()
{
    RXHttpRequest* reply = TakeOwnReply();
    if (!reply)
        return;
    switch (reply->id) {
    case HP_ITEMSHOP_BUY:
        OnBuyReply(*reply);
        return;
    case HP_ITEMSHOP_OPTION_CHANGE:
        OnOptionChangeReply(*reply);
        return;
    case HP_OPEN_INVENTORY:
        OnOpenInventoryReply(*reply);
        return;
    default:
        break;
    }
    // What is left is the save upload that went ahead of a shop request.
    RXHttp* http = RXHttp::GetInstance();
    if (reply->status == RXHttpRequest::kFinished) {
        http->RecvSaveData(reply, true);
        return;
    }
    // The upload did not finish, so the request waiting behind it is completed on the device, by
    // the same methods that a reply without a server element falls back to.
    switch (http->GetDeferredRequestId()) {
    case HP_OPEN_INVENTORY:
        OpenInventoryLocally();
        break;
    case HP_ITEMSHOP_OPTION_CHANGE:
        ChangeOptionLocally();
        break;
    case HP_ITEMSHOP_BUY:
        BuyLocally();
        break;
    default:
        break;
    }
}

ItemShopContents EquipmentShopPurchase::SelectedEntry() const
{
    const ItemShopContents* entry = EquipmentShop::FindShopContents(m_selectedShopSeq);
    return entry ? *entry : ItemShopContents();
}

// Three outcomes: without a server element BuyLocally completes the purchase, a refusal shows the
// server's message and leaves items and balances as they are, and a success builds the item from
// the reply.
void EquipmentShopPurchase::OnBuyReply(const RXHttpRequest& reply)
{
    CloseNetworkIndicator();
    // Owns the parsed nodes, so it has to stay in scope for as long as server is read.
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        BuyLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        ShowMessage(XmlGetChildText(server, "szMessage"), EquipmentShop::kPopupParam);
        return;
    }
    const ReplyItem item = ReadReplyItem(*server);
    // BuyLocally numbers its item one above this, so the server's number must be stored for later
    // local purchases to continue from it.
    Player()->SetLastItemDbSeq(item.seq);
    int stopCode = 0;
    const int grade = GradeOfOptions(item.optionTypes[0], item.optionTypes[1], &stopCode);
    // Must be set before MakeNewItem, which hands this entry to the re-roll popup.
    m_boughtEntry = SelectedEntry();
    if (!MakeNewItem(item.seq, item.kind, item.index, grade, item.optionTypes, item.optionValues))
        return;
    // Army kinds get no wheel. This has to follow MakeNewItem, because the popup hidden during the
    // spin is opened there.
    if (item.kind < ItemData::kFirstArmyKind)
        SpinForNewItem(item.grade == kBetterPurchase ? kBetterPurchaseWheel : kPurchaseWheel, stopCode);
    // The amounts spent are the old balances minus the new ones, so they must be worked out before
    // ApplyBalances overwrites the old ones.
    const PlayerValues* values = Player()->GetPlayerValues();
    LogItemEvent(kPurchaseEvent, item, Spent(*server, "nMyBlue", values->blue),
                 Spent(*server, "nMyLeaf", values->leaf));
    Player()->PlaceIncomingItems();
    ApplyBalances(*server, "nMyBlue", "nMyLeaf");
    RecheckAchievements({3, 4});
    PlayPurchaseSound();
    m_shop.ResetComparisonBonus();
    m_lastNewItemSeq = item.seq;
    // From here on the field holds the grade of the item received (1 to 3) instead of the grade
    // asked for.
    m_purchaseGrade = grade;
}

// Plays the server's part: picks the number, grade and options, then charges the price. An unknown
// shop number ends it before a number is used, and a missing item ends it before the charge.
void EquipmentShopPurchase::BuyLocally()
{
    CloseNetworkIndicator();
    const ItemShopContents* entry = EquipmentShop::FindShopContents(m_selectedShopSeq);
    if (!entry)
        return;
    m_boughtEntry = *entry;
    const int seq = Player()->GetLastItemDbSeq() + 1;
    Player()->SetLastItemDbSeq(seq);
    // The grade asked for only steers the roll; the result may differ from it. Army items are put
    // back to grade 1, so RollOptions gives them no options.
    int grade = ItemPropertyManager::GetInstance()->RollGrade(m_purchaseGrade == kBetterPurchase);
    if (entry->itemKind >= ItemData::kFirstArmyKind)
        grade = 1;
    // Zeroed here because RollOptions leaves both arrays untouched when there is nothing to roll.
    int optionTypes[2] = {};
    int optionValues[2] = {};
    RollOptions(entry->itemKind, entry->itemIndex, grade, optionTypes, optionValues);
    int stopCode = 0;
    GradeOfOptions(optionTypes[0], optionTypes[1], &stopCode);
    if (!MakeNewItem(seq, entry->itemKind, entry->itemIndex, grade, optionTypes, optionValues))
        return;
    if (entry->itemKind < ItemData::kFirstArmyKind)
        SpinForNewItem(m_purchaseGrade == kBetterPurchase ? kBetterPurchaseWheel : kPurchaseWheel, stopCode);
    Player()->PlaceIncomingItems();
    // Uses the stored price and currency of this purchase, and subtracts, where a server reply
    // sets whole totals.
    if (m_chargedInBlue)
        Player()->AddBlue(-m_chargedPrice);
    else
        Player()->AddLeaf(-m_chargedPrice);
    RecheckAchievements({3, 4});
    PlayPurchaseSound();
    m_shop.ResetComparisonBonus();
    m_lastNewItemSeq = seq;
    // Overwritten last: the grade roll and the choice of wheel above still need the grade asked
    // for.
    m_purchaseGrade = grade;
    // Saved at the end so that the file holds both the new item and the reduced balance.
    Player()->SaveDataFile();
}

// Kinds 0 to 4: grade 2 and 3 get a first option, grade 3 also a second of type 3 or 4.
void EquipmentShopPurchase::RollOptions(int kind, int index, int grade, int (&optionTypes)[2], int (&optionValues)[2])
{
    const ItemProperty* property = ItemPropertyManager::GetInstance()->FindItemProperty(kind, index);
    if (!property || kind >= ItemData::kFirstArmyKind || grade < 2)
        return;
    ItemPropertyManager* properties = ItemPropertyManager::GetInstance();
    if (grade == 3) {
        // An even random number gives type 3 and an odd one type 4, for example 7 % 2 + 3 = 4; the
        // type then selects the range its value is drawn from.
        optionTypes[1] = VtRand_Next() % 2 + 3;
        optionValues[1] = optionTypes[1] == 3
                              ? properties->RandomRange(property->optionRange3Minimum, property->optionRange3Maximum)
                              : properties->RandomRange(property->optionRange4Minimum, property->optionRange4Maximum);
    }
    optionTypes[0] = 1;
    optionValues[0] = properties->RandomRange(property->optionRange1Minimum, property->optionRange1Maximum);
}

bool EquipmentShopPurchase::MakeNewItem(int seq, int kind, int index, int grade, const int (&optionTypes)[2],
                                        const int (&optionValues)[2])
{
    // Filled in a local first: when the table lookup fails, m_newItem, the incoming items and the
    // open popup stay as they were.
    ItemData item;
    if (!ItemPropertyManager::GetInstance()->GetIemProperty(&item, seq, kind, index, grade, optionTypes[0],
                                                            optionTypes[1], static_cast<int16_t>(optionValues[0]),
                                                            static_cast<int16_t>(optionValues[1]), 0, 0)) {
        VtDebug_Log("EquipmentShop: no item %d of kind %d", index, kind);
        return false;
    }
    m_newItem = item;
    Player()->AddIncomingItem(item);
    // The handle is about to be overwritten, so the earlier popup must be closed while it is still
    // known.
    if (m_optionPopup != -1)
        Popups()->ClosePopup(m_optionPopup);
    m_optionPopup = Popups()->OpenPopup(kPopupItemOptionReload, EquipmentShop::kPopupParam, "");
    Popups()->SetShopContents(m_optionPopup, m_boughtEntry);
    Popups()->SetPopupItem(m_optionPopup, item, -1);
    // Purchases and re-rolls both come through here, so either completes the guide step.
    if (TutorialManager::GetInstance()->IsStepActive(kGuidePurchaseStep))
        TutorialManager::GetInstance()->CompleteStep();
    return true;
}

void EquipmentShopPurchase::SpinForNewItem(int roulette, int stopCode)
{
    // A wheel already on screen is left to run with its own result, and the new popup then stays
    // visible.
    if (m_shop.IsRouletteShowing())
        return;
    PopupItemUpgradeRoulette* wheel = m_shop.StartRoulette();
    wheel->SetMode(roulette);
    wheel->SetResult(stopCode);
    // Hidden rather than closed, so that m_optionPopup still refers to it when the wheel stops.
    Popups()->HidePopup(m_optionPopup);
}

// Sets the server's totals rather than subtracting a price, so applying the same reply twice gives
// the same balances.
void EquipmentShopPurchase::ApplyBalances(const TiXmlElement& server, const char* blueName, const char* leafName)
{
    if (server.FirstChildElement(blueName))
        Player()->SetBlue(XmlGetChildInt(&server, blueName));
    else
        VtDebug_Log("EquipmentShop: reply without \"%s\"; blue kept", blueName);
    if (server.FirstChildElement(leafName))
        Player()->SetLeaf(XmlGetChildInt(&server, leafName));
    else
        VtDebug_Log("EquipmentShop: reply without \"%s\"; leaf kept", leafName);
}

void EquipmentShopPurchase::RecheckAchievements(const std::initializer_list<int>& types)
{
    for (int type : types)
        AchievementManager::GetInstance()->FindNewlyCompleted(type);
}

void EquipmentShopPurchase::RemoveRerolledItem()
{
    if (m_rerolledItemSeq == -1)
        return;
    // The item may be in the bag or still among the incoming items, so both are cleared of its
    // number.
    Player()->RemoveItemBySeq(m_rerolledItemSeq);
    Player()->RemoveIncomingItem(m_rerolledItemSeq);
    m_rerolledItemSeq = -1;
}

void EquipmentShopPurchase::OnOptionChangeReply(const RXHttpRequest& reply)
{
    CloseNetworkIndicator();
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        ChangeOptionLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        // A refused re-roll keeps the old item; forgetting its number stops a later
        // RemoveRerolledItem from taking it out.
        m_rerolledItemSeq = -1;
        ShowMessage(XmlGetChildText(server, "szMessage"), EquipmentShop::kPopupParam);
        return;
    }
    const ReplyItem item = ReadReplyItem(*server);
    m_boughtEntry = SelectedEntry();
    CloseMessagePopup();
    // Has to come before MakeNewItem: it removes by number, and would take out a replacement that
    // carries the same one.
    RemoveRerolledItem();
    if (!MakeNewItem(item.seq, item.kind, item.index, item.grade, item.optionTypes, item.optionValues))
        return;
    const PlayerValues* values = Player()->GetPlayerValues();
    LogItemEvent(kRerollEvent, item, Spent(*server, "nMyBlue", values->blue), Spent(*server, "nMyLeaf", values->leaf));
    Player()->PlaceIncomingItems();
    ApplyBalances(*server, "nMyBlue", "nMyLeaf");
    RecheckAchievements({3, 4});
    PlayPurchaseSound();
}

// Keeps the item's number and grade and rolls only new options. Without a known entry or an item
// being re-rolled, nothing is changed or charged.
void EquipmentShopPurchase::ChangeOptionLocally()
{
    CloseNetworkIndicator();
    const ItemShopContents* entry = EquipmentShop::FindShopContents(m_selectedShopSeq);
    if (!entry || m_rerolledItemSeq == -1)
        return;
    m_boughtEntry = *entry;
    // Copied now because RemoveRerolledItem resets the field to -1 before the new item is built.
    const int seq = m_rerolledItemSeq;
    const int grade = m_rerolledItemGrade;
    int optionTypes[2] = {};
    int optionValues[2] = {};
    RollOptions(entry->itemKind, entry->itemIndex, grade, optionTypes, optionValues);
    CloseMessagePopup();
    RemoveRerolledItem();
    if (!MakeNewItem(seq, entry->itemKind, entry->itemIndex, grade, optionTypes, optionValues))
        return;
    Player()->PlaceIncomingItems();
    // Grade 3 pays the entry's leaf re-roll price, lower grades its blue one. The price is taken
    // as it stands in the entry, with no discount.
    if (grade == kLeafRerollGrade)
        Player()->AddLeaf(-entry->rerollLeafPrice);
    else
        Player()->AddBlue(-entry->rerollBluePrice);
    RecheckAchievements({3, 4});
    PlayPurchaseSound();
    Player()->SaveDataFile();
}

void EquipmentShopPurchase::OnOpenInventoryReply(const RXHttpRequest& reply)
{
    CloseNetworkIndicator();
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        OpenInventoryLocally();
        return;
    }
    if (XmlGetChildInt(server, "bySuccess") != 1) {
        ShowMessage(XmlGetChildText(server, "szMessage"), EquipmentShop::kPopupParam);
        return;
    }
    // The new capacity must be in place before ShowGrownBag builds the tab from it.
    BagExpansion::ApplyReply(*server);
    ShowGrownBag();
}

void EquipmentShopPurchase::OpenInventoryLocally()
{
    CloseNetworkIndicator();
    // When the expansion cannot be applied, the tab is not rebuilt and nothing is saved.
    if (!BagExpansion::ApplyLocally())
        return;
    ShowGrownBag();
    Player()->SaveDataFile();
}

void EquipmentShopPurchase::ShowGrownBag()
{
    // Setting the tab already shown is what makes the page build it again.
    m_shop.SetTab(m_shop.GetTab());
    RecheckAchievements({6, 3, 4});
    PlayPurchaseSound();
}
