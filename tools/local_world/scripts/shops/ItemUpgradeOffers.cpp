/*
 * Joins an item's properties from ItemTable with the upgrade rows copied at construction to price
 * one level up. The offer is written only when the answer is true.
 */
#include "tools/local_world/scripts/shops/ItemUpgradeOffers.h"

#include "tests/support/tables/SampleGameData.h"
#include "tools/local_world/scripts/shops/ItemTable.h"
#include "tools/local_world/store/WorldRecords.h"

#include <cmath>

namespace localworld {

namespace {

// Kind 4 gains ten points per level, the others one.
constexpr int64_t kTenPointKind = 4;
constexpr int64_t kTenPoints = 10;

int64_t RoundedUp(double value)
{
    return static_cast<int64_t>(std::ceil(value));
}

} // namespace

ItemUpgradeOffers::ItemUpgradeOffers() : m_rows(testsupport::SampleGameData::ItemUpgradeRows()) {}

bool ItemUpgradeOffers::For(const ItemRecord& item, Offer* offer) const
{
    const testsupport::ItemFileRow* properties = ItemTable::Find(item.type, item.index);
    // The limit is read as an unsigned byte, so a stored -1 counts as 255.
    if (!properties || item.upgradeCount >= static_cast<uint8_t>(properties->upgradeLimit))
        return false;
    const int64_t level = item.upgradeCount + 1;
    for (const testsupport::ItemUpgradeFileRow& row : m_rows) {
        if (row.targetLevel != level)
            continue;
        const double factor = properties->baseValue / 1000.0;
        // Multiplying as unsigned 32-bit makes an overflow wrap instead of being undefined; the
        // cast back restores the sign.
        const int32_t bonusProduct = static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<int16_t>(properties->baseStat)) * static_cast<uint32_t>(row.bonusBase));
        offer->maximumLevel = static_cast<uint8_t>(properties->upgradeLimit);
        offer->successRate = row.successRate;
        // A product of 1500 rounds up to 2; at level 3 kind 4 then adds 30 for 32, another kind
        // adds 3 for 5.
        offer->nextBonus = RoundedUp(bonusProduct / 1000.0) + (item.type == kTenPointKind ? level * kTenPoints : level);
        // A base value of 1500 gives factor 1.5, so a blue base of 101 costs 152.
        offer->bluePrice = RoundedUp(row.blueBase * factor);
        offer->leafPrice = RoundedUp(static_cast<int8_t>(row.leafBase) * factor);
        return true;
    }
    return false;
}

} // namespace localworld
