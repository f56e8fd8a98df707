// The inventory page's upgrading: the offer popup's buttons, the currency check, the wheel
// that turns while the request is in flight, the reply or the attempt decided on the device,
// and the result popup once the wheel has stopped.

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRandom.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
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
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"
#include "game/store/CurrencyShop.h"

#include <memory>

namespace {

constexpr int kUpgradeButton = 29;
constexpr int kConfirmButton = 11;
constexpr int kCloseButton = 104;
constexpr int kStartedStep = 9;
constexpr int kResultClosedStep = 13;
constexpr int kCancelledStep = 14;
constexpr int kUpgradeWheel = 0;
constexpr int kWheelSuccess = 1;
constexpr int kWheelFailure = 2;
constexpr int kCurrencyBarHidden = 0;
constexpr int kCurrencyBarShown = 15;
constexpr int kItemUpgradeEvent = 1;
constexpr int kUpgradeMission = 6;
constexpr int kRatesPerMille = 1000;
constexpr int kAchievementsAfterUpgrade[] = {3, 4};
constexpr int kAchievementAfterResult = 7;

// Does nothing unless that very step is active, so callers need not ask whether a tutorial is
// running.
void CompleteIfActive(int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->IsStepActive(step))
        tutorial->CompleteStep();
}

void FindAchievements(std::initializer_list<int> kinds)
{
    for (int kind : kinds)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
}

} // namespace

// The handle holds the offer or, once the wheel has stopped, the result. Confirming the result
// leads back to an offer for the same item, and the upgrade button starts the attempt, so the
// player can go round again without leaving the page.
void EquipmentItemPage::HandleUpgradePopup()
{
    if (m_upgradePopup == -1)
        return;
    if (Popups()->IsButtonClicked(m_upgradePopup, kCloseButton)) {
        // While this tutorial step is active the close button is ignored and the popup stays open.
        if (TutorialManager::GetInstance()->IsStepActive(kStartedStep))
            return;
        ClosePopupHandle(&m_upgradePopup);
        CompleteIfActive(kCancelledStep);
        return;
    }
    if (Popups()->IsButtonClicked(m_upgradePopup, kConfirmButton)) {
        // Read before the popup is closed, as the popup is what holds the item's number.
        const int seq = Popups()->GetItemSeq(m_upgradePopup);
        ClosePopupHandle(&m_upgradePopup);
        CompleteIfActive(kResultClosedStep);
        RefreshLists();
        SendRequest(kUpgradeOfferRequest, seq);
        return;
    }
    if (Popups()->IsButtonClicked(m_upgradePopup, kUpgradeButton)) {
        const int seq = Popups()->GetItemSeq(m_upgradePopup);
        ClosePopupHandle(&m_upgradePopup);
        StartUpgrade(seq);
    }
}

// Blue is checked first; a price of 0 is never short.
void EquipmentItemPage::StartUpgrade(int itemSeq)
{
    const PlayerValues* values = Player()->GetPlayerValues();
    // With a price of 300 and 250 owned, the attempt stops here: no wheel, no request. Nothing is
    // charged in this method; the balances change in OnUpgradeReply or UpgradeLocally.
    if (m_upgradeOffer.bluePrice > 0 && values->blue < m_upgradeOffer.bluePrice) {
        ShowCurrencyShort(true);
        return;
    }
    if (m_upgradeOffer.leafPrice > 0 && values->leaf < m_upgradeOffer.leafPrice) {
        ShowCurrencyShort(false);
        return;
    }
    // A wheel that is already turning is not started again, and neither the tutorial step nor the
    // sound is repeated; the request goes out all the same.
    if (!m_roulette) {
        StartRoulette();
        CompleteIfActive(kStartedStep);
        SoundManager::GetInstance()->PlaySound(kSoundCoins);
    }
    SendRequest(kUpgradeRequest, itemSeq);
}

void EquipmentItemPage::RequestUpgrade(int itemSeq)
{
    RequestParams params = BeginRequest();
    params.SetInt("nItemDBSeq", itemSeq);
    // UpgradeLocally reads the item from here when the server cannot decide the attempt.
    m_pendingItem = itemSeq;
    SendGameRequest(HP_ITEMSHOP_UPGRADE, "item_shop_contents_upgrade.php", params);
}

void EquipmentItemPage::OnUpgradeReply(const TiXmlElement& server)
{
    auto result = std::make_unique<ItemUpgradeResult>();
    result->itemSequenceNumber = XmlGetChildInt(&server, "nItemDBSeq");
    result->result = static_cast<uint8_t>(XmlGetChildInt(&server, "byUpgradeResult"));
    result->levelAfter = static_cast<uint8_t>(XmlGetChildInt(&server, "byUpgradeIs"));
    result->maximumLevel = static_cast<uint8_t>(XmlGetChildInt(&server, "byUpgradeMax"));
    result->bonusBefore = static_cast<int16_t>(XmlGetChildInt(&server, "shUpgradeValueOld"));
    result->bonusAfter = static_cast<int16_t>(XmlGetChildInt(&server, "shUpgradeValueNew"));
    result->nextSuccessRate = static_cast<int16_t>(XmlGetChildInt(&server, "shUpgradeNextSuccessRate"));
    result->nextBluePrice = XmlGetChildInt(&server, "nUpgradeNextPriceBlue");
    result->nextLeafPrice = XmlGetChildInt(&server, "nUpgradeNextPriceLeaf");
    // The server sends 0 for success, while the log entry below uses 1 for it.
    const bool succeeded = result->result == 0;
    // Kept for FinishRoulette, which counts the mission only when the wheel has stopped.
    m_upgradeSucceeded = succeeded;
    const ItemData* item = Player()->FindItemBySeq(result->itemSequenceNumber);
    // Copied now because release() below gives the result away, after which the pointer here is
    // null.
    const int levelAfter = result->levelAfter;
    if (m_roulette) {
        m_roulette->SetMode(kUpgradeWheel);
        // The wheel holds a bare pointer from here on, and FinishRoulette takes the ownership
        // back. With no wheel, the result is freed at the end of this method.
        m_roulette->SetUpgradeResult(result.release());
        m_roulette->SetResult(succeeded ? kWheelSuccess : kWheelFailure);
    }
    // Hidden until FinishRoulette shows it again, so the new balances do not give the outcome away
    // while the wheel turns.
    MoneyManager::GetInstance()->SetDisplayMask(kCurrencyBarHidden);
    FindAchievements({kAchievementsAfterUpgrade[0], kAchievementsAfterUpgrade[1]});
    RefreshLists();
    PlayerValues* values = Player()->GetPlayerValues();
    // Start from the current balances, so a field missing from the reply is logged as a cost of 0.
    int blue = values->blue;
    int leaf = values->leaf;
    const bool hasBlue = ReadBalance(server, "nMyBlue", &blue);
    const bool hasLeaf = ReadBalance(server, "nMyLeaf", &leaf);
    // Logged before the balances are set, since the cost is the old balance less the new one: 1000
    // owned and 850 in the reply give 150. An unknown item skips only the log.
    if (item)
        GameLogManager::GetInstance()->LogItemEvent(kItemUpgradeEvent, item->kind, item->itemIndex, item->grade,
                                                    succeeded ? 1 : 0, levelAfter, values->blue - blue,
                                                    values->leaf - leaf, 0, 0, 0, 0);
    if (hasBlue)
        Player()->SetBlue(blue);
    if (hasLeaf)
        Player()->SetLeaf(leaf);
}

// The attempt fails when the offer's rate is below a draw of 0 to 999. Prices below 0 (a
// negative leaf base in the table) charge nothing.
void EquipmentItemPage::UpgradeLocally()
{
    // Without a pending item that is still owned, nothing is drawn, charged or saved.
    const ItemData* item = m_pendingItem != -1 ? Player()->FindItemBySeq(m_pendingItem) : nullptr;
    if (!item)
        return;
    auto result = std::make_unique<ItemUpgradeResult>();
    result->itemSequenceNumber = m_pendingItem;
    // The result is filled in as a failure first, with level and bonus unchanged; success then
    // overwrites those two.
    result->levelAfter = m_upgradeOffer.currentLevel;
    result->maximumLevel = m_upgradeOffer.maximumLevel;
    result->bonusBefore = static_cast<int16_t>(item->upgradeValue);
    result->bonusAfter = result->bonusBefore;
    result->nextSuccessRate = m_upgradeOffer.successRate;
    result->nextBluePrice = m_upgradeOffer.bluePrice;
    result->nextLeafPrice = m_upgradeOffer.leafPrice;
    const int draw = static_cast<int>(VtRandom::Next() % kRatesPerMille);
    // A rate of 300 succeeds for the draws 0 to 300 and fails for 301 to 999; a rate of 999 or
    // more cannot fail.
    const bool succeeded = m_upgradeOffer.successRate >= draw;
    if (succeeded) {
        result->levelAfter = static_cast<uint8_t>(m_upgradeOffer.currentLevel + 1);
        result->bonusAfter = m_upgradeOffer.nextBonus;
    } else {
        result->result = 1;
    }
    m_upgradeSucceeded = succeeded;
    if (m_roulette) {
        m_roulette->SetMode(kUpgradeWheel);
        m_roulette->SetUpgradeResult(result.release());
        m_roulette->SetResult(succeeded ? kWheelSuccess : kWheelFailure);
    }
    MoneyManager::GetInstance()->SetDisplayMask(kCurrencyBarHidden);
    FindAchievements({kAchievementsAfterUpgrade[0], kAchievementsAfterUpgrade[1]});
    RefreshLists();
    const PlayerValues* values = Player()->GetPlayerValues();
    // The price is taken whether or not the attempt succeeded. Without the lower bound of 0, a
    // price of -5 would add 5 to the balance.
    Player()->SetBlue(values->blue - std::max(0, m_upgradeOffer.bluePrice));
    Player()->SetLeaf(values->leaf - std::max(0, m_upgradeOffer.leafPrice));
    Player()->SaveDataFile();
}

void EquipmentItemPage::UpdateRoulette()
{
    if (!m_roulette)
        return;
    m_roulette->Update();
    // FinishRoulette destroys the wheel, so m_roulette must not be used after this call.
    if (m_roulette->IsFinished())
        FinishRoulette();
}

// Without a parked result (a refused or lost attempt) the wheel ends on a toast.
void EquipmentItemPage::FinishRoulette()
{
    // Takes back the result that was released to the wheel, so it is freed when this method ends.
    std::unique_ptr<ItemUpgradeResult> result(static_cast<ItemUpgradeResult*>(m_roulette->GetUpgradeResult()));
    // Cleared before Release, so the wheel no longer points at a result it does not own.
    m_roulette->SetUpgradeResult(nullptr);
    MoneyManager::GetInstance()->SetDisplayMask(kCurrencyBarShown);
    m_roulette->Release();
    m_roulette.reset();
    // Opened before the result is checked; without one it is closed again at once and the handle
    // is given up.
    m_upgradePopup = Popups()->OpenPopup(kPopupItemUpgradeResult, kPopupParam, "");
    if (!result) {
        ClosePopupHandle(&m_upgradePopup);
        ShowToast("serv_msg_000", kLobbyPopupParam);
    } else {
        Popups()->SetUpgradeResult(m_upgradePopup, *result);
    }
    AchievementManager::GetInstance()->FindNewlyCompleted(kAchievementAfterResult);
    // Uses the outcome stored when the attempt was decided, as the wheel is gone by now.
    if (m_upgradeSucceeded)
        OnedayMissionProcess::GetInstance()->AddProgress(kUpgradeMission, -1, 1);
}

void EquipmentItemPage::ShowCurrencyShort(bool blue)
{
    // The shop's tab is chosen along with the message: 2 when blue is short, 1 when leaf is.
    CurrencyShop::SetTab(blue ? 2 : 1);
    // An earlier box is closed first, because the handle can track only one.
    ClosePopupHandle(&m_currencyPopup);
    m_currencyPopup = Popups()->OpenPopup(kPopupMessageBox, kPopupParam,
                                          TextScript::GetInstance()->GetText(blue ? "buy_not_blue" : "buy_not_leaf"));
    Popups()->AddButton(m_currencyPopup, kConfirmButton);
    Popups()->AddButton(m_currencyPopup, kCloseButton);
}
