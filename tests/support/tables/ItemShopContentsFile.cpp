/*
 * Builds an item shop contents file for tests by passing each call on to one TableFixtureFile,
 * which holds the entries and yields the bytes. Entries come from Row and go in through Add; Add
 * and the damage switches return the object itself, so calls chain.
 */
#include "tests/support/tables/ItemShopContentsFile.h"

namespace testsupport {

ItemShopContentsFile::ItemShopContentsFile() : m_file(TableFixtureFile::Of<ItemShopFileRow>()) {}

ItemShopContentsFile& ItemShopContentsFile::Add(const ItemShopFileRow& row)
{
    m_file.Add(row);
    return *this;
}

ItemShopFileRow ItemShopContentsFile::Row(int32_t shopSequenceNumber, int32_t kind, int32_t itemIndex)
{
    ItemShopFileRow row;
    row.shopSequenceNumber = shopSequenceNumber;
    row.kind = kind;
    row.itemIndex = itemIndex;
    // The prices are ten times the shop number plus a different last digit from 1 to 7, so a
    // swapped column shows: shop 3 gives 31 to 37. The badge and the first discount stay 0.
    row.armyBluePrice = 10 * shopSequenceNumber + 1;
    row.bluePrice = 10 * shopSequenceNumber + 2;
    row.reserved = 10 * shopSequenceNumber + 3;
    row.armyLeafPrice = 10 * shopSequenceNumber + 4;
    row.secondDiscount = 15;
    row.leafPrice = 10 * shopSequenceNumber + 5;
    row.rerollBluePrice = 10 * shopSequenceNumber + 6;
    row.rerollLeafPrice = 10 * shopSequenceNumber + 7;
    row.block = "block of " + std::to_string(shopSequenceNumber);
    return row;
}

ItemShopContentsFile& ItemShopContentsFile::TrailerOffByOne()
{
    m_file.ShiftTrailer(1);
    return *this;
}

ItemShopContentsFile& ItemShopContentsFile::TruncatedAfter(int entries)
{
    m_file.TruncateAt(TableFixtureFile::kCountBytes + static_cast<size_t>(entries) * ItemShopFileRow::kBytes);
    return *this;
}

ItemShopContentsFile& ItemShopContentsFile::HugeCount()
{
    m_file.SetDeclaredCount(TableFixtureFile::kHugeCount);
    return *this;
}

ItemShopContentsFile& ItemShopContentsFile::FlipBlockByte(int entry, int byte)
{
    // The block starts 52 bytes into its entry, so entry 1, byte 0 lies 84 + 52 = 136 bytes after
    // the count. Keep the byte within 0 to 31, or the position leaves the block.
    m_file.FlipByte(TableFixtureFile::kCountBytes + static_cast<size_t>(entry) * ItemShopFileRow::kBytes +
                    ItemShopFileRow::kBlockOffset + static_cast<size_t>(byte));
    return *this;
}

bool ItemShopContentsFile::WriteInto(const std::string& saveFolder, std::string* error) const
{
    return m_file.WriteInto(saveFolder, error);
}

} // namespace testsupport
