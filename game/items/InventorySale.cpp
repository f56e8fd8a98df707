/*
 * Sells inventory items for blue, either one item picked in the item popup or a batch proposed by
 * a worker and narrowed by the player. After its checks a sale is handed to the page's
 * SendRequest; separate methods then post it, apply the server's reply, show a refusal or settle
 * it on the device. Between those steps the page's m_pendingItem carries the single item and
 * m_autoSellList the batch. One handle, m_popup, serves the indicator, notices, proposal and
 * result in turn, so what a confirm click does depends on the popup behind it at that moment.
 */
#include "game/items/InventorySale.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/ItemAutoSell.h"
#include "game/items/ItemSellList.h"
#include "game/items/popups/PopupAutoSell.h"
#include "game/items/popups/PopupItemSellResult.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSaleConfirmButton = 11;
constexpr int kSaleCloseButton = 104;
constexpr int kItemSaleEvent = 3;
constexpr int kFirstTutorial = 2;
constexpr int kSecondTutorial = 8;

// The four sale paths call this after the blue has been credited, so the check runs against the
// new balance.
void SaleAchievements()
{
    for (int kind : {3, 4})
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
}

// "12.15." gives 12 and 15; an empty text gives none.
std::vector<int32_t> SplitSeqs(const char* text)
{
    std::vector<int32_t> seqs;
    std::string piece;
    // A null text is read as an empty one.
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c != '.') {
            piece += *c;
            continue;
        }
        // Two dots in a row leave an empty piece, which atoi reads as 0: "12..15." gives 12, 0 and
        // 15.
        seqs.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
        piece.clear();
    }
    // The last number needs no closing dot, so "12.15" also gives 12 and 15.
    if (!piece.empty())
        seqs.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
    return seqs;
}

} // namespace

InventorySale::InventorySale(EquipmentItemPage& page) : m_page(page) {}

// Defined here because the header only forward declares the list and the worker, and unique_ptr
// needs their complete types to delete them.
InventorySale::~InventorySale() = default;

// Selling opens once both tutorial categories are complete. The single sale and the automatic sale
// both ask here before doing anything else.
bool InventorySale::MaySell()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial->IsCategoryComplete(kFirstTutorial) && tutorial->IsCategoryComplete(kSecondTutorial);
}

void InventorySale::SellFromItemPopup()
{
    if (!MaySell()) {
        EquipmentItemPage::ShowToast("sell_3lv", EquipmentItemPage::kLobbyPopupParam);
        return;
    }
    // The number belongs to the open popup, so it has to be read before CloseItemPopup.
    const int seq = Popups()->GetItemSeq(m_page.GetItemPopup());
    m_page.CloseItemPopup();
    const ItemData* item = Player()->FindItemBySeq(seq);
    if (!item || item->equippedFlag) {
        EquipmentItemPage::ShowToast("item_sell_equip_failed", EquipmentItemPage::kPopupParam);
        return;
    }
    m_page.SendRequest(EquipmentItemPage::kSellRequest, seq);
}

void InventorySale::SendSell(int itemSeq)
{
    if (m_popup != -1) {
        PopupHandles::CloseAndForget(&m_popup);
        // The indicator takes over m_popup, so whatever later closes the sale popup (OnSellReply,
        // SellLocally, ShowRefusal) removes the indicator too. With no sale popup open, the
        // request goes out without an indicator from here.
        m_popup = Popups()->OpenPopup(kPopupNetworkIndicator, EquipmentItemPage::kPopupParam,
                                      TextScript::GetInstance()->GetText("server_connect"));
    }
    RequestSell(itemSeq);
}

void InventorySale::RequestSell(int itemSeq)
{
    RequestParams params = EquipmentItemPage::BeginRequest();
    params.SetInt("nItemDBSeq", itemSeq);
    // Remembered so that SellLocally can find the item when the sale is completed on the device.
    // OnSellReply and SellLocally set it back to -1.
    m_page.m_pendingItem = itemSeq;
    EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_SELL, "item_shop_contents_sell.php", params);
}

// When no balance can be read the blue stays as it is, credit included. With 500 blue and 120
// credited, a total of 620 goes through AddBlue(120), while a total of 700 is set outright.
void InventorySale::ApplyBlueUpdate(int credited, const TiXmlElement& server)
{
    int total = 0;
    if (!EquipmentItemPage::ReadBalance(server, "nUserBlue", &total))
        return;
    if (Player()->GetPlayerValues()->blue + credited == total)
        Player()->AddBlue(credited);
    else
        Player()->SetBlue(total);
}

// The item to remove is the one the reply names, not m_pendingItem. If it is no longer owned
// nothing is deleted, but the balance, the popups and the page are still brought up to date.
void InventorySale::OnSellReply(const TiXmlElement& server)
{
    const int seq = XmlGetChildInt(&server, "nItemDBSeq");
    const int price = XmlGetChildInt(&server, "nPriceSell");
    ApplyBlueUpdate(price, server);
    if (ItemData* item = Player()->FindItemBySeq(seq)) {
        // Logged before the delete, because the entry is filled from the item's own fields.
        GameLogManager::GetInstance()->LogItemEvent(kItemSaleEvent, item->kind, item->itemIndex, item->grade, 0, 0,
                                                    price, 0, 0, 0, 0, 0);
        Player()->DeleteItem(item);
    }
    // The slots are renumbered before Rebuild, so the page is built from the final numbers.
    Player()->RenumberItemSlots();
    m_page.CloseMessagePopup();
    PopupHandles::CloseAndForget(&m_popup);
    m_page.m_pendingItem = -1;
    m_page.Rebuild();
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
}

// The price is the item's baseValue, read before DeleteItem. When the pending item is missing
// nothing is credited, yet the pending number is cleared and the data saved all the same.
void InventorySale::SellLocally()
{
    const int pending = m_page.m_pendingItem;
    if (ItemData* item = pending != -1 ? Player()->FindItemBySeq(pending) : nullptr) {
        Player()->AddBlue(item->baseValue);
        Player()->DeleteItem(item);
        Player()->RenumberItemSlots();
        PopupHandles::CloseAndForget(&m_popup);
        m_page.Rebuild();
        SoundManager::GetInstance()->PlaySound(kSoundCoins);
        SaleAchievements();
    }
    m_page.m_pendingItem = -1;
    Player()->SaveDataFile();
}

// True also covers a missing or unclicked button; only a click while selling is still locked gives
// false.
bool InventorySale::UpdateAutoSellButton(ButtonObject* button)
{
    if (!button || !button->IsClicked())
        return true;
    if (!MaySell()) {
        EquipmentItemPage::ShowToast("sell_3lv", EquipmentItemPage::kLobbyPopupParam);
        return false;
    }
    button->ClearState();
    // Another click replaces a worker still held here, so the earlier proposal is no longer waited
    // for.
    m_autoSell = std::make_unique<ItemAutoSell>();
    m_autoSell->Initialize();
    m_autoSell->Run();
    return true;
}

// Polled until the worker reports that it is done. The list comes from the worker, so it is shown
// before Reset and before the worker is destroyed.
void InventorySale::TakeAutoSellProposal()
{
    if (!m_autoSell || !m_autoSell->TakeDone())
        return;
    ShowAutoSellProposal(m_autoSell->GetSellList());
    m_autoSell->Reset();
    m_autoSell.reset();
}

void InventorySale::ShowAutoSellProposal(const ItemSellList& proposal)
{
    m_page.CloseMessagePopup();
    PopupHandles::CloseAndForget(&m_popup);
    if (proposal.GetCount() == 0) {
        m_popup = Popups()->OpenPopup(kPopupMessageBox, EquipmentItemPage::kLobbyPopupParam,
                                      TextScript::GetInstance()->GetText("not_sell"));
        // Either button just closes this box: a confirm click finds neither a result nor a
        // proposal in HandlePopup and reaches its last line.
        Popups()->AddButton(m_popup, kSaleConfirmButton);
        Popups()->AddButton(m_popup, kSaleCloseButton);
        return;
    }
    m_popup = Popups()->OpenPopup(kPopupAutoSell, EquipmentItemPage::kLobbyPopupParam, "");
    if (auto* popup = Popups()->FindPopupAs<PopupAutoSell>(m_popup, kPopupAutoSell))
        popup->SetList(proposal.seqs.data(), proposal.GetCount());
}

// Close is tested before confirm. Confirming a result removes the sold items, confirming a
// proposal turns the selection into a request, and confirming any other popup only closes it.
void InventorySale::HandlePopup()
{
    if (m_popup == -1)
        return;
    if (Popups()->IsButtonClicked(m_popup, kSaleCloseButton)) {
        PopupHandles::CloseAndForget(&m_popup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_popup, kSaleConfirmButton))
        return;
    if (auto* result = Popups()->FindPopupAs<PopupItemSellResult>(m_popup, kPopupItemSellResult)) {
        for (int32_t seq : result->GetSoldItems()) {
            // Numbers no longer in the bag are skipped, as happens after AutoSellLocally, which
            // has already removed them.
            if (ItemData* item = Player()->FindItemBySeq(seq))
                Player()->DeleteItem(item);
        }
        PopupHandles::CloseAndForget(&m_popup);
        m_page.Rebuild();
        return;
    }
    if (auto* proposal = Popups()->FindPopupAs<PopupAutoSell>(m_popup, kPopupAutoSell)) {
        // The selection is taken into the member because SendAutoSell closes the popup before the
        // request is built.
        m_autoSellList = std::make_unique<ItemSellList>(proposal->GetSelection());
        if (m_autoSellList->GetCount() < 1) {
            EquipmentItemPage::ShowToast("autosell_itemseq_0", EquipmentItemPage::kLobbyPopupParam);
            PopupHandles::CloseAndForget(&m_popup);
            m_autoSellList.reset();
            return;
        }
        // The item number is -1 because the batch travels in m_autoSellList instead.
        m_page.SendRequest(EquipmentItemPage::kAutoSellRequest, -1);
        return;
    }
    PopupHandles::CloseAndForget(&m_popup);
}

void InventorySale::SendAutoSell()
{
    PopupHandles::CloseAndForget(&m_popup);
    RequestAutoSell();
}

// The numbers joined by "." make one parameter, however many there are.
void InventorySale::RequestAutoSell()
{
    if (!m_autoSellList)
        return;
    RequestParams params = EquipmentItemPage::BeginRequest();
    // The list is only read, not given up: AutoSellLocally still needs it if the sale has to be
    // completed on the device.
    params.SetIntList("nItemDBSeq", std::vector<int>(m_autoSellList->seqs.begin(), m_autoSellList->seqs.end()));
    EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_SELL_AUTO, "item_shop_contents_sellauto.php", params);
}

// The items stay in the bag until the result popup is confirmed.
void InventorySale::OnAutoSellReply(const TiXmlElement& server)
{
    // From here the numbers named in the reply count as sold, so the requested list is dropped.
    m_autoSellList.reset();
    const int total = XmlGetChildInt(&server, "nPriceSell");
    const std::vector<int32_t> seqs = SplitSeqs(XmlGetChildText(&server, "nItemDBSeq"));
    ApplyBlueUpdate(total, server);
    if (seqs.empty()) {
        EquipmentItemPage::ShowToast("serv_msg_000", EquipmentItemPage::kPopupParam);
        return;
    }
    GameLogManager::GetInstance()->LogItemSell(static_cast<int>(seqs.size()), seqs.data());
    PopupHandles::CloseAndForget(&m_popup);
    m_popup = Popups()->OpenPopup(kPopupItemSellResult, EquipmentItemPage::kLobbyPopupParam, "");
    if (auto* popup = Popups()->FindPopupAs<PopupItemSellResult>(m_popup, kPopupItemSellResult))
        popup->SetSoldItems(seqs.data(), static_cast<int>(seqs.size()), total);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
    Player()->MarkItemSold();
}

// The sum of the listed items still owned; they leave the bag and the list at once, so
// confirming the result popup finds nothing more to remove.
void InventorySale::AutoSellLocally()
{
    if (!m_autoSellList) {
        EquipmentItemPage::ShowToast("serv_msg_000", EquipmentItemPage::kLobbyPopupParam);
        return;
    }
    // Moving the list out empties the member on each path below, so a repeated call stops at the
    // check above and credits nothing twice.
    const std::unique_ptr<ItemSellList> list = std::move(m_autoSellList);
    if (list->GetCount() < 1) {
        EquipmentItemPage::ShowToast("serv_msg_000", EquipmentItemPage::kPopupParam);
        return;
    }
    int total = 0;
    for (int32_t seq : list->seqs) {
        if (const ItemData* item = Player()->FindItemBySeq(seq))
            total += item->baseValue;
    }
    Player()->AddBlue(total);
    PopupHandles::CloseAndForget(&m_popup);
    m_popup = Popups()->OpenPopup(kPopupItemSellResult, EquipmentItemPage::kLobbyPopupParam, "");
    if (auto* popup = Popups()->FindPopupAs<PopupItemSellResult>(m_popup, kPopupItemSellResult))
        popup->SetSoldItems(list->seqs.data(), list->GetCount(), total);
    // Removal has to follow the summing loop, which finds each price by looking the item up in the
    // bag.
    for (int32_t seq : list->seqs)
        Player()->RemoveItemBySeq(seq);
    m_page.Rebuild();
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
    Player()->MarkItemSold();
    Player()->SaveDataFile();
}

void InventorySale::ShowRefusal(int requestId, const char* textKey)
{
    if (requestId == HP_ITEMSHOP_SELL_AUTO)
        m_autoSellList.reset();
    // This also clears away the network indicator if SendSell had put one up.
    PopupHandles::CloseAndForget(&m_popup);
    m_popup = Popups()->OpenPopup(kPopupMessageBox, EquipmentItemPage::kPopupParam,
                                  TextScript::GetInstance()->GetText(textKey));
    Popups()->AddButton(m_popup, kSaleConfirmButton);
}

// Only the worker is dropped; an open popup and a held m_autoSellList stay as they are.
void InventorySale::Release()
{
    m_autoSell.reset();
}
