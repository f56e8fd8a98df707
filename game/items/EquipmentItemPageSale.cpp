// The inventory page's selling: one item from the item popup, or the automatic sale (the
// worker's proposal, narrowed in its popup, sold in one request and shown in a result popup
// whose OK removes the items); both completed on the device when the server cannot answer.

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ItemData.h"
#include "game/foundation/player/UserDataManager.h"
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

constexpr int kConfirmButton = 11;
constexpr int kCloseButton = 104;
constexpr int kItemSaleEvent = 3;
constexpr int kFirstTutorial = 2;
constexpr int kSecondTutorial = 8;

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
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c != '.') {
            piece += *c;
            continue;
        }
        // A dot with nothing before it still adds an entry, with the number 0.
        seqs.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
        piece.clear();
    }
    // The last number needs no dot after it: "12.15" gives the same two entries as "12.15.".
    if (!piece.empty())
        seqs.push_back(static_cast<int32_t>(std::atoi(piece.c_str())));
    return seqs;
}

} // namespace

// Both ways of selling ask this first; selling stays shut until both tutorial categories are
// complete.
bool EquipmentItemPage::MaySell()
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial->IsCategoryComplete(kFirstTutorial) && tutorial->IsCategoryComplete(kSecondTutorial);
}

// An equipped item, or one no longer owned, is refused without a request.
void EquipmentItemPage::SellFromItemPopup()
{
    if (!MaySell()) {
        ShowToast("sell_3lv", kLobbyPopupParam);
        return;
    }
    // The number comes from the popup, so it has to be read before the popup is closed.
    const int seq = Popups()->GetItemSeq(m_itemPopup);
    CloseItemPopup();
    const ItemData* item = Player()->FindItemBySeq(seq);
    if (!item || item->equippedFlag) {
        ShowToast("item_sell_equip_failed", kPopupParam);
        return;
    }
    SendRequest(kSellRequest, seq);
}

void EquipmentItemPage::RequestSell(int itemSeq)
{
    RequestParams params = BeginRequest();
    params.SetInt("nItemDBSeq", itemSeq);
    // Remembered for SellLocally, which has no reply to tell it which item was meant.
    m_pendingItem = itemSeq;
    SendGameRequest(HP_ITEMSHOP_SELL, "item_shop_contents_sell.php", params);
}

// The server's total decides. With 500 owned and 120 credited, a total of 620 adds 120, while a
// total of 700 sets the balance to 700. If the reply has no total, the balance stays as it is and
// the credit is not added either.
void EquipmentItemPage::ApplyBlueUpdate(int credited, const TiXmlElement& server)
{
    int total = 0;
    if (!ReadBalance(server, "nUserBlue", &total))
        return;
    if (Player()->GetPlayerValues()->blue + credited == total)
        Player()->AddBlue(credited);
    else
        Player()->SetBlue(total);
}

void EquipmentItemPage::OnSellReply(const TiXmlElement& server)
{
    // The item is the one named in the reply, not m_pendingItem.
    const int seq = XmlGetChildInt(&server, "nItemDBSeq");
    const int price = XmlGetChildInt(&server, "nPriceSell");
    ApplyBlueUpdate(price, server);
    // If the item is already gone, only the log entry and the removal are skipped; the balance,
    // the popups and the lists are still brought up to date.
    if (ItemData* item = Player()->FindItemBySeq(seq)) {
        // Logged before the removal, because the entry reads the item's fields.
        GameLogManager::GetInstance()->LogItemEvent(kItemSaleEvent, item->kind, item->itemIndex, item->grade, 0, 0,
                                                    price, 0, 0, 0, 0, 0);
        Player()->DeleteItem(item);
    }
    Player()->RenumberItemSlots();
    CloseMessagePopup();
    ClosePopupHandle(&m_salePopup);
    // -1 means that no sale is waiting, so a later SellLocally would credit nothing.
    m_pendingItem = -1;
    Rebuild();
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
}

void EquipmentItemPage::SellLocally()
{
    if (ItemData* item = m_pendingItem != -1 ? Player()->FindItemBySeq(m_pendingItem) : nullptr) {
        // With no price from the server, the item's own baseValue is credited. It is read before
        // DeleteItem, while the item still exists.
        Player()->AddBlue(item->baseValue);
        Player()->DeleteItem(item);
        Player()->RenumberItemSlots();
        ClosePopupHandle(&m_salePopup);
        Rebuild();
        SoundManager::GetInstance()->PlaySound(kSoundCoins);
        SaleAchievements();
    }
    // Cleared whether or not the item was found, so the same sale cannot be credited a second
    // time. The save is written in both cases too.
    m_pendingItem = -1;
    Player()->SaveDataFile();
}

// False when the sale is not open yet: the rest of the frame's update is skipped.
bool EquipmentItemPage::UpdateAutoSellButton()
{
    // True without a click as well, so the frame's update goes on.
    if (!m_autoSellButton || !m_autoSellButton->IsClicked())
        return true;
    if (!MaySell()) {
        ShowToast("sell_3lv", kLobbyPopupParam);
        return false;
    }
    m_autoSellButton->ClearState();
    // A new worker takes the place of any earlier one, which is destroyed here. Its result is not
    // awaited: TakeAutoSellProposal looks for it on later calls.
    m_autoSell = std::make_unique<ItemAutoSell>();
    m_autoSell->Initialize();
    m_autoSell->Run();
    return true;
}

void EquipmentItemPage::TakeAutoSellProposal()
{
    if (!m_autoSell || !m_autoSell->TakeDone())
        return;
    // The list belongs to the worker, so it is shown before the worker is reset and released.
    ShowAutoSellProposal(m_autoSell->GetSellList());
    m_autoSell->Reset();
    m_autoSell.reset();
}

void EquipmentItemPage::ShowAutoSellProposal(const ItemSellList& proposal)
{
    CloseMessagePopup();
    ClosePopupHandle(&m_salePopup);
    // With nothing to sell, a plain message box takes the same handle. Either of its buttons just
    // closes it, since HandleSellPopup finds neither of the two sale popups behind it.
    if (proposal.GetCount() == 0) {
        m_salePopup =
            Popups()->OpenPopup(kPopupMessageBox, kLobbyPopupParam, TextScript::GetInstance()->GetText("not_sell"));
        Popups()->AddButton(m_salePopup, kConfirmButton);
        Popups()->AddButton(m_salePopup, kCloseButton);
        return;
    }
    m_salePopup = Popups()->OpenPopup(kPopupAutoSell, kLobbyPopupParam, "");
    if (auto* popup = Popups()->FindPopupAs<PopupAutoSell>(m_salePopup, kPopupAutoSell))
        popup->SetList(proposal.seqs.data(), proposal.GetCount());
}

// One handle serves the message box, the proposal and the result in turn, so the type of the popup
// found behind it decides what the confirm button does. The close button is checked first and acts
// alike for all of them.
void EquipmentItemPage::HandleSellPopup()
{
    if (m_salePopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_salePopup, kCloseButton)) {
        ClosePopupHandle(&m_salePopup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_salePopup, kConfirmButton))
        return;
    if (auto* result = Popups()->FindPopupAs<PopupItemSellResult>(m_salePopup, kPopupItemSellResult)) {
        for (int32_t seq : result->GetSoldItems()) {
            // A number no longer owned is passed over, which is the normal case after
            // AutoSellLocally.
            if (ItemData* item = Player()->FindItemBySeq(seq))
                Player()->DeleteItem(item);
        }
        ClosePopupHandle(&m_salePopup);
        Rebuild();
        return;
    }
    if (auto* proposal = Popups()->FindPopupAs<PopupAutoSell>(m_salePopup, kPopupAutoSell)) {
        // The selection is kept beyond this call: RequestAutoSell sends it, and AutoSellLocally
        // sells from it if the server gives no answer.
        m_autoSellList = std::make_unique<ItemSellList>(proposal->GetSelection());
        // An empty selection ends here with a toast; the list is dropped, so no request goes out.
        if (m_autoSellList->GetCount() < 1) {
            ShowToast("autosell_itemseq_0", kLobbyPopupParam);
            ClosePopupHandle(&m_salePopup);
            m_autoSellList.reset();
            return;
        }
        // The proposal popup stays open until the reply or the sale on the device replaces it with
        // the result. -1 is passed because no single item is meant.
        SendRequest(kAutoSellRequest, -1);
        return;
    }
    ClosePopupHandle(&m_salePopup);
}

// The numbers joined by "." make one parameter, however many there are.
void EquipmentItemPage::RequestAutoSell()
{
    if (!m_autoSellList)
        return;
    RequestParams params = BeginRequest();
    params.SetIntList("nItemDBSeq", std::vector<int>(m_autoSellList->seqs.begin(), m_autoSellList->seqs.end()));
    SendGameRequest(HP_ITEMSHOP_SELL_AUTO, "item_shop_contents_sellauto.php", params);
}

// The items stay in the bag until the result popup is confirmed.
void EquipmentItemPage::OnAutoSellReply(const TiXmlElement& server)
{
    // The kept selection was only needed for a sale on the device; from here on the reply's
    // numbers say what was sold.
    m_autoSellList.reset();
    const int total = XmlGetChildInt(&server, "nPriceSell");
    const std::vector<int32_t> seqs = SplitSeqs(XmlGetChildText(&server, "nItemDBSeq"));
    // The balance is updated before the numbers are checked, so a reply without any still counts
    // for the money.
    ApplyBlueUpdate(total, server);
    if (seqs.empty()) {
        ShowToast("serv_msg_000", kPopupParam);
        return;
    }
    GameLogManager::GetInstance()->LogItemSell(static_cast<int>(seqs.size()), seqs.data());
    ClosePopupHandle(&m_salePopup);
    m_salePopup = Popups()->OpenPopup(kPopupItemSellResult, kLobbyPopupParam, "");
    if (auto* popup = Popups()->FindPopupAs<PopupItemSellResult>(m_salePopup, kPopupItemSellResult))
        popup->SetSoldItems(seqs.data(), static_cast<int>(seqs.size()), total);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
    Player()->MarkItemSold();
}

// The sum of the listed items still owned; they leave the bag and the list at once, so
// confirming the result popup finds nothing more to remove.
void EquipmentItemPage::AutoSellLocally()
{
    if (!m_autoSellList) {
        ShowToast("serv_msg_000", kLobbyPopupParam);
        return;
    }
    // Moving the list out leaves m_autoSellList empty, so a second call ends at the toast above
    // instead of paying again.
    const std::unique_ptr<ItemSellList> list = std::move(m_autoSellList);
    if (list->GetCount() < 1) {
        ShowToast("serv_msg_000", kPopupParam);
        return;
    }
    int total = 0;
    for (int32_t seq : list->seqs) {
        // Items no longer owned add nothing: with values of 100 and 250 and a third item gone, the
        // total is 350.
        if (const ItemData* item = Player()->FindItemBySeq(seq))
            total += item->baseValue;
    }
    Player()->AddBlue(total);
    ClosePopupHandle(&m_salePopup);
    m_salePopup = Popups()->OpenPopup(kPopupItemSellResult, kLobbyPopupParam, "");
    // The popup is filled while the bag still holds the items; the removal comes after it.
    if (auto* popup = Popups()->FindPopupAs<PopupItemSellResult>(m_salePopup, kPopupItemSellResult))
        popup->SetSoldItems(list->seqs.data(), list->GetCount(), total);
    for (int32_t seq : list->seqs)
        Player()->RemoveItemBySeq(seq);
    Rebuild();
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
    SaleAchievements();
    Player()->MarkItemSold();
    Player()->SaveDataFile();
}
