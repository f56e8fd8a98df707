/*
 * Takes the player from the slot-buy popup to a larger bag. HandleSlotBuyPopup checks the balance
 * and asks the page to send the request; it charges nothing itself. The purchase is applied later,
 * by OnReply or by CompleteLocally, and both end in ShowGrownBag.
 */
#include "game/items/InventoryBagExpansion.h"

#include "game/foundation/GameAccessors.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupHandles.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/ui/Scroll.h"
#include "game/items/BagExpansion.h"
#include "game/items/EquipmentItemPage.h"
#include "game/popups/purchases/PopupSlotBuy.h"

#include <algorithm>

namespace {

constexpr int kSlotBuyCloseButton = 104;

} // namespace

InventoryBagExpansion::InventoryBagExpansion(EquipmentItemPage& page) : m_page(page) {}

void InventoryBagExpansion::OpenSlotBuy()
{
    // An earlier popup is closed first, as there is one handle to track it by.
    PopupHandles::CloseAndForget(&m_slotBuyPopup);
    m_slotBuyPopup = Popups()->OpenPopup(kPopupSlotBuy, EquipmentItemPage::kLobbyPopupParam, "");
    Popups()->SetPopupTag(m_slotBuyPopup, BagExpansion::GetCount() + PopupSlotBuy::kFirstInventoryTag);
}

void InventoryBagExpansion::HandleSlotBuyPopup()
{
    if (m_slotBuyPopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_slotBuyPopup, kSlotBuyCloseButton)) {
        PopupHandles::CloseAndForget(&m_slotBuyPopup);
        return;
    }
    if (!Popups()->IsButtonClicked(m_slotBuyPopup, PopupSlotBuy::kBuyButton))
        return;
    int currency = 0;
    int price = 0;
    // The price must be read before the popup is closed below.
    if (const auto* popup = Popups()->FindPopupAs<PopupSlotBuy>(m_slotBuyPopup, kPopupSlotBuy))
        popup->GetPrice(&currency, &price);
    PopupHandles::CloseAndForget(&m_slotBuyPopup);
    const PlayerValues* values = Player()->GetPlayerValues();
    // A balance equal to the price is enough: 100 against 100 goes on to the request.
    if (currency == 0 && values->blue < price) {
        m_page.ShowCurrencyShort(true);
        return;
    }
    if (currency == 1 && values->leaf < price) {
        m_page.ShowCurrencyShort(false);
        return;
    }
    m_page.SendRequest(EquipmentItemPage::kBagExpansionRequest, -1);
}

void InventoryBagExpansion::OnReply(const TiXmlElement& server)
{
    BagExpansion::ApplyReply(server);
    ShowGrownBag();
}

void InventoryBagExpansion::CompleteLocally()
{
    // When the expansion can't be applied, nothing is shown and nothing is saved.
    if (!BagExpansion::ApplyLocally())
        return;
    ShowGrownBag();
    Player()->SaveDataFile();
}

void InventoryBagExpansion::ShowGrownBag()
{
    // Setting the current tab again runs the page's tab setup, and it comes first so that the
    // scroll sizes are read afterwards.
    m_page.SetTab(m_page.GetTab());
    if (Scroll* scroll = m_page.GetScroll()) {
        // Content 900 high in a view of 600 scrolls to 300; content shorter than the view stays at
        // 0.
        const double end = std::max(0.0, scroll->GetContentSize().y - scroll->GetViewSize().y);
        scroll->SetOffset(0.0, end);
    }
    for (int kind : {6, 3, 4})
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    SoundManager::GetInstance()->PlaySound(kSoundCoins);
}
