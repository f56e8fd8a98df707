/*
 * Loads upgrade rows from a byte buffer and looks them up by target level. Read moves one cursor
 * through the count, the rows and the trailer while the reader calls add to a running sum. Rows
 * gather in a local list and reach the member only after the sum matches, so FindRow sees a
 * complete table or an empty one.
 */
#include "game/items/ItemUpgradeTable.h"

#include "game/foundation/tables/TableFields.h"
#include "game/items/EquipmentItemPage.h"

#include <utility>

namespace {

constexpr size_t kWordBytes = 4;
constexpr int kReservedBytes = 32;

} // namespace

// Rows are read through the page's field readers once the count is known to fit the bytes.
bool ItemUpgradeTable::Read(const uint8_t* data, size_t size)
{
    m_rows.clear();
    if (size < kWordBytes)
        return false;
    uint32_t sum = 0;
    const uint8_t* cursor = data;
    const int32_t declared = EquipmentItemPage::ReadTableInt(cursor, &sum);
    const uint64_t count = declared > 0 ? static_cast<uint64_t>(declared) : 0;
    // The 64-bit count keeps the product from wrapping. A count of 2 needs 4 + 104 + 4 = 112
    // bytes.
    if (kWordBytes + count * kRowBytes + kWordBytes > size)
        return false;
    std::vector<ItemUpgradeRow> rows;
    rows.reserve(count);
    for (uint64_t n = 0; n < count; ++n) {
        ItemUpgradeRow entry;
        entry.targetLevel = EquipmentItemPage::ReadTableInt(cursor, &sum);
        entry.successRate = EquipmentItemPage::ReadTableInt(cursor, &sum);
        entry.blueBase = EquipmentItemPage::ReadTableInt(cursor, &sum);
        entry.leafBase = static_cast<int8_t>(EquipmentItemPage::ReadTableInt(cursor, &sum));
        entry.bonusBase = EquipmentItemPage::ReadTableInt(cursor, &sum);
        EquipmentItemPage::ReadTableBytes(cursor, kReservedBytes, &sum);
        rows.push_back(entry);
    }
    // The trailer is loaded without the running sum, since it does not cover itself.
    if (sum != TableFields::LoadUInt32(cursor))
        return false;
    m_rows = std::move(rows);
    return true;
}

const ItemUpgradeRow* ItemUpgradeTable::FindRow(int targetLevel) const
{
    for (const ItemUpgradeRow& row : m_rows) {
        if (row.targetLevel == targetLevel)
            return &row;
    }
    return nullptr;
}
