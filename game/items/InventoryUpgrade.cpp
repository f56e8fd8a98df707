/*
 * Takes an item upgrade from its price offer to its result popup. Prepare computes an offer from a
 * local table, HandlePopup turns the popup's clicks into Start, and Start checks the currency,
 * sets the wheel spinning and asks the page for the request. Either OnReply or CompleteLocally
 * then produces a result, which ShowOutcome parks on the wheel until UpdateRoulette sees the wheel
 * finish and the result popup opens. Start and CompleteLocally take prices and rate from m_offer,
 * so Prepare must have run for the same item first. The offer and the result share m_popup.
 */
#include "game/items/InventoryUpgrade.h"

#include "engine/platform/system/VtRandom.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/managers/AchievementManager.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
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
#include "game/foundation/tables/ItemProperty.h"
#include "game/foundation/tables/ItemPropertyManager.h"
#include "game/foundation/tables/TableFields.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/MoneyManager.h"
#include "game/items/EquipmentItemPage.h"
#include "game/items/ItemUpgradeResult.h"
#include "game/items/ItemUpgradeTable.h"
#include "game/items/popups/PopupItemUpgradeRoulette.h"

#include <algorithm>

#include <cmath>
#include <string>

namespace {

constexpr const char* kUpgradeTable = "/bin/iur.bin";
constexpr const char* kUnreadableTable = "serv_msg_000";
constexpr const char* kNotOwned = "serv_msg_119";
constexpr const char* kNoProperty = "serv_msg_120";
constexpr const char* kNoUpgrade = "serv_msg_122";
constexpr const char* kUpgradeTitle = "shop_contents_item_enchant";
// Kind 4 adds ten bonus points a level, the others one.
constexpr int kTenPointKind = 4;
constexpr int kTenPoints = 10;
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

// Rounds up, so a part of a unit costs a whole one: 252.5 becomes 253. Negative values move
// towards zero, -2.5 becoming -2.
int32_t Ceil(double value)
{
    return static_cast<int32_t>(std::ceil(value));
}

// Does nothing unless the given step is the active one, so callers need not know whether the
// tutorial is running.
void CompleteIfActive(int step)
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    if (tutorial->IsStepActive(step))
        tutorial->CompleteStep();
}

} // namespace

InventoryUpgrade::InventoryUpgrade(EquipmentItemPage& page) : m_page(page) {}

// Defined here because the header only forward declares the wheel, and unique_ptr needs its
// complete type to delete it.
InventoryUpgrade::~InventoryUpgrade() = default;

void InventoryUpgrade::Prepare(int itemSeq)
{
    // Starting with this reason covers a failed read and a failed parse alike. Once the table is
    // read, BuildOffer replaces it with its own reason, or with null when the offer stands.
    const char* reason = kUnreadableTable;
    ItemUpgradeInfo offer;
    std::string bytes;
    ItemUpgradeTable table;
    const std::string path = std::string(UserDataManager::GetInstance()->GetSaveFolderPath()) + kUpgradeTable;
    if (TableFields::ReadFile(path, &bytes) && table.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        reason = BuildOffer(table, itemSeq, &offer);
    if (reason) {
        m_page.ShowMessage(reason);
        return;
    }
    m_popup = Popups()->OpenPopup(kPopupItemUpgrade, EquipmentItemPage::kPopupParam,
                                  TextScript::GetInstance()->GetText(kUpgradeTitle));
    Popups()->SetUpgradeInfo(m_popup, offer);
    // Stored only after a successful offer; a Prepare that ends in a message leaves the earlier
    // m_offer in place.
    m_offer = offer;
}

// The offer is filled only after the last check, so a returned reason means it was not touched.
const char* InventoryUpgrade::BuildOffer(const ItemUpgradeTable& table, int itemSeq, ItemUpgradeInfo* offer)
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
    // Rows are looked up by the level to be reached: an item at level 3 is priced by row 4. A
    // missing row counts as no upgrade, even below the item's maximum.
    const ItemUpgradeRow* row = table.FindRow(level + 1);
    if (!row)
        return kNoUpgrade;
    // Prices scale with the item's base value in thousandths. A baseValue of 2500 gives 2.5, so a
    // blueBase of 101 comes to 252.5 and is offered at 253.
    const double factor = property->baseValue / 1000.0;
    // The bonus product wraps in 32 bits as the table's values were made for.
    const int32_t bonusProduct =
        static_cast<int32_t>(static_cast<uint32_t>(property->baseStat) * static_cast<uint32_t>(row->bonusBase));
    // For an item at level 2 this is 30 for kind 4 and 3 for the others. With a baseStat of 150
    // and a bonusBase of 1050 the product is 157500, which gives 158 after rounding up, so
    // nextBonus is 188 or 161.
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

// Serves the offer popup and the result popup alike, since both live in m_popup. Each click ends
// the call, so at most one button is handled a frame.
void InventoryUpgrade::HandlePopup()
{
    if (m_popup == -1)
        return;
    if (Popups()->IsButtonClicked(m_popup, kCloseButton)) {
        // While the tutorial waits for an upgrade to be started, the close click is ignored and
        // the popup stays open.
        if (TutorialManager::GetInstance()->IsStepActive(kStartedStep))
            return;
        PopupHandles::CloseAndForget(&m_popup);
        CompleteIfActive(kCancelledStep);
        return;
    }
    if (Popups()->IsButtonClicked(m_popup, kConfirmButton)) {
        // Read before closing, because the number comes from the popup. Confirming then asks the
        // page for a new offer on the same item, so one upgrade can lead straight to the next.
        const int seq = Popups()->GetItemSeq(m_popup);
        PopupHandles::CloseAndForget(&m_popup);
        CompleteIfActive(kResultClosedStep);
        m_page.RefreshLists();
        m_page.SendRequest(EquipmentItemPage::kUpgradeOfferRequest, seq);
        return;
    }
    if (Popups()->IsButtonClicked(m_popup, kUpgradeButton)) {
        const int seq = Popups()->GetItemSeq(m_popup);
        PopupHandles::CloseAndForget(&m_popup);
        Start(seq);
    }
}

void InventoryUpgrade::Start(int itemSeq)
{
    const PlayerValues* values = Player()->GetPlayerValues();
    // Having exactly the price is enough: 300 blue pays a price of 300, 299 does not. A shortage
    // returns before the wheel or the request is started.
    if (m_offer.bluePrice > 0 && values->blue < m_offer.bluePrice) {
        m_page.ShowCurrencyShort(true);
        return;
    }
    if (m_offer.leafPrice > 0 && values->leaf < m_offer.leafPrice) {
        m_page.ShowCurrencyShort(false);
        return;
    }
    // A wheel already present keeps turning, and neither the tutorial step nor the sound is
    // repeated; the request is sent either way.
    if (!m_roulette) {
        StartRoulette();
        CompleteIfActive(kStartedStep);
        SoundManager::GetInstance()->PlaySound(kSoundCoins);
    }
    m_page.SendRequest(EquipmentItemPage::kUpgradeRequest, itemSeq);
}

void InventoryUpgrade::Request(int itemSeq)
{
    RequestParams params = EquipmentItemPage::BeginRequest();
    params.SetInt("nItemDBSeq", itemSeq);
    // CompleteLocally finds the item through this number when the attempt is decided on the
    // device.
    m_page.m_pendingItem = itemSeq;
    EquipmentItemPage::SendGameRequest(HP_ITEMSHOP_UPGRADE, "item_shop_contents_upgrade.php", params);
}

void InventoryUpgrade::OnReply(const TiXmlElement& server)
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
    // A result of 0 means success; any other value counts as a failed attempt.
    const bool succeeded = result->result == 0;
    const ItemData* item = Player()->FindItemBySeq(result->itemSequenceNumber);
    // Copied out now because ShowOutcome takes ownership of the result, which may not be used
    // after that call.
    const int levelAfter = result->levelAfter;
    ShowOutcome(std::move(result), succeeded);
    PlayerValues* values = Player()->GetPlayerValues();
    int blue = values->blue;
    int leaf = values->leaf;
    const bool hasBlue = EquipmentItemPage::ReadBalance(server, "nMyBlue", &blue);
    const bool hasLeaf = EquipmentItemPage::ReadBalance(server, "nMyLeaf", &leaf);
    // Logged before the new balances are set, because the amounts spent are old minus new: 1000
    // blue held and 700 in the reply logs 300.
    if (item)
        GameLogManager::GetInstance()->LogItemEvent(kItemUpgradeEvent, item->kind, item->itemIndex, item->grade,
                                                    succeeded ? 1 : 0, levelAfter, values->blue - blue,
                                                    values->leaf - leaf, 0, 0, 0, 0);
    // A balance that could not be read from the reply leaves the player's amount alone.
    if (hasBlue)
        Player()->SetBlue(blue);
    if (hasLeaf)
        Player()->SetLeaf(leaf);
}

// Without a pending item that is still owned nothing is drawn, charged or saved, and no result is
// parked on the wheel.
void InventoryUpgrade::CompleteLocally()
{
    const int seq = m_page.m_pendingItem;
    const ItemData* item = seq != -1 ? Player()->FindItemBySeq(seq) : nullptr;
    if (!item)
        return;
    auto result = std::make_unique<ItemUpgradeResult>();
    result->itemSequenceNumber = seq;
    // Filled in as an attempt that changes nothing. A success then overwrites only the level and
    // the bonus, while the next rate and prices repeat the present offer.
    result->levelAfter = m_offer.currentLevel;
    result->maximumLevel = m_offer.maximumLevel;
    result->bonusBefore = static_cast<int16_t>(item->upgradeValue);
    result->bonusAfter = result->bonusBefore;
    result->nextSuccessRate = m_offer.successRate;
    result->nextBluePrice = m_offer.bluePrice;
    result->nextLeafPrice = m_offer.leafPrice;
    const int draw = static_cast<int>(VtRandom::Next() % kRatesPerMille);
    // The comparison includes equality: a rate of 250 succeeds on draws 0 to 250, and a rate of
    // 999 or more succeeds on every draw.
    const bool succeeded = m_offer.successRate >= draw;
    if (succeeded) {
        result->levelAfter = static_cast<uint8_t>(m_offer.currentLevel + 1);
        result->bonusAfter = m_offer.nextBonus;
    } else {
        result->result = 1;
    }
    ShowOutcome(std::move(result), succeeded);
    const PlayerValues* values = Player()->GetPlayerValues();
    // Charged after a failure as well as a success. The max keeps a price of -5 from adding 5 to
    // the balance.
    Player()->SetBlue(values->blue - std::max(0, m_offer.bluePrice));
    Player()->SetLeaf(values->leaf - std::max(0, m_offer.leafPrice));
    Player()->SaveDataFile();
}

void InventoryUpgrade::ShowOutcome(std::unique_ptr<ItemUpgradeResult> result, bool succeeded)
{
    m_succeeded = succeeded;
    if (m_roulette) {
        m_roulette->SetMode(kUpgradeWheel);
        // Ownership passes to the wheel as a raw pointer, and FinishRoulette or Release takes it
        // back to free it. Without a wheel the result is freed when this method returns.
        m_roulette->SetUpgradeResult(result.release());
        m_roulette->SetResult(succeeded ? kWheelSuccess : kWheelFailure);
    }
    // The currency bar stays hidden until FinishRoulette shows it again.
    MoneyManager::GetInstance()->SetDisplayMask(kCurrencyBarHidden);
    for (int kind : kAchievementsAfterUpgrade)
        AchievementManager::GetInstance()->FindNewlyCompleted(kind);
    m_page.RefreshLists();
}

PopupItemUpgradeRoulette* InventoryUpgrade::StartRoulette()
{
    if (!m_roulette)
        m_roulette = std::make_unique<PopupItemUpgradeRoulette>();
    // An existing wheel is reused and initialised again. The returned pointer remains owned by
    // m_roulette and ends with it.
    m_roulette->Init();
    return m_roulette.get();
}

void InventoryUpgrade::UpdateRoulette()
{
    if (!m_roulette)
        return;
    m_roulette->Update();
    // FinishRoulette destroys the wheel, so nothing after this call may use it.
    if (m_roulette->IsFinished())
        FinishRoulette();
}

void InventoryUpgrade::FinishRoulette()
{
    // The result is taken back and the wheel's pointer cleared before the wheel is released, which
    // leaves this unique_ptr as the only owner.
    std::unique_ptr<ItemUpgradeResult> result(static_cast<ItemUpgradeResult*>(m_roulette->GetUpgradeResult()));
    m_roulette->SetUpgradeResult(nullptr);
    MoneyManager::GetInstance()->SetDisplayMask(kCurrencyBarShown);
    m_roulette->Release();
    m_roulette.reset();
    m_popup = Popups()->OpenPopup(kPopupItemUpgradeResult, EquipmentItemPage::kPopupParam, "");
    // The popup was opened before this check, so without a result it is closed again at once.
    if (!result) {
        PopupHandles::CloseAndForget(&m_popup);
        EquipmentItemPage::ShowToast("serv_msg_000", EquipmentItemPage::kLobbyPopupParam);
    } else {
        Popups()->SetUpgradeResult(m_popup, *result);
    }
    AchievementManager::GetInstance()->FindNewlyCompleted(kAchievementAfterResult);
    // The mission advances when the wheel has ended, not when the reply arrives. OnRefused clears
    // the flag, so an earlier success is not counted again.
    if (m_succeeded)
        OnedayMissionProcess::GetInstance()->AddProgress(kUpgradeMission, -1, 1);
}

void InventoryUpgrade::DrawRoulette()
{
    if (m_roulette)
        m_roulette->Draw();
}

void InventoryUpgrade::Release()
{
    if (m_roulette) {
        // The cast restores the type the result was created with, which delete needs. With no
        // result parked the pointer is null and delete does nothing.
        delete static_cast<ItemUpgradeResult*>(m_roulette->GetUpgradeResult());
        m_roulette->SetUpgradeResult(nullptr);
        m_roulette->Release();
    }
    m_roulette.reset();
}
