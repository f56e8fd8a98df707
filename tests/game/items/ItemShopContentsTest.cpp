/*
 * Checks how the item shop's contents file is read, split into seven lists by item kind and
 * searched, and how a discount changes a price. Most tests write a file into the save folder, open
 * a shop page that reads it, and then look at the lists through static functions of the shop,
 * since they outlive the page. A file that has been read, even with a wrong checksum, is not read
 * again in the run, while a missing one is looked for at the next opening. A test therefore writes
 * its file before the first page opens, unless absence is its subject.
 */
#include "game/items/shop/ItemShopContents.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/items/shop/EquipmentShop.h"
#include "game/items/shop/ItemShopContentsList.h"
#include "tests/support/app/TempHomeTest.h"
#include "tests/support/app/recorders/LogCapture.h"
#include "tests/support/tables/ItemShopContentsFile.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A named namespace, so the fixture can carry the record's name as its suite name.
namespace itemshopcontentstest {

using testsupport::ItemShopContentsFile;
using testsupport::ItemShopFileRow;
using testsupport::LogCapture;

// Looked for inside the captured lines, so it has to match the logged text to the letter,
// exclamation marks included.
constexpr const char* kChecksumLine = "EquipmentShop::ReadItemShopContentsList() Checksum error!!!!!";
constexpr int kKinds = 7;

// Fields not named here keep the builder's values. For number 20 those are the prices 201 to 207
// that the first test expects.
ItemShopFileRow Row(int32_t seq, int32_t kind, int32_t index = 1)
{
    return ItemShopContentsFile::Row(seq, kind, index);
}

// Shop numbers by kind list, in list order.
std::vector<std::vector<int>> ListedNumbers()
{
    // There are always seven inner lists, so an empty catalogue equals seven empty vectors and not
    // an empty outer one.
    std::vector<std::vector<int>> lists(kKinds);
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int i = 0; i < EquipmentShop::GetShopContentsCount(kind); ++i)
            lists[kind].push_back(EquipmentShop::GetShopContents(kind, i)->shopSequenceNumber);
    }
    return lists;
}

class ItemShopContents : public testsupport::TempHomeTest {
  protected:
    void SetUp() override
    {
        UserDataManager::Initialize();
        // The pages reach the game-scene host, whose scene manager starts with the log off.
        RXProjectSceneMain::GetInstance();
        // Must follow the creation of the host. If the first page created it later, the log would
        // go off again and the checks on logged lines would find nothing.
        VtDebug_Enable(1);
    }

    // A failed assertion here leaves only this helper; the test that called it goes on.
    void Write(const ItemShopContentsFile& file)
    {
        std::string error;
        ASSERT_TRUE(file.WriteInto(UserDataManager::GetInstance()->GetSaveFolderPath(), &error)) << error;
    }

    // A new shop page reads the contents, as each page does when it opens.
    bool OpenPage()
    {
        // The page is gone when this returns. What the tests read afterwards is held by the shop
        // class, not by the page.
        EquipmentShop page;
        page.ReadItemShopContentsList();
        return page.IsReady();
    }

    // Counts instead of just searching, so a test can tell one report from a repeated one.
    size_t ChecksumLines() const
    {
        const std::vector<std::string> lines = m_log.Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(kChecksumLine) != std::string::npos;
        }));
    }

    LogCapture m_log;
};

TEST_F(ItemShopContents, ValidFileFillsTheSevenListsInFileOrder)
{
    ItemShopContentsFile file;
    // Kinds are deliberately out of order and some occur twice: 12 and 19 share kind 0, 11 and 14
    // share kind 3. This tells file order within a list from the order of the lists.
    for (const auto& [seq, kind] : std::vector<std::pair<int, int>>{
             {11, 3}, {12, 0}, {13, 6}, {14, 3}, {15, 5}, {16, 1}, {17, 2}, {18, 4}, {19, 0}})
        file.Add(Row(seq, kind));
    // Each field of this row gets its own value, so two swapped fields would show. It comes last
    // in the file and so follows 17 in list 2.
    ItemShopFileRow full = Row(20, 2, 321);
    full.badge = 1;
    full.firstDiscount = 30;
    full.secondDiscount = 25;
    file.Add(full);
    Write(file);

    ASSERT_TRUE(OpenPage());

    const std::vector<std::vector<int>> expected = {{12, 19}, {16}, {17, 20}, {11, 14}, {18}, {15}, {13}};
    EXPECT_EQ(expected, ListedNumbers());
    EXPECT_EQ(0u, ChecksumLines());
    // Every field lands in its word of the record, the two bytes in the last one.
    const ::ItemShopContents* entry = EquipmentShop::FindShopContents(20);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(2, entry->itemKind);
    EXPECT_EQ(321, entry->itemIndex);
    EXPECT_EQ(201, entry->armyBluePrice);
    EXPECT_EQ(202, entry->bluePrice);
    EXPECT_EQ(203, entry->reserved);
    EXPECT_EQ(204, entry->armyLeafPrice);
    EXPECT_EQ(25, entry->secondDiscount);
    EXPECT_EQ(205, entry->leafPrice);
    EXPECT_EQ(206, entry->rerollBluePrice);
    EXPECT_EQ(207, entry->rerollLeafPrice);
    EXPECT_TRUE(entry->HasBadge());
    EXPECT_EQ(30, entry->GetFirstDiscount());
}

TEST_F(ItemShopContents, EmptyFileWithTrailerZeroIsAccepted)
{
    Write(ItemShopContentsFile());
    // Without rows the file is eight zero bytes, which is valid and makes the page ready.
    EXPECT_EQ(std::string(8, '\0'), ItemShopContentsFile().Bytes());

    EXPECT_TRUE(OpenPage());
    EXPECT_EQ(std::vector<std::vector<int>>(kKinds), ListedNumbers());
    EXPECT_EQ(0u, ChecksumLines());
}

TEST_F(ItemShopContents, DamagedFilesLeaveEveryListEmpty)
{
    const std::vector<std::pair<const char*, std::function<void(ItemShopContentsFile&)>>> damages = {
        {"trailer off by one", [](ItemShopContentsFile& f) { f.TrailerOffByOne(); }},
        {"flipped block byte", [](ItemShopContentsFile& f) { f.FlipBlockByte(1, 17); }},
        {"truncated after one entry", [](ItemShopContentsFile& f) { f.TruncatedAfter(1); }},
        {"truncated before the trailer", [](ItemShopContentsFile& f) { f.TruncatedAfter(2); }},
        {"count far beyond the file", [](ItemShopContentsFile& f) { f.HugeCount(); }},
    };
    ItemShopContentsFile good;
    // With two rows, cutting after the first loses a row, while cutting after the second keeps
    // both and loses only the trailer.
    good.Add(Row(1, 0)).Add(Row(2, 5));
    const std::string goodBytes = good.Bytes();
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        ItemShopContentsFile file = good;
        damage(file);
        const std::string bytes = file.Bytes();
        ItemShopContentsList list;
        // The same list object first reads the good bytes, so the failed read has to clear entries
        // already there and not merely add none.
        ASSERT_TRUE(list.Read(reinterpret_cast<const uint8_t*>(goodBytes.data()), goodBytes.size()));
        EXPECT_FALSE(list.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        for (int kind = 0; kind < kKinds; ++kind)
            EXPECT_EQ(0, list.GetCount(kind));
    }
    // Bytes after the trailer are not read.
    ItemShopContentsList list;
    const std::string longer = goodBytes + "tail";
    EXPECT_TRUE(list.Read(reinterpret_cast<const uint8_t*>(longer.data()), longer.size()));
    EXPECT_EQ(1, list.GetCount(5));
}

TEST_F(ItemShopContents, ChecksumErrorIsLoggedOnceAndTheRunKeepsEmptyLists)
{
    Write(ItemShopContentsFile().Add(Row(1, 0)).Add(Row(2, 5)).TrailerOffByOne());
    // The page is ready in spite of the checksum error. Ready says that the file was dealt with,
    // not that there are entries.
    EXPECT_TRUE(OpenPage());
    EXPECT_EQ(std::vector<std::vector<int>>(kKinds), ListedNumbers());
    EXPECT_EQ(1u, ChecksumLines());

    // A repaired file is not read again in this run.
    Write(ItemShopContentsFile().Add(Row(3, 1)));
    EXPECT_TRUE(OpenPage());
    EXPECT_EQ(std::vector<std::vector<int>>(kKinds), ListedNumbers());
    EXPECT_EQ(1u, ChecksumLines());
}

TEST_F(ItemShopContents, MissingFileLeavesThePageNotReadyAndTheNextOpenTriesAgain)
{
    // Unlike a checksum error, a missing file makes the page not ready and leaves the way open for
    // another attempt.
    EXPECT_FALSE(OpenPage());
    EXPECT_EQ(std::vector<std::vector<int>>(kKinds), ListedNumbers());

    Write(ItemShopContentsFile().Add(Row(7, 4)));
    EXPECT_TRUE(OpenPage());
    EXPECT_EQ(1, EquipmentShop::GetShopContentsCount(4));
    EXPECT_EQ(0u, ChecksumLines());
}

TEST_F(ItemShopContents, NarrowFieldsKeepTheirLowBitsAndAllBytesCount)
{
    // The index keeps 16 bits: 70000 - 65536 = 4464. The badge and discount keep 8: 256 becomes 0,
    // so no badge, and 276 becomes 20. The checksum still agrees because it covers the full values
    // in the file.
    ItemShopFileRow wide = Row(1, 0, 70000);
    wide.badge = 256;
    wide.firstDiscount = 256 + 20;
    Write(ItemShopContentsFile().Add(wide));

    ASSERT_TRUE(OpenPage());
    const ::ItemShopContents* entry = EquipmentShop::FindShopContents(1);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(4464, entry->itemIndex);
    EXPECT_FALSE(entry->HasBadge());
    EXPECT_EQ(20, entry->GetFirstDiscount());
    EXPECT_EQ(0u, ChecksumLines());
}

TEST_F(ItemShopContents, LookupTakesTheLowerKindListThenTheEarlierEntry)
{
    // Number 5 comes first in the file with kind 4, but the lookup goes by list and finds kind 2.
    // Both rows of number 6 have kind 3, so the earlier one, index 3, wins. Number -1 is not found
    // although the file has such a row.
    Write(ItemShopContentsFile()
              .Add(Row(5, 4, 1))
              .Add(Row(5, 2, 2))
              .Add(Row(6, 3, 3))
              .Add(Row(6, 3, 4))
              .Add(Row(-1, 1, 5)));
    ASSERT_TRUE(OpenPage());

    ASSERT_NE(nullptr, EquipmentShop::FindShopContents(5));
    EXPECT_EQ(2, EquipmentShop::FindShopContents(5)->itemKind);
    ASSERT_NE(nullptr, EquipmentShop::FindShopContents(6));
    EXPECT_EQ(3, EquipmentShop::FindShopContents(6)->itemIndex);
    EXPECT_EQ(nullptr, EquipmentShop::FindShopContents(-1));
    EXPECT_EQ(nullptr, EquipmentShop::FindShopContents(99));
}

TEST_F(ItemShopContents, EntryOfAnUnknownKindIsLeftOutAndTheOthersStay)
{
    // Kinds 9 and -1 lie outside 0 to 6. Their rows are skipped and logged by kind, without
    // counting as a checksum error.
    Write(ItemShopContentsFile().Add(Row(1, 0)).Add(Row(2, 9)).Add(Row(3, -1)).Add(Row(4, 6)));

    ASSERT_TRUE(OpenPage());
    const std::vector<std::vector<int>> expected = {{1}, {}, {}, {}, {}, {}, {4}};
    EXPECT_EQ(expected, ListedNumbers());
    EXPECT_EQ(nullptr, EquipmentShop::FindShopContents(2));
    EXPECT_EQ(0u, ChecksumLines());
    EXPECT_TRUE(m_log.Contains("item kind 9"));
    EXPECT_TRUE(m_log.Contains("item kind -1"));
}

TEST_F(ItemShopContents, DiscountsAreTakenInSinglePrecisionAndTruncated)
{
    // 999 less 10 % is 899.1 and gives 899; 7 at 50 % is 3.5 and gives 3. Discounts outside 0 to
    // 100 are calculated too: 255 % off 2000000000 is about -3.1 billion and stops at the lowest
    // int, -100 % doubles the price and stops at the highest.
    const struct {
        int32_t price, discount, charged;
    } cases[] = {
        {999, 10, 899},
        {999, 0, 999},
        {999, 100, 0},
        {100, 41, 59},
        {1000, 15, 850},
        {7, 50, 3},
        {2000000000, 255, -2147483647 - 1},
        {2000000000, -100, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.charged, ::ItemShopContents::DiscountedPrice(c.price, c.discount))
            << c.price << " at " << c.discount << " %";
}

} // namespace itemshopcontentstest
