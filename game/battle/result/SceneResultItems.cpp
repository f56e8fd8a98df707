// The result screen's item rewards: keeping entries against the free bag places, the
// space messages, buying more places (on the server or on the device) and settling the
// keep-or-sell choices with the game server or, when it cannot be reached, on the device.

#include "engine/platform/system/VtDebug.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/text/ParseDottedInt.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/store/CurrencyShop.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// A bag's purchase step is counted from this capacity in jumps of five, so a capacity of 10 is
// step 0 and 20 is step 2. Both the popup tag and the price lookup depend on this.
constexpr int kFirstCapacity = 10;
constexpr int kPlacesPerPurchase = 5;
// A price word holds the amount in its low 24 bits and the currency in its top byte. For example,
// 0x01000064 means an amount of 100 in currency 1.
constexpr uint32_t kAmountMask = 0xFFFFFF;
constexpr int kLeafTab = 1;
constexpr int kBlueTab = 2;
constexpr int kBlueCurrency = 0;
constexpr int kSlotBuyLog = 1;
constexpr int kUnselectFlag = 0;
constexpr int kGrownBagAchievements[] = {6, 3, 4};

void Play(int sound)
{
    SoundManager::GetInstance()->PlaySound(sound);
}

// Returns 0 when the player has no bag record, so callers that derive a purchase step from it must
// limit the negative result.
int BagCapacity()
{
    const InventoryRecord* bag = Player()->GetInventory(0);
    return bag ? bag->capacity : 0;
}

void SetBagCapacity(int capacity)
{
    if (InventoryRecord* bag = Player()->GetInventory(0))
        bag->capacity = capacity;
}

} // namespace

// A choice of 0 marks an entry not kept, which settling turns into a sale; keeping sets it to 1.
// An empty row gives false.
bool SceneResult::HasUnkeptRewards() const
{
    return std::any_of(m_rewardEntries.begin(), m_rewardEntries.end(),
                       [](const std::unique_ptr<RewardEntry>& entry) { return entry->choice == 0; });
}

// Counts the price words that are not zero, so a zero word stands for a purchase that is not on
// offer. The result limits how far the bag can still grow.
int SceneResult::OfferedSlotPurchases() const
{
    const int32_t* prices = Player()->GetInventoryOpenPrices();
    return static_cast<int>(std::count_if(prices, prices + UserDataManager::kInventoryOpenPriceCount,
                                          [](int32_t price) { return price != 0; }));
}

// A null entry means the whole row; otherwise just the given entry is kept. Returns true if
// something was newly kept.
bool SceneResult::KeepReward(RewardEntry* entry)
{
    return entry ? KeepOneReward(entry) : KeepAllRewards();
}

// Expects an entry whose choice is still 0, since it does not test this before taking a place.
// Keeping here is provisional: it marks the entry and reserves a place in m_freeSlots, while the
// item enters the bag later, when the choices are settled.
bool SceneResult::KeepOneReward(RewardEntry* entry)
{
    if (m_freeSlots > 0) {
        entry->choice = 1;
        --m_freeSlots;
        ShowBanner("push_item_once");
        Play(kSoundKept);
        return true;
    }
    if (m_inventoryCapacity < kPlacesPerPurchase * OfferedSlotPurchases())
        ShowMessage(Text("gameresult_not_enough_itemdeck"), true);
    else
        ShowMessage(Text("gameresult_not_enough_iteminventory"), false);
    Play(kSoundSelect);
    return false;
}

bool SceneResult::KeepAllRewards()
{
    // Entries already kept have had their place deducted from m_freeSlots, so just the remaining
    // ones are weighed against it.
    const int unkept =
        static_cast<int>(std::count_if(m_rewardEntries.begin(), m_rewardEntries.end(),
                                       [](const std::unique_ptr<RewardEntry>& entry) { return entry->choice == 0; }));
    // The row is taken whole or not at all: with 3 unkept entries and 2 free places nothing is
    // marked, and the player has to choose singly or get more room.
    if (m_freeSlots < unkept) {
        // With 4 purchases on offer the bag can reach 5 * 4 + 10 = 30 places. At 25 the message
        // therefore offers another purchase, while at 30 it is a plain notice.
        if (m_inventoryCapacity < kPlacesPerPurchase * OfferedSlotPurchases() + kFirstCapacity)
            ShowMessage(Text("gameresult_not_enough_itemdeck"), true);
        else
            ShowMessage(Text("gameresult_not_enough_iteminventory"), false);
        Play(kSoundSelect);
        return false;
    }
    bool kept = false;
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries) {
        // The check above ensured a place for each unkept entry, so reaching zero here means they
        // have all been marked and the entries left over were kept before.
        if (m_freeSlots <= 0) {
            // The places ran out before the end of the row.
            Play(kSoundSelect);
            return kept;
        }
        if (entry->choice == 0) {
            entry->choice = 1;
            --m_freeSlots;
            kept = true;
        }
    }
    if (!m_rewardEntries.empty())
        ShowBanner("push_item_all");
    Play(kSoundKept);
    return kept;
}

void SceneResult::TakeAllRewards()
{
    if (!HasUnkeptRewards()) {
        Play(kSoundSelect);
        return;
    }
    KeepReward(nullptr);
    m_tutorialArrowSprites = nullptr;
}

// Returns true when it has opened the question, in which case the upload waits for the answer
// handled in UpdateItemPopups. False means there is nothing to ask: either the once flag is set or
// no entry is left unkept.
bool SceneResult::ConfirmUnselectedItems()
{
    ClosePopupHandle(&m_unselectConfirmPopup);
    if (Player()->GetOnceFlag(kUnselectFlag) || !HasUnkeptRewards())
        return false;
    m_unselectConfirmPopup = Popups()->OpenPopup(kPopupMessageBox, kPopupFrame, Text("itemunselect"));
    Popups()->AddButton(m_unselectConfirmPopup, kOkButton);
    Popups()->AddButton(m_unselectConfirmPopup, kCloseButton);
    Popups()->AddCheckBox(m_unselectConfirmPopup);
    return true;
}

// Replaces a message that is still open, so one handle is enough. The offer flag is stored with it
// because the popup's answer arrives in a later update, where OK opens the slot purchase if the
// flag is set. The close button is added just for an offer, as a plain notice has nothing to
// decline.
void SceneResult::ShowMessage(const char* text, bool offerSlotPurchase)
{
    ClosePopupHandle(&m_messagePopup);
    m_offerSlotPurchase = offerSlotPurchase;
    m_messagePopup = Popups()->OpenPopup(kPopupMessageBox, kPopupFrame, text);
    Popups()->AddButton(m_messagePopup, kOkButton);
    if (offerSlotPurchase)
        Popups()->AddButton(m_messagePopup, kCloseButton);
}

// OK on this popup opens the shop from UpdateItemPopups. UpdateSlotBuyPopup picks the shop tab
// before calling this.
void SceneResult::ShowShopOffer(const char* text)
{
    ClosePopupHandle(&m_shopOfferPopup);
    m_shopOfferPopup = Popups()->OpenPopup(kPopupMessageBox, kPopupFrame, text);
    Popups()->AddButton(m_shopOfferPopup, kOkButton);
    Popups()->AddButton(m_shopOfferPopup, kCloseButton);
}

void SceneResult::ShowBanner(const char* key)
{
    Popups()->OpenPopup(kPopupAutoText, kPopupFrame, Text(key));
}

// Takes the handle by address so that it can be reset to -1, the value for "no popup". That makes
// a second call harmless and stops the update methods from polling a popup that has been closed.
void SceneResult::ClosePopupHandle(int* handle)
{
    if (*handle == -1)
        return;
    Popups()->ClosePopup(*handle);
    *handle = -1;
}

// Polls the open popups for clicks and carries out the answers; a handle of -1 skips its block.
// The handle is cleared before the follow-up action, which may open another popup.
void SceneResult::UpdateItemPopups()
{
    PopupManager* popups = Popups();
    if (m_messagePopup != -1) {
        if (popups->IsButtonClicked(m_messagePopup, kOkButton)) {
            ClosePopupHandle(&m_messagePopup);
            if (m_offerSlotPurchase) {
                ClosePopupHandle(&m_slotBuyPopup);
                m_slotBuyPopup = popups->OpenPopup(kPopupSlotBuy, kPopupFrame, "");
                // The tag tells the popup which purchase step to show. A capacity of 20 gives (20
                // - 10) / 5 = 2, added to the first inventory tag. The lower limit of 0 covers a
                // missing bag record, where the division would give -2.
                popups->SetPopupTag(m_slotBuyPopup, std::max(0, (BagCapacity() - kFirstCapacity) / kPlacesPerPurchase) +
                                                        PopupSlotBuy::kFirstInventoryTag);
            }
            m_offerSlotPurchase = false;
        } else if (popups->IsButtonClicked(m_messagePopup, kCloseButton)) {
            ClosePopupHandle(&m_messagePopup);
            m_offerSlotPurchase = false;
        }
    }
    if (m_shopOfferPopup != -1) {
        if (popups->IsButtonClicked(m_shopOfferPopup, kOkButton)) {
            ClosePopupHandle(&m_shopOfferPopup);
            MoneyManager::GetInstance()->OpenShop();
        } else if (popups->IsButtonClicked(m_shopOfferPopup, kCloseButton)) {
            ClosePopupHandle(&m_shopOfferPopup);
        }
    }
    if (m_unselectConfirmPopup != -1) {
        if (popups->IsButtonClicked(m_unselectConfirmPopup, kOkButton)) {
            // The check box counts only together with OK, and must be read while the popup still
            // exists. Once the flag is saved, ConfirmUnselectedItems no longer asks.
            if (popups->IsChecked(m_unselectConfirmPopup)) {
                Player()->SetOnceFlag(kUnselectFlag, true);
                Player()->Save();
            }
            ClosePopupHandle(&m_unselectConfirmPopup);
            // SendUpload takes no arguments, so the kind has to be set before the call. Closing
            // the popup instead sends nothing and leaves the choices as they are.
            m_uploadKind = kUploadItems;
            SendUpload();
        } else if (popups->IsButtonClicked(m_unselectConfirmPopup, kCloseButton)) {
            ClosePopupHandle(&m_unselectConfirmPopup);
        }
    }
    UpdateSlotBuyPopup();
}

// Turns a click on the buy button into an upload, provided the balance covers the price. The new
// capacity is applied later, by RecvInventoryExpansion or ExpandInventoryLocally.
void SceneResult::UpdateSlotBuyPopup()
{
    if (m_slotBuyPopup == -1)
        return;
    PopupManager* popups = Popups();
    if (popups->IsButtonClicked(m_slotBuyPopup, kCloseButton)) {
        ClosePopupHandle(&m_slotBuyPopup);
        return;
    }
    if (!popups->IsButtonClicked(m_slotBuyPopup, PopupSlotBuy::kBuyButton))
        return;
    int currency = kBlueCurrency;
    int price = 0;
    // The price has to be fetched before the popup is closed, because it is looked up through the
    // popup's handle.
    if (const auto* slotBuy = popups->FindPopupAs<PopupSlotBuy>(m_slotBuyPopup, kPopupSlotBuy))
        slotBuy->GetPrice(&currency, &price);
    ClosePopupHandle(&m_slotBuyPopup);
    const PlayerValues* values = Player()->GetPlayerValues();
    if (currency != kBlueCurrency) {
        // The tab is set before the balance is compared, so that the shop offer shown on a
        // shortfall leads to the currency that is lacking. A balance equal to the price is enough.
        CurrencyShop::SetTab(kLeafTab);
        if (values->leaf < price) {
            ShowShopOffer(Text("slot_buy_not_leaf"));
            return;
        }
    } else {
        CurrencyShop::SetTab(kBlueTab);
        if (values->blue < price) {
            ShowShopOffer(Text("slot_buy_not_blue"));
            return;
        }
    }
    // Shown first: without a server the bag grows on the device at once and closes it.
    ShowIndicator();
    m_uploadKind = kUploadInventory;
    SendUpload();
}

// Has three outcomes: no usable reply settles the choices on the device, success applies the
// server's answer entry by entry, and a refusal shows the server's message and hands the choices
// back to the player.
void SceneResult::RecvItemResult(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : item reply missing (status %d), settling on the device", reply->status);
        SettleItemsLocally();
        return;
    }
    const int success = XmlGetChildInt(server, "bySuccess");
    if (success == kSucceeded) {
        ApplyItemReply(server);
        return;
    }
    VtDebug_Log("SceneResult : item choices refused (bySuccess %d)", success);
    const char* key = XmlGetChildText(server, "szMessage");
    ShowMessage(Text(key ? key : ""), false);
    RebuildInventory(server);
    // RebuildInventory has set the free places anew, so the places reserved by earlier choices no
    // longer count. The marks must go as well, or kept entries would stand without a reserved
    // place.
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries)
        entry->choice = 0;
}

// Applies the server's verdicts. The two dotted lists, results and sequence numbers, run in
// parallel and are read one number at a time. Settled entries leave the row, while failed ones
// stay in it.
void SceneResult::ApplyItemReply(const TiXmlElement* server)
{
    Player()->SetBlue(XmlGetChildInt(server, "nTotalBlue"));
    const int count = XmlGetChildInt(server, "byItemCount");
    const char* successes = XmlGetChildText(server, "byItemSuccess");
    const char* seqs = XmlGetChildText(server, "nItemDBSeq");
    // Reply entry i answers the i-th entry sent, in the row's order.
    std::vector<RewardEntry> sent;
    // The loop below erases entries from the row, which would shift its indexes. Copying the row
    // first keeps reply index i matched to the entry it answers.
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries)
        sent.push_back(*entry);
    int success = 0;
    int seq = -1;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        successes = successes ? ParseDottedInt(successes, &success) : nullptr;
        seqs = seqs ? ParseDottedInt(seqs, &seq) : nullptr;
        // Both lists have already moved on at this point, so skipping a failed entry does not put
        // them out of step. The size test keeps surplus reply entries from indexing past the copy.
        if (success != kSucceeded || i >= static_cast<int>(sent.size())) {
            failed = true;
            continue;
        }
        ItemData* item = sent[static_cast<size_t>(i)].item;
        if (sent[static_cast<size_t>(i)].choice != 0 && seq != -1) {
            KeepSettledItem(item, seq);
            Player()->SetLastItemDbSeq(seq);
        } else {
            ++m_soldCount;
        }
        DropSettledEntries(item);
        if (seq != -1)
            Player()->RemoveIncomingItem(seq);
    }
    // A short reply counts as a failure too: with 3 entries sent and 2 answered, the message
    // appears even if both succeeded. The screen then stays open with the unsettled entries in the
    // row.
    if (failed || count < static_cast<int>(sent.size())) {
        VtDebug_Log("SceneResult : %d of %d item choices not applied", static_cast<int>(m_rewardEntries.size()),
                    static_cast<int>(sent.size()));
        ShowMessage(Text("serv_msg_070"), false);
        return;
    }
    LeaveAfterItems();
}

// The sequence number is written to the item before AddItem receives it, so the bag entry is added
// under its new number. Both the server path and the device path keep items through here.
void SceneResult::KeepSettledItem(ItemData* item, int seq)
{
    item->databaseSequenceNumber = seq;
    Player()->AddItem(*item, true);
    ++m_keptCount;
}

// Matches by item pointer rather than by position, because earlier removals shift the row. An item
// no longer in the row changes nothing.
void SceneResult::DropSettledEntries(const ItemData* item)
{
    m_rewardEntries.erase(
        std::remove_if(m_rewardEntries.begin(), m_rewardEntries.end(),
                       [item](const std::unique_ptr<RewardEntry>& entry) { return entry->item == item; }),
        m_rewardEntries.end());
}

// A refusal carries the bag as the server holds it; without a usable one the bag stays.
void SceneResult::RebuildInventory(const TiXmlElement* server)
{
    const int capacity = XmlGetChildInt(server, "shSlotCount");
    const TiXmlElement* list = server->FirstChildElement("ItemData");
    // Tested before anything is cleared, so that an incomplete reply cannot empty the bag. The
    // free places are still recounted, because the caller resets the choices that had reserved
    // some.
    if (capacity <= 0 || !list) {
        VtDebug_Log("SceneResult : refusal without the bag, inventory kept");
        CountFreeSlots();
        return;
    }
    UserDataManager* user = Player();
    user->ClearInventories();
    user->ClearInventory();
    SetBagCapacity(capacity);
    m_inventoryCapacity = capacity;
    int read = 0;
    for (const TiXmlElement* data = list->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
        ItemData item;
        // An entry whose properties cannot be resolved is left out of the bag and out of the
        // count, so it does not use up a place.
        if (!ItemPropertyManager::GetInstance()->GetIemProperty(
                &item, XmlGetChildInt(data, "nItemDBSeq"), XmlGetChildInt(data, "byItemType"),
                XmlGetChildInt(data, "shItemIndex"), XmlGetChildInt(data, "byItemGrade"),
                XmlGetChildInt(data, "byOpt_1"), XmlGetChildInt(data, "byOpt_2"), XmlGetChildInt(data, "shOpt_Value_1"),
                XmlGetChildInt(data, "shOpt_Value_2"), XmlGetChildInt(data, "byUpgradeCount"),
                XmlGetChildInt(data, "shUpgradeValue")))
            continue;
        user->AddItem(item, false);
        ++read;
    }
    // A capacity of 20 with 17 items read leaves 3 places. A list longer than the capacity gives 0
    // instead of a negative count.
    m_freeSlots = std::max(0, capacity - read);
    user->LoadDeckInfo();
}

// Does the server's part on the device. Kept items get the player's next sequence number, and the
// others are sold for their base value.
void SceneResult::SettleItemsLocally()
{
    CloseIndicator();
    std::vector<RewardEntry> chosen;
    // Copied for the same reason as in ApplyItemReply: DropSettledEntries changes the row during
    // the loop.
    for (const std::unique_ptr<RewardEntry>& entry : m_rewardEntries)
        chosen.push_back(*entry);
    for (const RewardEntry& entry : chosen) {
        ItemData* item = entry.item;
        if (entry.choice != 0) {
            KeepSettledItem(item, Player()->TakeNextItemSeq());
        } else {
            // Here the sale is paid item by item, whereas a server reply brings the new blue
            // total, which replaces the balance.
            Player()->AddBlue(item->baseValue);
            ++m_soldCount;
        }
        DropSettledEntries(item);
        if (entry.choice != 0)
            Player()->RemoveIncomingItem(item->databaseSequenceNumber);
    }
    // The progress file goes up with the next upload, whichever way the screen is left.
    Player()->SaveDataFile();
    LeaveAfterItems();
}

// Decides where the screen goes once the items are settled. Without a retry, an overtaken friend's
// popup comes first and holds back the change to the lobby.
void SceneResult::LeaveAfterItems()
{
    if (!m_leaveByRetry) {
        if (m_overtakenFriend) {
            ShowTopRankPopup(m_overtakenFriend);
            return;
        }
        StageMapData::GetInstance()->Clear();
        ChangeScene(kLobbyScene);
        return;
    }
    const PlayerValues* values = Player()->GetPlayerValues();
    // Both kinds of soul count together: 3 plus 2 bonus covers a cost of 5. Nothing is deducted
    // here; the check just decides between the leaving animation and the error box, which leaves
    // the player on this screen.
    if (values->soul + values->bonusSoul >= m_retrySoulCost) {
        m_tweens[kLeaveTween].Start(1.0f, 0.0f, -1.0f, -80.0f, 1.0f, 0);
        m_leaveStartTime = TimeManager::GetInstance()->GetTotalTime();
    } else {
        ShowErrorBox(Text("use_soul_error"));
    }
}

// Applies a bag purchase from the server's figures. The reply holds the resulting capacity and
// balances, not the price, and a refusal leaves all of them unchanged.
void SceneResult::RecvInventoryExpansion(RXHttpRequest* reply)
{
    TiXmlDocument document;
    const TiXmlElement* server = reply->ServerElement(&document);
    if (!server) {
        VtDebug_Log("SceneResult : bag reply missing (status %d), expanding on the device", reply->status);
        ExpandInventoryLocally();
        return;
    }
    CloseIndicator();
    if (XmlGetChildInt(server, "bySuccess") != kSucceeded) {
        const char* key = XmlGetChildText(server, "szMessage");
        ShowMessage(Text(key ? key : ""), false);
        return;
    }
    UserDataManager* user = Player();
    const PlayerValues* values = user->GetPlayerValues();
    const int blue = XmlGetChildInt(server, "nBlue");
    const int leaf = XmlGetChildInt(server, "nLeaf");
    // The log needs the amounts spent, so they are worked out before the setters store the new
    // balances. With 500 blue before and 380 in the reply, 120 was spent.
    const int blueSpent = values->blue - blue;
    const int leafSpent = values->leaf - leaf;
    const int capacity = XmlGetChildInt(server, "nCount");
    m_inventoryCapacity = capacity;
    SetBagCapacity(capacity);
    user->SetBlue(blue);
    user->SetLeaf(leaf);
    GameLogManager::GetInstance()->LogSlotBuy(kSlotBuyLog, blueSpent, leafSpent, capacity);
    ShowGrownBag();
}

// Makes the same purchase without a server, taking the price from the player's own price table and
// adding five places.
void SceneResult::ExpandInventoryLocally()
{
    CloseIndicator();
    UserDataManager* user = Player();
    // The step must come from the capacity before it grows: a bag of 20 pays the price at index 2.
    // Clamping keeps the index inside the table for a missing bag record or a bag beyond the last
    // step.
    const int step = std::clamp((BagCapacity() - kFirstCapacity) / kPlacesPerPurchase, 0,
                                UserDataManager::kInventoryOpenPriceCount - 1);
    const uint32_t word = static_cast<uint32_t>(user->GetInventoryOpenPrices()[step]);
    const int amount = static_cast<int>(word & kAmountMask);
    const int capacity = BagCapacity() + kPlacesPerPurchase;
    SetBagCapacity(capacity);
    m_inventoryCapacity = capacity;
    // The purchase was checked against this currency before it was sent.
    const PlayerValues* values = user->GetPlayerValues();
    // The top byte picks the balance to charge, with 0 for blue and any other value for leaf, as
    // in UpdateSlotBuyPopup.
    if ((word >> 24) == kBlueCurrency)
        user->SetBlue(values->blue - amount);
    else
        user->SetLeaf(values->leaf - amount);
    ShowGrownBag();
    user->SaveDataFile();
}

// The shared end of both purchase paths. It must run after the new capacity is stored, because
// neither path adjusts m_freeSlots itself and the recount at the end brings it up to date.
void SceneResult::ShowGrownBag()
{
    // Puts the row back to its start horizontally and keeps its vertical offset.
    if (m_rewardScroll)
        m_rewardScroll->SetOffset(0.0, m_rewardScroll->GetOffset().y);
    for (int kind : kGrownBagAchievements)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    Play(kSoundCoins);
    CountFreeSlots();
}
