/*
 * Checks a helper that turns typed rows into the bytes of a table file: a 4-byte count, fixed-size
 * records and a 4-byte trailer holding the byte sum. Two builders give the tests fresh files whose
 * sums are worked by hand, and small readers pull out the trailer or list the bytes that changed.
 * Reserved fill and declared count feed into the sum, while a forced trailer, a flipped byte or a
 * cut leaves the other bytes as they were. Several tests therefore compare an altered file with an
 * unaltered one from the same builder.
 */
#include "tests/support/tables/TableFixtureFile.h"

#include "tests/support/tables/AchievementFileRow.h"
#include "tests/support/tables/HeroLevelFileRow.h"
#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SlotFloorFileRow.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr size_t kHeroRecord = HeroLevelFileRow::kBytes;

// Reads the last four bytes, lowest first, so 3A 00 00 00 gives 58. The input needs at least four
// bytes, or the offset wraps around.
uint32_t TrailerOf(const std::string& bytes)
{
    const size_t at = bytes.size() - 4;
    // Each char goes through uint8_t first, as a signed char of 0x80 or more would spread ones
    // over the higher bytes. The top byte is widened to 32 unsigned bits so that its shift by 24
    // stays out of an int's sign bit.
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// Compares just the common length, so a longer tail goes unreported; callers pass files of equal
// size.
std::vector<size_t> DifferingOffsets(const std::string& a, const std::string& b)
{
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            offsets.push_back(i);
    }
    return offsets;
}

// Count 2 (sum 2); index 0 and experience 0x01020304 (sum 10); index 1 and experience 300 (sum 46).
TableFixtureFile TwoHeroLevels()
{
    TableFixtureFile file = TableFixtureFile::Of<HeroLevelFileRow>();
    HeroLevelFileRow first;
    first.experience = 0x01020304;
    HeroLevelFileRow second;
    second.index = 1;
    second.experience = 300;
    file.Add(first);
    file.Add(second);
    return file;
}

// Count 2 (sum 2); world 1, bit 2, a floor 0x0103 (sum 7); world 200, bit 63, a floor 65535 (sum 773).
TableFixtureFile TwoSkillFloors()
{
    TableFixtureFile file = TableFixtureFile::Of<SlotFloorFileRow>();
    SlotFloorFileRow first;
    first.world = 1;
    first.stageBit = 2;
    first.minimumLevels[0] = 0x0103;
    SlotFloorFileRow second;
    second.world = 200;
    second.stageBit = 63;
    second.minimumLevels[10] = 65535;
    file.Add(first);
    file.Add(second);
    return file;
}

// Declares 37 bytes but writes 3, a mismatch that Add has to catch.
struct BadRow {
    static constexpr const char* kName = "herolvtable";
    static constexpr int kBytes = 37;
    void WriteTo(FixtureRecord* record) const { record->PutReserved(3); }
};

} // namespace

TEST(TableFixtureFileTest, TableSumMatchesTheHandWorkedValue)
{
    TableFixtureFile file = TwoHeroLevels();
    const std::string bytes = file.Bytes();
    ASSERT_EQ(4 + 2 * kHeroRecord + 4, bytes.size());
    EXPECT_EQ(58u, TrailerOf(bytes));

    // Hero reserved bytes count as unsigned: 32 in each of two records, 64 * 255 = 16320 on top of
    // 58.
    file.FillReserved(0xFF);
    EXPECT_EQ(58u + 64 * 255, TrailerOf(file.Bytes()));
    EXPECT_FALSE(file.SumReaches32Bits());
}

TEST(TableFixtureFileTest, SlotTableSumCountsReservedBytesAsSigned)
{
    TableFixtureFile file = TwoSkillFloors();
    ASSERT_EQ(4 + 2 * 54 + 4u, file.Bytes().size());
    EXPECT_EQ(782u, TrailerOf(file.Bytes()));

    // Each record has 30 reserved bytes, and 0xFF counts as -1 here, so the sum drops by 60 to
    // 722. World 200 and the floor's 0xFF bytes still count as positive.
    file.FillReserved(0xFF);
    EXPECT_EQ(782u - 60, TrailerOf(file.Bytes()));

    // 0x80 counts as -128, which takes the sum to 782 - 7680 = -6898; the trailer holds it modulo
    // 2^32.
    file.FillReserved(0x80);
    EXPECT_EQ(static_cast<uint32_t>(782 - 60 * 128), TrailerOf(file.Bytes()));
}

TEST(TableFixtureFileTest, TableSumReaching2To32IsReportedAndKeepsItsLowBits)
{
    TableFixtureFile file = TableFixtureFile::Of<AchievementFileRow>();
    AchievementFileRow row;
    row.name = std::string(64, '\xFF');
    row.description = std::string(128, '\xFF');
    // 224 bytes at 255: 64 of name, 128 of description and 32 reserved. The row's other fields
    // stay at their defaults and add nothing.
    const uint64_t perRecord = 224 * 255;
    // The division gives 75192 records, whose sum with the count's bytes is still 34 below 2^32.
    // One more record makes it 2^32 + 57087, so the trailer keeps 57087.
    const uint64_t records = (uint64_t(1) << 32) / perRecord + 1;
    for (uint64_t r = 0; r < records; ++r)
        file.Add(row);
    file.FillReserved(0xFF);

    const uint64_t count = records;
    const uint64_t countSum = (count & 0xFF) + (count >> 8 & 0xFF) + (count >> 16 & 0xFF) + (count >> 24 & 0xFF);
    const uint64_t sum = countSum + records * perRecord;
    ASSERT_GE(sum, uint64_t(1) << 32);
    EXPECT_EQ(sum, file.Sum());
    EXPECT_TRUE(file.SumReaches32Bits());
    EXPECT_EQ(static_cast<uint32_t>(sum), TrailerOf(file.Bytes()));
}

TEST(TableFixtureFileTest, TrailerOptionsChangeOnlyTheTrailer)
{
    const std::string base = TwoHeroLevels().Bytes();
    TableFixtureFile given = TwoHeroLevels();
    given.SetTrailer(0xDEADBEEF);
    TableFixtureFile shifted = TwoHeroLevels();
    // 58 - 59 is -1, which shows that a shift below zero wraps to 0xFFFFFFFF.
    shifted.ShiftTrailer(-59);

    for (const TableFixtureFile* file : {&given, &shifted}) {
        const std::string bytes = file->Bytes();
        ASSERT_EQ(base.size(), bytes.size());
        EXPECT_EQ(base.substr(0, base.size() - 4), bytes.substr(0, bytes.size() - 4));
    }
    EXPECT_EQ(0xDEADBEEFu, TrailerOf(given.Bytes()));
    EXPECT_EQ(0xFFFFFFFFu, TrailerOf(shifted.Bytes()));
}

TEST(TableFixtureFileTest, FlipInvertsExactlyTheNamedByte)
{
    const std::string base = TwoHeroLevels().Bytes();
    // count, an experience byte, a reserved byte, a trailer byte
    for (size_t offset : {size_t(0), size_t(5), size_t(4 + 10), base.size() - 1}) {
        TableFixtureFile file = TwoHeroLevels();
        file.FlipByte(offset);
        const std::string bytes = file.Bytes();
        // A single differing offset also proves that the trailer is not summed again after the
        // flip.
        EXPECT_EQ(std::vector<size_t>{offset}, DifferingOffsets(base, bytes)) << offset;
        EXPECT_EQ(static_cast<char>(~base[offset]), bytes[offset]) << offset;
    }
}

TEST(TableFixtureFileTest, TruncationKeepsAPrefix)
{
    // The file has 82 bytes and its second record covers 41 to 77, so the cuts at 50, 80 and 78
    // fall in that record, in the trailer and right before the trailer.
    const std::string base = TwoHeroLevels().Bytes();
    // inside a record, inside the trailer, exactly without the trailer
    for (size_t length : {size_t(50), base.size() - 2, base.size() - 4}) {
        TableFixtureFile file = TwoHeroLevels();
        file.TruncateAt(length);
        EXPECT_EQ(base.substr(0, length), file.Bytes()) << length;
    }
}

TEST(TableFixtureFileTest, DeclaredCountChangesTheCountAndItsSumOnly)
{
    const std::string base = TwoHeroLevels().Bytes();
    const struct {
        int32_t count;
        const char* bytes;
        // The rows alone sum to 56, to which the count's own bytes are added: -1 gives 1076 and
        // 1000000 gives 201.
        uint32_t trailer;
    } cases[] = {
        {0, "\x00\x00\x00\x00", 56},
        {-1, "\xFF\xFF\xFF\xFF", 56 + 4 * 255},
        {1000000, "\x40\x42\x0F\x00", 56 + 0x40 + 0x42 + 0x0F},
    };
    for (const auto& c : cases) {
        TableFixtureFile file = TwoHeroLevels();
        file.SetDeclaredCount(c.count);
        const std::string bytes = file.Bytes();
        // The length is passed explicitly because the count bytes contain zeros, which would end a
        // C string early.
        EXPECT_EQ(std::string(c.bytes, 4), bytes.substr(0, 4)) << c.count;
        EXPECT_EQ(base.substr(4, 2 * kHeroRecord), bytes.substr(4, 2 * kHeroRecord)) << c.count;
        EXPECT_EQ(c.trailer, TrailerOf(bytes)) << c.count;
    }
}

TEST(TableFixtureFileTest, ReservedFillAndIndexOverrideTouchOnlyTheirBytes)
{
    const std::string base = TwoHeroLevels().Bytes();
    TableFixtureFile filled = TwoHeroLevels();
    filled.FillReserved(0xFF);
    // Index and experience take the first 5 bytes of a record, so the reserved offsets are 9 to 40
    // and 46 to 77.
    std::vector<size_t> reserved;
    for (size_t record = 0; record < 2; ++record) {
        for (size_t i = 5; i < kHeroRecord; ++i)
            reserved.push_back(4 + record * kHeroRecord + i);
    }
    const std::string filledBytes = filled.Bytes();
    std::vector<size_t> changed = DifferingOffsets(base, filledBytes);
    // The fill alters the sum too, so trailer offsets are dropped before the comparison.
    changed.erase(std::remove_if(changed.begin(), changed.end(), [&](size_t at) { return at >= base.size() - 4; }),
                  changed.end());
    EXPECT_EQ(reserved, changed);

    TableFixtureFile overridden = TableFixtureFile::Of<HeroLevelFileRow>();
    for (uint8_t index : {0, 1, 5}) {
        HeroLevelFileRow row;
        row.index = index;
        overridden.Add(row);
    }
    // The third record starts at 78 with its index: the given 5 is kept, not replaced by the row's
    // position 2.
    EXPECT_EQ(5, overridden.Bytes()[4 + 2 * kHeroRecord]);
}

TEST(TableFixtureFileTest, RowOfTheWrongSizeIsRefused)
{
    EXPECT_DEATH(TableFixtureFile::Of<BadRow>().Add(BadRow()), "herolvtable row has 3 bytes, expected 37");
}

TEST(TableFixtureFileTest, MinimumSetCanLeaveAFileOut)
{
    MinimumGameData data;
    ASSERT_EQ(13u, data.Files().size());
    // Finding the file first makes the later null a result of Omit.
    ASSERT_NE(nullptr, data.Find("maplist"));
    data.Omit("maplist");
    EXPECT_EQ(nullptr, data.Find("maplist"));
    EXPECT_EQ(12u, data.Files().size());
}
