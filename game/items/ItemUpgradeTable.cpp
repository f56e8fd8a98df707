#include "game/items/ItemUpgradeTable.h"

#include "game/foundation/tables/TableFields.h"

namespace {

constexpr size_t kWordBytes = 4;

uint32_t ByteSum(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    return sum;
}

int32_t Word(const uint8_t* row, int index)
{
    return static_cast<int32_t>(TableFields::LoadUInt32(row + index * kWordBytes));
}

} // namespace

bool ItemUpgradeTable::Read(const uint8_t* data, size_t size)
{
    m_rows.clear();
    if (size < kWordBytes)
        return false;
    const int32_t declared = static_cast<int32_t>(TableFields::LoadUInt32(data));
    const uint64_t count = declared > 0 ? static_cast<uint64_t>(declared) : 0;
    const uint64_t summedBytes = kWordBytes + count * kRowBytes;
    if (summedBytes + kWordBytes > size)
        return false;
    if (ByteSum(data, summedBytes) != TableFields::LoadUInt32(data + summedBytes))
        return false;
    m_rows.reserve(count);
    for (uint64_t n = 0; n < count; ++n) {
        const uint8_t* row = data + kWordBytes + n * kRowBytes;
        ItemUpgradeRow entry;
        entry.targetLevel = Word(row, 0);
        entry.successRate = Word(row, 1);
        entry.blueBase = Word(row, 2);
        entry.leafBase = static_cast<int8_t>(row[3 * kWordBytes]);
        entry.bonusBase = Word(row, 4);
        m_rows.push_back(entry);
    }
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
