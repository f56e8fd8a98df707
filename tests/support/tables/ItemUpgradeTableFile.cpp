/*
 * Builds an item upgrade table for tests on top of one TableFixtureFile, which keeps the rows and
 * produces the bytes. Row packs five numbers into a row, Add appends it and Levels does both for a
 * run of levels, while the damage switches alter what the finished file contains.
 */
#include "tests/support/tables/ItemUpgradeTableFile.h"

namespace testsupport {

ItemUpgradeTableFile::ItemUpgradeTableFile() : m_file(TableFixtureFile::Of<ItemUpgradeFileRow>()) {}

ItemUpgradeTableFile& ItemUpgradeTableFile::Add(const ItemUpgradeFileRow& row)
{
    m_file.Add(row);
    return *this;
}

ItemUpgradeFileRow ItemUpgradeTableFile::Row(int32_t targetLevel, int32_t successRate, int32_t blueBase,
                                             int32_t leafBase, int32_t bonusBase)
{
    ItemUpgradeFileRow row;
    row.targetLevel = targetLevel;
    row.successRate = successRate;
    row.blueBase = blueBase;
    row.leafBase = leafBase;
    row.bonusBase = bonusBase;
    return row;
}

ItemUpgradeTableFile& ItemUpgradeTableFile::Levels(int levels)
{
    // Level 3 gets rate 600, blue 30 and leaf 6. The rate reaches 0 at level 9 and is negative
    // from level 10 on. Rows join those already added, and a count of 0 adds none.
    for (int level = 1; level <= levels; ++level)
        Add(Row(level, 900 - 100 * level, 10 * level, 2 * level, 1000));
    return *this;
}

ItemUpgradeTableFile& ItemUpgradeTableFile::TrailerOffByOne()
{
    m_file.ShiftTrailer(1);
    return *this;
}

ItemUpgradeTableFile& ItemUpgradeTableFile::TruncatedAfter(int rows)
{
    // Two rows leave the count plus 2 * 52 = 104 bytes.
    m_file.TruncateAt(TableFixtureFile::kCountBytes + static_cast<size_t>(rows) * ItemUpgradeFileRow::kBytes);
    return *this;
}

ItemUpgradeTableFile& ItemUpgradeTableFile::HugeCount()
{
    m_file.SetDeclaredCount(TableFixtureFile::kHugeCount);
    return *this;
}

bool ItemUpgradeTableFile::WriteInto(const std::string& saveFolder, std::string* error) const
{
    return m_file.WriteInto(saveFolder, error);
}

} // namespace testsupport
