/*
 * Handles the purchase of extra bag places. Request only asks the server; the bag and balances
 * change later, in ApplyReply from the server's numbers or in ApplyLocally from the price words.
 * The number of purchases is not stored here: GetCount derives it from the capacity, and
 * GetNextPrice uses it as the index of the next price.
 */
#include "game/items/BagExpansion.h"

#include "engine/platform/system/VtDebug.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/gamelog/GameLogManager.h"
#include "game/foundation/player/InventoryRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/items/EquipmentItemPage.h"
#include "port/core/CheckedSum.h"

#include <algorithm>

#include <cstdint>

namespace {

constexpr int kLastCapacity =
    BagExpansion::kFirstCapacity + BagExpansion::kMaxPurchases * BagExpansion::kPlacesPerPurchase;
constexpr int kSlotBuyLog = 1;
constexpr uint32_t kPriceMask = 0xFFFFFF;
constexpr int kCurrencyShift = 24;

// The step test works because the first capacity is itself a multiple of 5: 15 and 55 pass, 12 and
// 60 do not.
bool IsValidCapacity(int capacity)
{
    return capacity >= BagExpansion::kFirstCapacity && capacity <= kLastCapacity &&
           capacity % BagExpansion::kPlacesPerPurchase == 0;
}

// The amount spent: 30 for 120 before and 90 after, negative when the balance rose. Widening to 64
// bits first lets even the lowest int32 be negated.
int Charged(int before, int after, const char* name)
{
    return port::CheckedSum::Int32(before, -int64_t{after}, name);
}

} // namespace

int BagExpansion::GetCount()
{
    // Capacity 25 gives (25 - 10) / 5 = 3 purchases; a capacity below 10 counts as none.
    return std::clamp((EquimentInterface::BagCapacity() - kFirstCapacity) / kPlacesPerPurchase, 0, kMaxPurchases);
}

int BagExpansion::GetNextPrice(bool* blue)
{
    // With all 9 bought the index stays at 8, so the last price is repeated and no tenth is read.
    const int n = std::clamp(GetCount(), 0, kMaxPurchases - 1);
    const uint32_t word = static_cast<uint32_t>(Player()->GetInventoryOpenPrices()[n]);
    *blue = (word >> kCurrencyShift) == 0;
    // A word of 0x010001F4 means 500 leaf, and 0x000001F4 means 500 blue.
    return static_cast<int>(word & kPriceMask);
}

void BagExpansion::Request()
{
    RequestParams params = EquipmentItemPage::BeginRequest();
    params.SetInt("nIsInventoryOpen", EquimentInterface::BagCapacity());
    EquipmentItemPage::SendGameRequest(HP_OPEN_INVENTORY, "open_inventory.php", params);
}

void BagExpansion::ApplyReply(const TiXmlElement& server)
{
    const int capacity = XmlGetChildInt(&server, "nCount");
    const PlayerValues* values = Player()->GetPlayerValues();
    int blue = values->blue;
    int leaf = values->leaf;
    const bool hasBlue = EquipmentItemPage::ReadBalance(server, "nBlue", &blue);
    const bool hasLeaf = EquipmentItemPage::ReadBalance(server, "nLeaf", &leaf);
    // The amounts spent need the old balances, so they are worked out before SetBlue and SetLeaf.
    const int blueSpent = Charged(values->blue, blue, "nBlue");
    const int leafSpent = Charged(values->leaf, leaf, "nLeaf");
    InventoryRecord* bag = Player()->GetInventory(0);
    // A refused capacity does not stop the balances below from being taken.
    if (bag && IsValidCapacity(capacity))
        bag->capacity = capacity;
    else
        VtDebug_Log("BagExpansion : bag capacity %d refused; %d kept", capacity, EquimentInterface::BagCapacity());
    if (hasBlue)
        Player()->SetBlue(blue);
    if (hasLeaf)
        Player()->SetLeaf(leaf);
    GameLogManager::GetInstance()->LogSlotBuy(kSlotBuyLog, blueSpent, leafSpent, EquimentInterface::BagCapacity());
}

bool BagExpansion::ApplyLocally()
{
    InventoryRecord* bag = Player()->GetInventory(0);
    if (!bag)
        return false;
    bool blue = true;
    // Read before the capacity grows, because the price index is derived from it: at capacity 10
    // the index is 0, while at 15 it would be 1 and the second price would be charged.
    const int price = GetNextPrice(&blue);
    bag->capacity += kPlacesPerPurchase;
    if (blue)
        Player()->AddBlue(-price);
    else
        Player()->AddLeaf(-price);
    return true;
}
