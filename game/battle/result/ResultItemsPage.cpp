/*
 * Runs the item rewards from the incoming items to the player's bag. BuildEntries makes a row
 * entry per item, Keep marks entries against the free places counted by CountFreeSlots, and the
 * marks are settled by ApplyChoices from a server reply or by SettleLocally. The popups are
 * polled: the update methods read the buttons and return true when the scene has something to
 * send. Bag capacity lives both in the player's inventory record and in a member here, so code
 * that changes one sets the other.
 */
#include "game/battle/result/ResultItemsPage.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/result/ResultPopups.h"
#include "game/battle/result/SceneResult.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/text/ParseDottedInt.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/popups/purchases/PopupSlotBuy.h"
#include "game/store/CurrencyShop.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr int kSucceeded = 1;
// Purchases are counted from this size: a bag of 25 places has had (25 - 10) / 5 = 3 of them.
constexpr int kFirstCapacity = 10;
constexpr int kPlacesPerPurchase = 5;
constexpr int kRowGap = 10;
constexpr int kEntryDelayBase = 5;
constexpr int kEntryDelaySpread = 3;
// A price word holds the amount in its low 24 bits and the currency in the 8 bits above.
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

void ShowBanner(const char* key)
{
    Popups()->OpenPopup(kPopupAutoText, ResultPopups::kFrame, Text(key));
}

// Gives 0 when the player has no bag record, and SetBagCapacity then does nothing.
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

bool IsUnkept(const std::unique_ptr<ResultRewardEntry>& entry)
{
    return entry->choice == 0;
}

} // namespace

ResultItemsPage::ResultItemsPage(SceneResult& scene) : m_scene(scene) {}

void ResultItemsPage::CountFreeSlots()
{
    UserDataManager* user = Player();
    m_inventoryCapacity = BagCapacity();
    int held = 0;
    for (int kind = 0; kind < UserDataManager::kItemKinds; ++kind)
        held += user->GetItemCountOfKind(kind);
    // Counts from the player data alone, so places that Keep took for entries not yet settled come
    // back as free. A bag of 20 holding 23 items gives -3, which is logged and becomes 0.
    m_freeSlots = m_inventoryCapacity - held;
    if (m_freeSlots < 0) {
        VtDebug_Log("ERROR!!!!!! Slot count check!!!");
        m_freeSlots = 0;
    }
}

// Adds to the row and its width without clearing them, so it is to run once per row. The entries
// point at the player's incoming items and do not copy them.
void ResultItemsPage::BuildEntries(double slotWidth)
{
    UserDataManager* user = Player();
    // The slots are read from 0 up, and the first one without an item ends the row.
    for (int slot = 0; ItemData* item = user->FindIncomingItem(slot); ++slot) {
        auto entry = std::make_unique<ResultRewardEntry>();
        entry->item = item;
        // A remainder of 0 to 2 on top of 5 gives a delay of 5, 6 or 7, so the entries do not all
        // start together.
        entry->delay = VtRand_Next() % kEntryDelaySpread + kEntryDelayBase;
        m_entries.push_back(std::move(entry));
        m_rowWidth += static_cast<float>(slotWidth + kRowGap);
    }
}

bool ResultItemsPage::HasUnkept() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), IsUnkept);
}

// A price of 0 marks a purchase that is not offered, so only the other prices are counted.
int ResultItemsPage::OfferedSlotPurchases() const
{
    const int32_t* prices = Player()->GetInventoryOpenPrices();
    return static_cast<int>(std::count_if(prices, prices + UserDataManager::kInventoryOpenPriceCount,
                                          [](int32_t price) { return price != 0; }));
}

bool ResultItemsPage::Keep(ResultRewardEntry* entry)
{
    return entry ? KeepOne(entry) : KeepAll();
}

// Takes a place without looking at the entry's choice, so the caller passes one that is not yet
// kept. Only the mark and the free count change here; the item reaches the bag when the choices
// are settled.
bool ResultItemsPage::KeepOne(ResultRewardEntry* entry)
{
    if (m_freeSlots > 0) {
        entry->choice = 1;
        --m_freeSlots;
        ShowBanner("push_item_once");
        Play(kSoundKept);
        return true;
    }
    if (m_inventoryCapacity < kPlacesPerPurchase * OfferedSlotPurchases())
        m_scene.ShowMessage(Text("gameresult_not_enough_itemdeck"), true);
    else
        m_scene.ShowMessage(Text("gameresult_not_enough_iteminventory"), false);
    Play(kSoundSelect);
    return false;
}

bool ResultItemsPage::KeepAll()
{
    // All or nothing: with 3 entries unkept and 2 places free, the message appears and no entry is
    // marked.
    const int unkept = static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), IsUnkept));
    if (m_freeSlots < unkept) {
        // The limit is the bag with every offered purchase made: 8 offered purchases give 5 * 8 +
        // 10 = 50, so a bag of 45 is offered more places and one of 50 only gets the message.
        if (m_inventoryCapacity < kPlacesPerPurchase * OfferedSlotPurchases() + kFirstCapacity)
            m_scene.ShowMessage(Text("gameresult_not_enough_itemdeck"), true);
        else
            m_scene.ShowMessage(Text("gameresult_not_enough_iteminventory"), false);
        Play(kSoundSelect);
        return false;
    }
    bool kept = false;
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_entries) {
        if (m_freeSlots <= 0) {
            // The places ran out before the end of the row.
            Play(kSoundSelect);
            return kept;
        }
        // Entries kept earlier already have their place and must not take a second one.
        if (entry->choice == 0) {
            entry->choice = 1;
            --m_freeSlots;
            kept = true;
        }
    }
    if (!m_entries.empty())
        ShowBanner("push_item_all");
    Play(kSoundKept);
    return kept;
}

// Closes an earlier question first, so at most one is open. With the flag set, or with nothing
// unkept, there is nothing to ask and the caller can go on at once.
bool ResultItemsPage::ConfirmUnselected()
{
    ResultPopups::Close(&m_unselectConfirmPopup);
    if (Player()->GetOnceFlag(kUnselectFlag) || !m_scene.HasUnkeptRewards())
        return false;
    m_unselectConfirmPopup = Popups()->OpenPopup(kPopupMessageBox, ResultPopups::kFrame, Text("itemunselect"));
    Popups()->AddButton(m_unselectConfirmPopup, ResultPopups::kOkButton);
    Popups()->AddButton(m_unselectConfirmPopup, ResultPopups::kCloseButton);
    Popups()->AddCheckBox(m_unselectConfirmPopup);
    return true;
}

void ResultItemsPage::ShowMessage(const char* text, bool offerSlotPurchase)
{
    ResultPopups::Close(&m_messagePopup);
    // Remembered until the OK is polled in UpdateMessagePopups, which then opens the slot
    // purchase.
    m_offerSlotPurchase = offerSlotPurchase;
    m_messagePopup = Popups()->OpenPopup(kPopupMessageBox, ResultPopups::kFrame, text);
    Popups()->AddButton(m_messagePopup, ResultPopups::kOkButton);
    if (offerSlotPurchase)
        Popups()->AddButton(m_messagePopup, ResultPopups::kCloseButton);
}

void ResultItemsPage::ShowShopOffer(const char* text)
{
    m_scene.CloseShopOfferPopup();
    m_shopOfferPopup = Popups()->OpenPopup(kPopupMessageBox, ResultPopups::kFrame, text);
    Popups()->AddButton(m_shopOfferPopup, ResultPopups::kOkButton);
    Popups()->AddButton(m_shopOfferPopup, ResultPopups::kCloseButton);
}

void ResultItemsPage::CloseShopOffer()
{
    ResultPopups::Close(&m_shopOfferPopup);
}

// A handle of -1 means that no such popup is open. Only the question about unkept entries decides
// the result; the other two popups are dealt with here on the way.
bool ResultItemsPage::UpdateMessagePopups()
{
    PopupManager* popups = Popups();
    if (m_messagePopup != -1) {
        if (popups->IsButtonClicked(m_messagePopup, ResultPopups::kOkButton)) {
            ResultPopups::Close(&m_messagePopup);
            if (m_offerSlotPurchase) {
                ResultPopups::Close(&m_slotBuyPopup);
                m_slotBuyPopup = popups->OpenPopup(kPopupSlotBuy, ResultPopups::kFrame, "");
                // The tag tells the popup which purchase is next: a bag of 20 gives (20 - 10) / 5
                // = 2 above the first inventory tag. The maximum keeps a bag below 10 places at
                // the first purchase.
                popups->SetPopupTag(m_slotBuyPopup, std::max(0, (BagCapacity() - kFirstCapacity) / kPlacesPerPurchase) +
                                                        PopupSlotBuy::kFirstInventoryTag);
            }
            // Cleared on both ways out, so that a later message does not inherit the offer.
            m_offerSlotPurchase = false;
        } else if (popups->IsButtonClicked(m_messagePopup, ResultPopups::kCloseButton)) {
            ResultPopups::Close(&m_messagePopup);
            m_offerSlotPurchase = false;
        }
    }
    if (m_shopOfferPopup != -1) {
        if (popups->IsButtonClicked(m_shopOfferPopup, ResultPopups::kOkButton)) {
            m_scene.CloseShopOfferPopup();
            MoneyManager::GetInstance()->OpenShop();
        } else if (popups->IsButtonClicked(m_shopOfferPopup, ResultPopups::kCloseButton)) {
            m_scene.CloseShopOfferPopup();
        }
    }
    return UpdateUnselectConfirm();
}

// True only in the update that sees the OK, as the popup is closed at once.
bool ResultItemsPage::UpdateUnselectConfirm()
{
    if (m_unselectConfirmPopup == -1)
        return false;
    PopupManager* popups = Popups();
    if (popups->IsButtonClicked(m_unselectConfirmPopup, ResultPopups::kOkButton)) {
        // The tick counts only together with OK; closing the question drops it. Once saved, the
        // flag makes ConfirmUnselected skip the question.
        if (popups->IsChecked(m_unselectConfirmPopup)) {
            Player()->SetOnceFlag(kUnselectFlag, true);
            Player()->Save();
        }
        ResultPopups::Close(&m_unselectConfirmPopup);
        return true;
    }
    if (popups->IsButtonClicked(m_unselectConfirmPopup, ResultPopups::kCloseButton))
        ResultPopups::Close(&m_unselectConfirmPopup);
    return false;
}

// Checks the balance but spends nothing: the money is taken in ApplyPlacesReply or
// BuyPlacesLocally.
bool ResultItemsPage::UpdateSlotBuyPopup()
{
    if (m_slotBuyPopup == -1)
        return false;
    PopupManager* popups = Popups();
    if (popups->IsButtonClicked(m_slotBuyPopup, ResultPopups::kCloseButton)) {
        ResultPopups::Close(&m_slotBuyPopup);
        return false;
    }
    if (!popups->IsButtonClicked(m_slotBuyPopup, PopupSlotBuy::kBuyButton))
        return false;
    int currency = kBlueCurrency;
    int price = 0;
    // The price has to be read before the popup is closed below.
    if (const auto* slotBuy = popups->FindPopupAs<PopupSlotBuy>(m_slotBuyPopup, kPopupSlotBuy))
        slotBuy->GetPrice(&currency, &price);
    ResultPopups::Close(&m_slotBuyPopup);
    const PlayerValues* values = Player()->GetPlayerValues();
    if (currency != kBlueCurrency) {
        // The tab is set before the balance is tested, so it already matches the currency when the
        // shop is offered for lack of it.
        CurrencyShop::SetTab(kLeafTab);
        if (values->leaf < price) {
            m_scene.ShowShopOffer(Text("slot_buy_not_leaf"));
            return false;
        }
    } else {
        CurrencyShop::SetTab(kBlueTab);
        if (values->blue < price) {
            m_scene.ShowShopOffer(Text("slot_buy_not_blue"));
            return false;
        }
    }
    return true;
}

// Settles the entries the server accepted and leaves the others in the row, so a reply can succeed
// in part.
bool ResultItemsPage::ApplyChoices(const TiXmlElement* server)
{
    Player()->SetBlue(XmlGetChildInt(server, "nTotalBlue"));
    const int count = XmlGetChildInt(server, "byItemCount");
    const char* successes = XmlGetChildText(server, "byItemSuccess");
    const char* seqs = XmlGetChildText(server, "nItemDBSeq");
    // Reply entry i answers the i-th entry sent, in the row's order.
    std::vector<ResultRewardEntry> sent;
    // Works on copies because DropSettledEntries erases from the row inside the loop: once entry 0
    // is gone, the old entry 1 stands at 0 and the reply's index would no longer fit.
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_entries)
        sent.push_back(*entry);
    int success = 0;
    int seq = -1;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        // Each call hands back the place to read on from, and a null ends that list. Success
        // starts at 0, so a reply without the list fails for every entry.
        successes = successes ? ParseDottedInt(successes, &success) : nullptr;
        seqs = seqs ? ParseDottedInt(seqs, &seq) : nullptr;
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
        // The entry leaves the row before its item leaves the incoming list, so the row does not
        // point at a removed item.
        DropSettledEntries(item);
        if (seq != -1)
            Player()->RemoveIncomingItem(seq);
    }
    // Entries the reply does not mention count as failed too: 3 sent and a count of 2 leave one
    // open. The settled ones have left the row by now, so its size is the number not applied.
    if (failed || count < static_cast<int>(sent.size())) {
        VtDebug_Log("SceneResult : %d of %d item choices not applied", static_cast<int>(m_entries.size()),
                    static_cast<int>(sent.size()));
        m_scene.ShowMessage(Text("serv_msg_070"), false);
        return false;
    }
    return true;
}

void ResultItemsPage::RefuseChoices(const TiXmlElement* server)
{
    const char* key = XmlGetChildText(server, "szMessage");
    m_scene.ShowMessage(Text(key ? key : ""), false);
    RebuildInventory(server);
    // RebuildInventory has counted the free places afresh, with none set aside for marked entries,
    // so the marks must go as well.
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_entries)
        entry->choice = 0;
}

// The number is written first, so that AddItem sees the item with its final one. SettleLocally
// also relies on this when it later removes the incoming item by that number.
void ResultItemsPage::KeepSettledItem(ItemData* item, int seq)
{
    item->databaseSequenceNumber = seq;
    Player()->AddItem(*item, true);
    ++m_keptCount;
}

// Compares pointers only and takes out every entry that refers to this item.
void ResultItemsPage::DropSettledEntries(const ItemData* item)
{
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(),
                       [item](const std::unique_ptr<ResultRewardEntry>& entry) { return entry->item == item; }),
        m_entries.end());
}

// A refusal carries the bag as the server holds it; without a usable one the bag stays.
void ResultItemsPage::RebuildInventory(const TiXmlElement* server)
{
    const int capacity = XmlGetChildInt(server, "shSlotCount");
    const TiXmlElement* list = server->FirstChildElement("ItemData");
    // Tested before anything is cleared, so an incomplete reply cannot empty the bag.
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
        // An item whose properties cannot be looked up is skipped and takes no place in the count.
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
    // Counts the items really added: capacity 20 with 18 listed and one skipped gives 20 - 17 = 3
    // free places.
    m_freeSlots = std::max(0, capacity - read);
    // Comes last, when the bag holds its items again.
    user->LoadDeckInfo();
}

// Settles without a reply: kept items get the player's next sequence number, the others are paid
// out at their base value. Free places are not tested here, since Keep did that when it marked the
// entries.
void ResultItemsPage::SettleLocally()
{
    std::vector<ResultRewardEntry> chosen;
    // Copies again, because the row shrinks while the loop runs.
    for (const std::unique_ptr<ResultRewardEntry>& entry : m_entries)
        chosen.push_back(*entry);
    for (const ResultRewardEntry& entry : chosen) {
        ItemData* item = entry.item;
        if (entry.choice != 0) {
            KeepSettledItem(item, Player()->TakeNextItemSeq());
        } else {
            Player()->AddBlue(item->baseValue);
            ++m_soldCount;
        }
        DropSettledEntries(item);
        if (entry.choice != 0)
            Player()->RemoveIncomingItem(item->databaseSequenceNumber);
    }
    // The progress file goes up with the next upload, whichever way the screen is left.
    Player()->SaveDataFile();
}

bool ResultItemsPage::ApplyPlacesReply(const TiXmlElement* server)
{
    if (XmlGetChildInt(server, "bySuccess") != kSucceeded) {
        const char* key = XmlGetChildText(server, "szMessage");
        m_scene.ShowMessage(Text(key ? key : ""), false);
        return false;
    }
    UserDataManager* user = Player();
    const PlayerValues* values = user->GetPlayerValues();
    const int blue = XmlGetChildInt(server, "nBlue");
    const int leaf = XmlGetChildInt(server, "nLeaf");
    // The reply holds the new balances, not the cost, so the spending is worked out before SetBlue
    // and SetLeaf overwrite the old ones: 120 before and 70 after logs 50.
    const int blueSpent = values->blue - blue;
    const int leafSpent = values->leaf - leaf;
    // The whole new size of the bag, not the number of places added.
    const int capacity = XmlGetChildInt(server, "nCount");
    m_inventoryCapacity = capacity;
    SetBagCapacity(capacity);
    user->SetBlue(blue);
    user->SetLeaf(leaf);
    GameLogManager::GetInstance()->LogSlotBuy(kSlotBuyLog, blueSpent, leafSpent, capacity);
    ShowGrownBag();
    return true;
}

void ResultItemsPage::BuyPlacesLocally()
{
    UserDataManager* user = Player();
    // The purchases already made pick the price, so this is read before the bag grows: 20 places
    // give step 2. The clamp keeps the index inside the price table for smaller or larger bags.
    const int step = std::clamp((BagCapacity() - kFirstCapacity) / kPlacesPerPurchase, 0,
                                UserDataManager::kInventoryOpenPriceCount - 1);
    const uint32_t word = static_cast<uint32_t>(user->GetInventoryOpenPrices()[step]);
    // For example, the word 0x01000032 has 1 in its top byte and 50 below, so 50 leaf are taken.
    const int amount = static_cast<int>(word & kAmountMask);
    const int capacity = BagCapacity() + kPlacesPerPurchase;
    SetBagCapacity(capacity);
    m_inventoryCapacity = capacity;
    // The purchase was checked against this currency before it was sent.
    const PlayerValues* values = user->GetPlayerValues();
    if ((word >> 24) == kBlueCurrency)
        user->SetBlue(values->blue - amount);
    else
        user->SetLeaf(values->leaf - amount);
    ShowGrownBag();
    user->SaveDataFile();
}

// Both callers store the new capacity in the bag record first, because CountFreeSlots reads it
// from there.
void ResultItemsPage::ShowGrownBag()
{
    for (int kind : kGrownBagAchievements)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    Play(kSoundCoins);
    CountFreeSlots();
}
